#include "entrydate.h"

#include "entry/messages.h"
#include "model/date.h"
#include "model/text.h"

#include <cstdlib>

namespace tallimo {

namespace {

std::optional<QDate> fullDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 0 || d < 0) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> nearestYear(int m, int d, QDate reference) {
    if (!reference.isValid() || m < 0 || d < 0) return std::nullopt;
    std::optional<QDate> best;
    qint64 bestDistance = 0;
    for (int y = reference.year() - 1; y <= reference.year() + 1; ++y) {
        const std::optional<QDate> date = fullDate(y, m, d);
        if (!date) continue;
        const qint64 distance = std::llabs(reference.daysTo(*date));
        if (!best || distance < bestDistance) {
            best = date;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

std::optional<QDate> ReadEntryDate(QStringView text, QDate reference) {
    const QString s = ToHalfWidth(TrimBlanksView(text)).trimmed();

    qsizetype sep = 0;
    while (sep < s.size() && s[sep] >= u'0' && s[sep] <= u'9') ++sep;
    if (sep == s.size()) {
        switch (s.size()) {
            case 8:
                return fullDate(ReadDigits(QStringView(s).first(4), 4, 4),
                                ReadDigits(QStringView(s).sliced(4, 2), 2, 2),
                                ReadDigits(QStringView(s).sliced(6), 2, 2));
            case 3:
            case 4:
                return nearestYear(ReadDigits(QStringView(s).first(s.size() - 2), 1, 2),
                                   ReadDigits(QStringView(s).last(2), 2, 2), reference);
            default:
                return std::nullopt;
        }
    }

    const QChar separator = s[sep];
    if (separator != u'/' && separator != u'-' && separator != u'.') return std::nullopt;
    const QList<QStringView> parts = QStringView(s).split(separator);
    if (parts.size() == 3) {
        return fullDate(ReadDigits(parts[0], 4, 4), ReadDigits(parts[1], 1, 2),
                        ReadDigits(parts[2], 1, 2));
    }
    if (parts.size() == 2) {
        return nearestYear(ReadDigits(parts[0], 1, 2), ReadDigits(parts[1], 1, 2), reference);
    }
    return std::nullopt;
}

QDate EntryDateReference(const Journal& journal, QDate today) {
    if (journal.isEmpty()) return today;
    return LineDay(journal.last()).value_or(today);
}

DateCheck CheckEntryDate(QStringView text, QDate reference, QDate today) {
    if (const std::optional<QDate> date = ReadEntryDate(text, reference)) {
        return {true, FormatDate(*date), std::nullopt};
    }
    return {false, FormatDate(today), entrymsg::InvalidDate()};
}

std::optional<DateStep> DateStepForKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool byMonth = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Up) return byMonth ? DateStep::MonthEarlier : DateStep::DayEarlier;
    if (key == Qt::Key_Down) return byMonth ? DateStep::MonthLater : DateStep::DayLater;
    return std::nullopt;
}

std::optional<QString> StepEntryDate(QStringView text, QDate reference, DateStep step) {
    const std::optional<QDate> date = ReadEntryDate(text, reference);
    if (!date) return std::nullopt;
    const std::optional<QDate> stepped = StepDate(*date, step);
    if (!stepped) return std::nullopt;
    return FormatDate(*stepped);
}

}  // namespace tallimo
