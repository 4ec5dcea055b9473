#include "output/printperiod.h"

#include "model/date.h"
#include "support/posting.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

Journal Year() {
    return {test::Posting().on("2024/04/01"), test::Posting().on("2024/09/15"),
            test::Posting().on("2025/03/31")};
}

TEST(PrintPeriod, BoxesAreFilledFromTheJournalOnlyWhenOneIsEmpty) {
    const PeriodBoxes whole{QStringLiteral("2024/04/01"), QStringLiteral("2025/03/31")};
    const PeriodBoxes typed{QStringLiteral("2024/05/01"), QStringLiteral("x")};
    EXPECT_EQ(WholePeriodBoxes(Year()), whole);
    EXPECT_EQ(WholePeriodBoxes({}), PeriodBoxes{});
    EXPECT_EQ(FilledPeriodBoxes(Year(), {}), whole);
    EXPECT_EQ(FilledPeriodBoxes(Year(), {QString(), QStringLiteral("2024/05/01")}), whole);
    EXPECT_EQ(FilledPeriodBoxes(Year(), typed), typed);
    EXPECT_EQ(FilledPeriodBoxes({}, {}), PeriodBoxes{});
}

TEST(PrintPeriod, CheckedAndAdjustedAfterStart) {
    struct Case {
        const char* name;
        bool emptyJournal;
        const char16_t *from, *to;
        bool ok;
        const char16_t *shownFrom, *shownTo;  // the boxes afterwards
    };
    const Case cases[] = {
        {"inside", false, u"2024/05/01", u"2024/06/30", true, u"2024/05/01", u"2024/06/30"},
        {"start after end: whole journal", false, u"2025/01/01", u"2024/05/01", true, u"2024/04/01",
         u"2025/03/31"},
        {"start before the first posting", false, u"2023/01/01", u"2024/05/01", true, u"2024/04/01",
         u"2024/05/01"},
        {"end after the last posting", false, u"2024/05/01", u"2026/01/01", true, u"2024/05/01",
         u"2025/03/31"},
        {"entry-field spellings", false, u"2024/5/1", u"20240630", true, u"2024/05/01",
         u"2024/06/30"},
        {"no such day", false, u"2024/02/30", u"2024/05/01", false, u"2024/02/30", u"2024/05/01"},
        {"empty end", false, u"2024/05/01", u"", false, u"2024/05/01", u""},
        {"not a date", false, u"abc", u"2024/05/01", false, u"abc", u"2024/05/01"},
        {"empty journal, dates left over", true, u"2024/05/01", u"2024/04/01", true, u"2024/05/01",
         u"2024/04/01"},
        {"empty journal, empty boxes", true, u"", u"", true, u"", u""},
        {"empty journal, no date", true, u"x", u"", false, u"x", u""},
    };
    const QDate today(2025, 6, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PeriodCheck check =
            CheckPrintPeriod(c.emptyJournal ? Journal() : Year(),
                             {QString::fromUtf16(c.from), QString::fromUtf16(c.to)}, today);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.boxes,
                  (PeriodBoxes{QString::fromUtf16(c.shownFrom), QString::fromUtf16(c.shownTo)}));
        if (c.ok) {
            EXPECT_FALSE(check.message);
            EXPECT_EQ(check.from, ParseDate(check.boxes.from).value_or(QDate()));
            EXPECT_EQ(check.to, ParseDate(check.boxes.to).value_or(QDate()));
        } else {
            ASSERT_TRUE(check.message);
            EXPECT_EQ(check.message->text,
                      QStringLiteral("指定した日付が正しくありません。入力し直して下さい"));
            EXPECT_EQ(check.message->title, QStringLiteral("印刷"));
            EXPECT_EQ(check.message->icon, MessageIcon::Exclamation);
        }
    }
}

}  // namespace
}  // namespace tallimo
