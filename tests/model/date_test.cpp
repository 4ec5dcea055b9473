#include "model/date.h"

#include <gtest/gtest.h>

using namespace tallimo;
using namespace Qt::StringLiterals;

TEST(DateTest, ParsesTheProgramsTwoSpellings) {
    EXPECT_EQ(ParseDate(u"2024/04/01"_s), QDate(2024, 4, 1));
    EXPECT_EQ(ParseDate(u"2024/5/1"_s), QDate(2024, 5, 1));
    EXPECT_EQ(ParseDate(u"2024/2/29"_s), QDate(2024, 2, 29));
    for (const QString& bad : {u"2024/02/30"_s, u"2023/2/29"_s, u"24/5/1"_s, u"2024/5"_s, u""_s,
                               u"2024/05/01/"_s, u"2024/１/1"_s, u"2024/13/01"_s, u"abcd/01/01"_s})
        EXPECT_FALSE(ParseDate(bad)) << bad.toStdString();
    EXPECT_EQ(FormatDate(QDate(987, 3, 4)), u"0987/03/04"_s);
}

TEST(DateTest, StepsClampToTheEndOfShorterMonths) {
    EXPECT_EQ(StepMonths(QDate(2024, 3, 31), -1), QDate(2024, 2, 29));
    EXPECT_EQ(StepMonths(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(StepMonths(QDate(2024, 11, 30), 1), QDate(2024, 12, 30));
    EXPECT_EQ(StepDays(QDate(2024, 12, 31), 1), QDate(2025, 1, 1));
    EXPECT_EQ(StepDays(QDate(2024, 3, 1), -1), QDate(2024, 2, 29));
    EXPECT_FALSE(StepDays(QDate(9999, 12, 31), 1));
    EXPECT_FALSE(StepMonths(QDate(1, 1, 15), -1));
}
