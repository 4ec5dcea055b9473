// The year a book keeps: the span of dates its postings are meant to lie in.
// Recording asks before it puts a posting outside it, so a date typed into the
// wrong book, or a month and day read into the neighbouring year, is noticed.
#pragma once

#include "model/chart.h"
#include "model/journal.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallimo {

struct BookYear {
    QDate first, last;  // both days belong to the year
    bool contains(QDate day) const { return day >= first && day <= last; }
    // "2026/01/01～2026/12/31"
    QString text() const;
    friend bool operator==(const BookYear&, const BookYear&) = default;
};

// The calendar year a name ends with: its last four characters are digits
// (full-width ones count) of a year 1000 to 9999; nullopt otherwise.
std::optional<int> YearNameEndsWith(QStringView name);

// The year of the book named `fileName`:
//   a sole proprietor's book: the calendar year its name ends with;
//   any other book: the twelve months from the first day of the month of its
//   first posting (the first line whose day reads as a date).
// A sole proprietor's book whose name ends in no year is taken as other books
// are. nullopt when nothing tells the year (no year in the name that counts
// and no posting with a date).
std::optional<BookYear> BookYearOf(BusinessType type, QStringView fileName, const Journal& journal);

}  // namespace tallimo
