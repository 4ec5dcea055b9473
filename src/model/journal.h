// The journal line: one posting as one fixed-width text, and the readers that
// cut its columns. Columns count characters (UTF-16 units of code page 932
// text), never bytes.
#pragma once

#include "amount.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallimo {

using Journal = QList<QString>;

namespace col {
// 0-based starts and widths of the fields of a line.
inline constexpr int kDay = 0, kDayLen = 10;
inline constexpr int kAmount = 11, kAmountLen = 10;
inline constexpr int kDebit = 22, kKamoLen = 12;
inline constexpr int kTekiyou = 35, kTekiyouLen = 15;
inline constexpr int kCredit = 51;
inline constexpr int kAmount2 = 64;
inline constexpr int kTag = 74;  // a line without a tag has exactly this length
}  // namespace col

// A description as recording keeps it: each "," and "，" becomes "、", so the
// text never splits a comma-separated record.
QString TekiyouWithoutCommas(QStringView tekiyou);
// The description column of a line: the above in full width, padded with
// "　" and cut to 15 characters.
QString TekiyouColumn(QStringView tekiyou);

// Builds the line from the entry texts: the normalised date, the amount as
// entered, the debit KamoText, the description, the credit KamoText and the tax
// tag (empty or one of the tags).
QString BuildJournalLine(QStringView day, QStringView amount, QStringView debitKamo,
                         QStringView tekiyou, QStringView creditKamo, QStringView tag);

// Columns 1-10 read as a date.
std::optional<QDate> LineDay(QStringView line);
// DayKey of columns 1-10, or -1 when they are not a date. The fast path for
// the figures, which compare a million days.
int LineDayKey(QStringView line);
FixedAmount LineKingaku(QStringView line);  // may throw AmountOverflow
int LineKarikataNo(QStringView line);
int LineKashikataNo(QStringView line);
QStringView LineTekiyou(QStringView line);
QStringView LineZeiTag(QStringView line);

// Safe column cut: the part of [start, start+len) that the line has.
QStringView LineColumns(QStringView line, int start, int len);

// The row a line of this day goes to: after every line of the same day and
// before the first later day. In a sorted journal that is a binary search; in
// one that is not, the lines are walked back from the last one, over the later
// days and the lines of the same day, to the first earlier day. `without` is a
// row to leave out, as if it had been removed first (-1: none); the row
// returned counts without it.
qsizetype DayInsertionRow(const Journal& journal, int dayKey, bool sorted, qsizetype without = -1);

// Inserts after every line of the same day and before the first later day;
// returns the index.
qsizetype InsertByDate(Journal& journal, const QString& line);

}  // namespace tallimo
