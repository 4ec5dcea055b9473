// The year a book covers, which its postings are expected to fall in.
#pragma once

#include "model/chart.h"
#include "model/date.h"

#include <QDate>
#include <QStringView>
#include <optional>

namespace tallimo {

struct BookYear {
    int firstKey = 0, lastKey = 0;  // DayKey of its first and last day
    bool contains(int dayKey) const { return dayKey >= firstKey && dayKey <= lastKey; }
    QDate first() const { return QDate(firstKey / 10000, firstKey / 100 % 100, firstKey % 100); }
    QDate last() const { return QDate(lastKey / 10000, lastKey / 100 % 100, lastKey % 100); }
};

// The calendar year a file name ends with (its last four characters are
// digits), as a sole proprietor's books are named.
std::optional<BookYear> CalendarYearOfName(QStringView fileName);
// The twelve months from the month of the day (a DayKey), the last ending at
// 9999/12/31 at the latest.
BookYear TwelveMonthsFrom(int dayKey);

// The year of a book: for a sole proprietor the calendar year its file name
// ends with; for any other book, or one whose name ends in no year, the
// twelve months from the month of its first posting (firstPostingKey, a
// DayKey, or negative when there is none: then no year is known).
std::optional<BookYear> YearOfBook(BusinessType type, QStringView fileName, int firstPostingKey);

}  // namespace tallimo
