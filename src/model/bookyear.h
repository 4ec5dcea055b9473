// The year a book covers, which its postings are expected to fall in.
// Recording asks before it puts a posting outside it, and reading tells of
// postings that lie outside, so a date typed into the wrong book, or a month
// and day read into the neighbouring year, is noticed.
#pragma once

#include "model/chart.h"
#include "model/date.h"
#include "model/journal.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallimo {

struct BookYear {
    int firstKey = 0, lastKey = 0;  // DayKey of its first and last day
    bool contains(int dayKey) const { return dayKey >= firstKey && dayKey <= lastKey; }
    bool contains(QDate day) const { return contains(DayKey(day)); }
    QDate first() const { return QDate(firstKey / 10000, firstKey / 100 % 100, firstKey % 100); }
    QDate last() const { return QDate(lastKey / 10000, lastKey / 100 % 100, lastKey % 100); }
    // "2026/01/01～2026/12/31"
    QString text() const;
    friend bool operator==(const BookYear&, const BookYear&) = default;
};

// The calendar year a file name ends with, as a sole proprietor's books are
// named: its last four characters are digits (full-width ones count) of a
// year 1000 to 9999.
std::optional<BookYear> CalendarYearOfName(QStringView fileName);
// The twelve months from the month of the day (a DayKey), the last ending at
// 9999/12/31 at the latest.
BookYear TwelveMonthsFrom(int dayKey);

// The year of a book: for a sole proprietor the calendar year its file name
// ends with; for any other book, or one whose name ends in no year, the
// twelve months from the month of its first posting (firstPostingKey, a
// DayKey, or negative when there is none: then no year is known).
std::optional<BookYear> YearOfBook(BusinessType type, QStringView fileName, int firstPostingKey);
// The same, the first posting being the first line of the journal whose day
// reads as a date.
std::optional<BookYear> BookYearOf(BusinessType type, QStringView fileName, const Journal& journal);

}  // namespace tallimo
