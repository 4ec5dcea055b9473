#include "model/bookyear.h"

#include "model/text.h"

namespace tallimo {

QString BookYear::text() const {
    return FormatDate(first()) + QChar(u'～') + FormatDate(last());
}

std::optional<BookYear> CalendarYearOfName(QStringView fileName) {
    if (fileName.size() < 4) return std::nullopt;
    int year = 0;
    for (const QChar c : ToHalfWidth(fileName.last(4))) {
        if (c < u'0' || c > u'9') return std::nullopt;
        year = year * 10 + (c.unicode() - u'0');
    }
    if (year < 1000) return std::nullopt;
    return BookYear{DayKey(year, 1, 1), DayKey(year, 12, 31)};
}

BookYear TwelveMonthsFrom(int dayKey) {
    const int year = dayKey / 10000, month = dayKey / 100 % 100;
    // Months counted from year 0: the twelfth month is eleven on.
    const int last = year * 12 + (month - 1) + 11;
    const int lastYear = last / 12, lastMonth = last % 12 + 1;
    if (lastYear > 9999) return BookYear{DayKey(year, month, 1), DayKey(9999, 12, 31)};
    return BookYear{DayKey(year, month, 1),
                    DayKey(lastYear, lastMonth, QDate(lastYear, lastMonth, 1).daysInMonth())};
}

std::optional<BookYear> YearOfBook(BusinessType type, QStringView fileName, int firstPostingKey) {
    if (type == BusinessType::Individual)
        if (const std::optional<BookYear> named = CalendarYearOfName(fileName)) return named;
    if (firstPostingKey < 0) return std::nullopt;
    return TwelveMonthsFrom(firstPostingKey);
}

std::optional<BookYear> BookYearOf(BusinessType type, QStringView fileName,
                                   const Journal& journal) {
    int firstKey = -1;
    QString start;
    for (qsizetype row = 0; row < journal.size() && firstKey < 0; ++row) {
        journal.lineStartInto(row, 10, start);
        if (const std::optional<QDate> day = LineDay(start)) firstKey = DayKey(*day);
    }
    return YearOfBook(type, fileName, firstKey);
}

}  // namespace tallimo
