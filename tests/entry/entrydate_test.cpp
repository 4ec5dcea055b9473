/*
 * Google Test cases for the entry-date helpers. ReadEntryDate parses loose spellings against a
 * reference date, CheckEntryDate either normalises the text or resets it to today with a message,
 * and EntryDateReference picks that reference from the journal. DateStepForKey and StepEntryDate
 * move a date by arrow key. The tables compare formatted text, with an empty string meaning no
 * result, and stream the input so each failure names its case.
 */
#include "entry/entrydate.h"
#include "entry/messages.h"
#include "model/date.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

// Builds a date from year, month and day, to keep the case tables short.
QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

// One parse case: the input, the date that short forms are resolved against, and the expected
// formatted result.
struct Spelling {
    const char* text;
    QDate reference;
    const char* expected;  // empty: not a date
};

// Month-day forms pick the nearest year. For example, "1/5" from 2024/12/20 gives 2025/01/05, 16
// days ahead, not a date about 350 days back. "2/29" from 2026/06/01 is expected to fail, even
// though 2024 and 2028 are leap years.
TEST(ReadEntryDate, Spellings) {
    const QDate mid = D(2024, 6, 15);
    const Spelling cases[] = {
        {"2024/05/01", mid, "2024/05/01"},
        {"2024/5/1", mid, "2024/05/01"},
        {"2024-5-01", mid, "2024/05/01"},
        {"2024.12.31", mid, "2024/12/31"},
        {"20240501", mid, "2024/05/01"},
        {" ２０２４／５／１　", mid, "2024/05/01"},
        {"1999/01/01", mid, "1999/01/01"},
        // Month and day alone: the year that puts the date nearest the reference.
        {"5/1", mid, "2024/05/01"},
        {"5-1", mid, "2024/05/01"},
        {"0501", mid, "2024/05/01"},
        {"501", mid, "2024/05/01"},
        {"111", mid, "2024/01/11"},
        {"1/5", D(2024, 12, 20), "2025/01/05"},
        {"12/25", D(2025, 1, 10), "2024/12/25"},
        {"0101", D(2024, 7, 2), "2024/01/01"},  // 183 days either way: the earlier
        {"2/29", D(2025, 3, 1), "2024/02/29"},
        // Not dates.
        {"2024/02/30", mid, ""},
        {"2/29", D(2026, 6, 1), ""},
        {"13/1", mid, ""},
        {"", mid, ""},
        {"abc", mid, ""},
        {"2024/5", mid, ""},
        {"24/5/1", mid, ""},
        {"2024/5-1", mid, ""},
        {"2024/5/1/", mid, ""},
        {"12", mid, ""},
        {"12345", mid, ""},
        {"0000/01/01", mid, ""},
    };
    for (const Spelling& c : cases) {
        const std::optional<QDate> date = ReadEntryDate(QString::fromUtf8(c.text), c.reference);
        // A failed parse becomes an empty string, so it matches the empty expected text.
        const QString got = date ? FormatDate(*date) : QString();
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.text;
    }
}

// Valid input comes back zero-padded with no message. Invalid input is replaced by today's date
// and carries an exclamation message.
TEST(CheckEntryDate, NormalisesOrResetsToToday) {
    const QDate today = D(2024, 8, 9);
    const DateCheck ok = CheckEntryDate(u"2024/5/1", today, today);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, "2024/05/01");
    EXPECT_FALSE(ok.message);

    const DateCheck bad = CheckEntryDate(u"2024/02/30", today, today);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.text, "2024/08/09");
    ASSERT_TRUE(bad.message);
    EXPECT_EQ(bad.message->text, "無効な日付です！");
    EXPECT_EQ(bad.message->title, "日付");
    EXPECT_EQ(bad.message->icon, MessageIcon::Exclamation);
}

// An empty journal falls back to today. Otherwise the reference is the last posting's date, here
// 2023/04/02.
TEST(EntryDateReference, LastPostingOrToday) {
    const QDate today = D(2024, 8, 9);
    EXPECT_EQ(EntryDateReference({}, today), today);
    const Journal journal{BuildJournalLine(u"2023/03/31", u"1", u"00", u"", u"40", u""),
                          BuildJournalLine(u"2023/04/02", u"1", u"00", u"", u"40", u"")};
    EXPECT_EQ(EntryDateReference(journal, today), D(2023, 4, 2));
}

// Plain Up/Down moves one day, even with the keypad modifier. Shift or Control moves a month and
// clamps to the month's end, so 2024/03/31 up gives 2024/02/29. Unparsable input, or a step past
// 9999 or before year 1, gives nothing.
TEST(StepEntryDate, ArrowKeys) {
    struct Case {
        const char* text;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;  // empty: nothing happens
    };
    const Case cases[] = {
        {"2024/12/31", Qt::Key_Down, Qt::NoModifier, "2025/01/01"},
        {"2024/03/01", Qt::Key_Up, Qt::NoModifier, "2024/02/29"},
        {"2024/03/31", Qt::Key_Up, Qt::ShiftModifier, "2024/02/29"},
        {"2023/01/31", Qt::Key_Down, Qt::ControlModifier, "2023/02/28"},
        {"2024/11/30", Qt::Key_Down, Qt::ShiftModifier, "2024/12/30"},
        {"2024/05/15", Qt::Key_Up, Qt::AltModifier | Qt::ControlModifier, "2024/04/15"},
        {"2024/05/15", Qt::Key_Down, Qt::KeypadModifier, "2024/05/16"},
        {"5/1", Qt::Key_Down, Qt::NoModifier, "2024/05/02"},
        {"", Qt::Key_Up, Qt::NoModifier, ""},
        {"not a date", Qt::Key_Down, Qt::NoModifier, ""},
        {"9999/12/31", Qt::Key_Down, Qt::NoModifier, ""},
        {"0001/01/15", Qt::Key_Up, Qt::ShiftModifier, ""},
    };
    for (const Case& c : cases) {
        const std::optional<DateStep> step = DateStepForKey(c.key, c.modifiers);
        // Every key in the table must map to a step, so a missing step stops the test.
        ASSERT_TRUE(step) << c.text;
        const std::optional<QString> got =
            StepEntryDate(QString::fromUtf8(c.text), D(2024, 6, 1), *step);
        EXPECT_EQ(got.value_or(QString()), QString::fromUtf8(c.expected)) << c.text;
    }
    // Keys other than Up and Down, such as Left, map to no step.
    EXPECT_FALSE(DateStepForKey(Qt::Key_Left, Qt::NoModifier));
}

}  // namespace
}  // namespace tallimo
