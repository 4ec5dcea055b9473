#include "date.h"

namespace tallimo {

namespace {

bool inRange(QDate d) {
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

}  // namespace

int ReadDigits(QStringView text, int minDigits, int maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits) return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<QDate> ParseDate(QStringView text) {
    const qsizetype a = text.indexOf(u'/');
    if (a < 0) return std::nullopt;
    const qsizetype b = text.indexOf(u'/', a + 1);
    if (b < 0 || text.indexOf(u'/', b + 1) >= 0) return std::nullopt;
    const int y = ReadDigits(text.first(a), 4, 4);
    const int m = ReadDigits(text.sliced(a + 1, b - a - 1), 1, 2);
    const int d = ReadDigits(text.sliced(b + 1), 1, 2);
    if (y < 1 || m < 0 || d < 0) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString FormatDate(QDate date) {
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> StepDays(QDate date, int days) {
    const QDate r = date.addDays(days);
    if (!inRange(r)) return std::nullopt;
    return r;
}

std::optional<QDate> StepMonths(QDate date, int months) {
    // QDate clamps the day to the end of a shorter month, which is the rule.
    const QDate r = date.addMonths(months);
    if (!inRange(r)) return std::nullopt;
    return r;
}

std::optional<QDate> StepDate(QDate date, DateStep step) {
    switch (step) {
        case DateStep::DayEarlier:
            return StepDays(date, -1);
        case DateStep::DayLater:
            return StepDays(date, 1);
        case DateStep::MonthEarlier:
            return StepMonths(date, -1);
        case DateStep::MonthLater:
            return StepMonths(date, 1);
    }
    return std::nullopt;
}

}  // namespace tallimo
