// Calendar dates as the program writes and reads them: "yyyy/mm/dd".
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallimo {

// Reads minDigits..maxDigits ASCII digits as a whole number; -1 when the
// text is anything else.
int ReadDigits(QStringView text, int minDigits, int maxDigits);

// Reads "yyyy/mm/dd" and "yyyy/m/d" (any mix of one- and two-digit month and
// day); anything else, or a day that does not exist, gives nullopt.
std::optional<QDate> ParseDate(QStringView text);

// "yyyy/mm/dd".
QString FormatDate(QDate date);

// One step of the date fields. Month steps keep the day of the month, or take
// the last day of a shorter target month. nullopt when the result leaves the
// years 1..9999.
std::optional<QDate> StepDays(QDate date, int days);
std::optional<QDate> StepMonths(QDate date, int months);

// The arrow keys' steps of the date fields.
enum class DateStep { DayEarlier, DayLater, MonthEarlier, MonthLater };
std::optional<QDate> StepDate(QDate date, DateStep step);

// A compact, ordered key of a valid date (yyyy*10000 + mm*100 + dd).
constexpr int DayKey(int y, int m, int d) {
    return y * 10000 + m * 100 + d;
}
inline int DayKey(QDate date) {
    return DayKey(date.year(), date.month(), date.day());
}

}  // namespace tallimo
