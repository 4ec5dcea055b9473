#include "entry/journaledit.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

using test::Days;

int Day(const char* day) {
    return LineDayKey(QString::fromLatin1(day));
}

// Runs of one day at the start, in the middle and at the end, so that the
// search has to land after the last line of a run wherever the run is.
TEST(DayInsertionRow, SortedJournalFindsTheRowAfterTheSameDay) {
    const Journal journal =
        Days({"2024/04/01", "2024/04/01", "2024/04/01", "2024/06/15", "2024/09/30", "2024/09/30",
              "2024/09/30", "2024/12/01", "2025/03/31", "2025/03/31"});
    struct Case {
        const char* day;
        qsizetype row;
    };
    const Case cases[] = {{"2024/03/31", 0}, {"2024/04/01", 3}, {"2024/05/01", 3},
                          {"2024/09/30", 7}, {"2024/10/01", 7}, {"2025/03/31", 10},
                          {"2025/04/01", 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(DayInsertionRow(journal, Day(c.day), /*sorted=*/true), c.row) << c.day;
        // The walk back gives the same row on a sorted journal.
        EXPECT_EQ(DayInsertionRow(journal, Day(c.day), /*sorted=*/false), c.row) << c.day;
        Journal inserted = journal;
        EXPECT_EQ(InsertByDate(inserted, test::Line(c.day)), c.row) << c.day;
    }
    EXPECT_EQ(DayInsertionRow({}, Day("2024/04/01"), true), 0);

    // Leaving a row out counts the rows without it: the correction of the
    // first line of 09/30 to 04/01 goes after the first run.
    EXPECT_EQ(DayInsertionRow(journal, Day("2024/04/01"), true, /*without=*/4), 3);
    EXPECT_EQ(DayInsertionRow(journal, Day("2024/12/31"), true, /*without=*/0), 7);
    EXPECT_EQ(DayInsertionRow(journal, Day("2025/03/31"), true, /*without=*/9), 9);
}

// A journal out of order (a file edited by hand) keeps the walk back from
// the last line, which stops at the first earlier day it meets.
TEST(DayInsertionRow, UnsortedJournalKeepsTheWalkBack) {
    const Journal journal =
        Days({"2024/05/20", "2024/05/01", "2024/05/10", "2024/06/01", "2024/05/10", "2024/07/01"});
    for (const char* day : {"2024/04/01", "2024/05/10", "2024/05/15", "2024/06/15", "2024/08/01"}) {
        Journal inserted = journal;
        EXPECT_EQ(DayInsertionRow(journal, Day(day), /*sorted=*/false),
                  InsertByDate(inserted, test::Line(day)))
            << day;
    }
    EXPECT_EQ(DayInsertionRow(journal, Day("2024/05/10"), false), 3);
    EXPECT_EQ(DayInsertionRow(journal, Day("2024/04/01"), false), 0);
}

TEST(DayOrder, FollowsTheEditsWithoutWalkingTheJournal) {
    Journal journal = Days({"2024/05/01", "2024/05/10", "2024/05/20"});
    DayOrder order;
    EXPECT_TRUE(order.sorted(journal));

    const auto apply = [&](const JournalEdit& edit) {
        ApplyJournalEdits(journal, {edit});
        order.edited(journal, edit);
    };
    apply(JournalEdit::insert(2, test::Line("2024/05/15")));
    EXPECT_TRUE(order.sorted(journal));
    apply(JournalEdit::replace(0, test::Line("2024/06/01")));
    EXPECT_FALSE(order.sorted(journal));
    // Taking the stray line out mends the order again.
    apply(JournalEdit::remove(0));
    EXPECT_TRUE(order.sorted(journal));
    apply(JournalEdit::insert(3, test::Line("2024/05/19")));
    EXPECT_FALSE(order.sorted(journal));

    // A line without a date counts before every date.
    journal = {u"摘要だけ"_s, test::Line("2024/05/01")};
    order.forget();
    EXPECT_TRUE(order.sorted(journal));
}

}  // namespace
}  // namespace tallimo
