#include "model/bookyear.h"

#include "model/date.h"
#include "model/text.h"

namespace tallimo {

QString BookYear::text() const {
    return FormatDate(first) + QChar(u'～') + FormatDate(last);
}

std::optional<int> YearNameEndsWith(QStringView name) {
    if (name.size() < 4) return std::nullopt;
    const QString tail = ToHalfWidth(name.last(4));
    int year = 0;
    for (const QChar c : tail) {
        if (c < u'0' || c > u'9') return std::nullopt;
        year = year * 10 + (c.unicode() - u'0');
    }
    if (year < 1000) return std::nullopt;
    return year;
}

std::optional<BookYear> BookYearOf(BusinessType type, QStringView fileName,
                                   const Journal& journal) {
    if (type == BusinessType::Individual) {
        if (const std::optional<int> year = YearNameEndsWith(fileName))
            return BookYear{QDate(*year, 1, 1), QDate(*year, 12, 31)};
    }
    QString start;
    for (qsizetype row = 0; row < journal.size(); ++row) {
        journal.lineStartInto(row, 10, start);
        if (const std::optional<QDate> day = LineDay(start)) {
            const QDate first(day->year(), day->month(), 1);
            return BookYear{first, first.addMonths(12).addDays(-1)};
        }
    }
    return std::nullopt;
}

}  // namespace tallimo
