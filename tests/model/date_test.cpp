/*
 * Tests date text parsing and formatting, month and day steps that clamp or give nothing past the
 * representable range, and YearOfBook. YearOfBook picks a book's year from its type, its name and
 * its first posting's DayKey.
 */
#include "model/date.h"
#include "model/bookyear.h"

#include <gtest/gtest.h>

using namespace tallimo;
using namespace Qt::StringLiterals;

TEST(DateTest, ParsesTheProgramsTwoSpellings) {
    EXPECT_EQ(ParseDate(u"2024/04/01"_s), QDate(2024, 4, 1));
    EXPECT_EQ(ParseDate(u"2024/5/1"_s), QDate(2024, 5, 1));
    EXPECT_EQ(ParseDate(u"2024/2/29"_s), QDate(2024, 2, 29));
    // These are rejected: impossible days, a two-digit year, a missing day, a trailing slash, a
    // full-width digit and month 13.
    for (const QString& bad : {u"2024/02/30"_s, u"2023/2/29"_s, u"24/5/1"_s, u"2024/5"_s, u""_s,
                               u"2024/05/01/"_s, u"2024/１/1"_s, u"2024/13/01"_s, u"abcd/01/01"_s})
        EXPECT_FALSE(ParseDate(bad)) << bad.toStdString();
    EXPECT_EQ(FormatDate(QDate(987, 3, 4)), u"0987/03/04"_s);
}

TEST(DateTest, StepsClampToTheEndOfShorterMonths) {
    EXPECT_EQ(StepMonths(QDate(2024, 3, 31), -1), QDate(2024, 2, 29));
    EXPECT_EQ(StepMonths(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    // Only a day beyond the target month is clamped; 30 November plus one month stays on the 30th
    // rather than moving to 31 December.
    EXPECT_EQ(StepMonths(QDate(2024, 11, 30), 1), QDate(2024, 12, 30));
    EXPECT_EQ(StepDays(QDate(2024, 12, 31), 1), QDate(2025, 1, 1));
    EXPECT_EQ(StepDays(QDate(2024, 3, 1), -1), QDate(2024, 2, 29));
    EXPECT_FALSE(StepDays(QDate(9999, 12, 31), 1));
    EXPECT_FALSE(StepMonths(QDate(1, 1, 15), -1));
}

namespace tallimo {
namespace {

TEST(BookYearTest, NameYearForSoleProprietorsOtherwiseTwelveMonthsFromTheFirstPosting) {
    // Keys are yyyymmdd integers from DayKey, and -1 as firstPosting means the book has no
    // posting. A year starts on the first of the posting's month and ends the day before twelve
    // months on, cut at 9999/12/31. An individual's name year overrides this, while the corporate
    // name year 2026 is ignored.
    const struct {
        BusinessType type;
        const char16_t* name;
        int firstPosting;
        int first, last;  // 0: no year
    } cases[] = {
        {BusinessType::Individual, u"山田商店2026", DayKey(2025, 12, 28), 20260101, 20261231},
        {BusinessType::Individual, u"無題", DayKey(2026, 4, 15), 20260401, 20270331},
        {BusinessType::Individual, u"無題", -1, 0, 0},
        {BusinessType::Corporate, u"株式会社テスト2026", DayKey(2026, 4, 15), 20260401, 20270331},
        {BusinessType::NonProfit, u"会2024", DayKey(2024, 1, 31), 20240101, 20241231},
        {BusinessType::Corporate, u"x", DayKey(2024, 3, 1), 20240301, 20250228},
        {BusinessType::Corporate, u"x", DayKey(9999, 6, 1), 99990601, 99991231},
        {BusinessType::Corporate, u"x", DayKey(1, 1, 1), 10101, 11231},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + " " +
                     std::to_string(c.firstPosting));
        const std::optional<BookYear> year = YearOfBook(c.type, c.name, c.firstPosting);
        ASSERT_EQ(year.has_value(), c.first != 0);
        if (!year) continue;
        EXPECT_EQ(year->firstKey, c.first);
        EXPECT_EQ(year->lastKey, c.last);
    }
}

}  // namespace
}  // namespace tallimo
