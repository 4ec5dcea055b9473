/*
 * Checks the fixed chart data. It covers which slots are debit normal, sample entries of the
 * initial chart, the KamoText form of an account, the slot list and slot-to-item mapping for each
 * BusinessType, and the file name and second statement heading for each type.
 */
#include "model/chart.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tallimo {
namespace {

TEST(Chart, DebitNormalSidesAreFixed) {
    const QList<int> creditNormal = [] {
        QList<int> slots;
        // Slots 20 to 47 and 58, 59, 80, 82 and 85 are credit normal; every other slot below
        // kSlotCount is debit normal.
        for (int s = 20; s <= 47; ++s) slots << s;
        slots << 58 << 59 << 80 << 82 << 85;
        return slots;
    }();
    for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(DebitNormal(s), !creditNormal.contains(s)) << s;
}

TEST(Chart, InitialChartIsTheCorporateOne) {
    const ChartOfAccounts chart = ChartOfAccounts::initial();
    EXPECT_EQ(chart.accounts[0].KamoName, u"現金");
    EXPECT_EQ(chart.accounts[6].KamoName, QString());
    EXPECT_EQ(chart.accounts[46].KamoName, u"非課税売上　＃");
    EXPECT_EQ(chart.accounts[60].KamoName, u"給料手当　　’");
    EXPECT_EQ(chart.accounts[79].KamoName, u"貸倒金");
    EXPECT_EQ(chart.accounts[85].KamoName, u"繰越利益剰余金");
    // Slot 6 has an empty name yet is visible, while slot 86 is hidden.
    EXPECT_TRUE(chart.accounts[6].Visible);
    EXPECT_FALSE(chart.accounts[86].Visible);
    EXPECT_EQ(chart.groups[0].Goukei, u"■資産合計");
    EXPECT_EQ(chart.groups[12].Goukei, u"■繰越利益剰余金");
    EXPECT_EQ(chart.secondHeading, u"【　損　益　計　算　書　】");
}

TEST(Chart, KamoTextIsNumberAndTenFullWidthCharacters) {
    EXPECT_EQ(KamoNo(0), u"00");
    EXPECT_EQ(KamoNo(86), u"86");
    EXPECT_EQ(KamoText(0, u"現金"), u"00現金　　　　　　　　");
    EXPECT_EQ(KamoText(40, u"Sales1"), u"40Ｓａｌｅｓ１　　　　");
    // The name is made full-width and then cut or padded with ideographic spaces to ten
    // characters: a twelve-character name keeps its first ten, and an empty name becomes ten
    // blanks.
    EXPECT_EQ(KamoText(7, u"一二三四五六七八九十壱弐"), u"07一二三四五六七八九十");
    EXPECT_EQ(KamoText(12, u""), u"12　　　　　　　　　　");
    // The tax mark stays the last character once the padding is trimmed.
    const QString text = KamoText(60, u"給料手当　　’");
    EXPECT_EQ(text.size(), 12);
    EXPECT_EQ(text.left(9), u"60給料手当　　’");
}

TEST(Chart, AccountListsPerType) {
    const QList<int>& corporate = AccountListSlots(BusinessType::Corporate);
    const QList<int>& individual = AccountListSlots(BusinessType::Individual);
    const QList<int>& nonProfit = AccountListSlots(BusinessType::NonProfit);
    // The non-profit list has 83 slots ending with 81 and 85, so slots 82 to 84 are left out and
    // slot 85 maps to item 82. SlotToItem gives -1 for any slot missing from a type's list.
    EXPECT_EQ(corporate.size(), 86);
    EXPECT_EQ(individual.size(), 82);
    ASSERT_EQ(nonProfit.size(), 83);
    EXPECT_EQ(nonProfit[81], 81);
    EXPECT_EQ(nonProfit[82], 85);

    struct Case {
        BusinessType type;
        int slot;
        int item;
    };
    const Case cases[] = {
        {BusinessType::Corporate, 0, 0},    {BusinessType::Corporate, 85, 85},
        {BusinessType::Corporate, 86, -1},  {BusinessType::Individual, 81, 81},
        {BusinessType::Individual, 82, -1}, {BusinessType::Individual, 85, -1},
        {BusinessType::NonProfit, 81, 81},  {BusinessType::NonProfit, 82, -1},
        {BusinessType::NonProfit, 85, 82},  {BusinessType::NonProfit, 86, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotToItem(c.type, c.slot), c.item) << int(c.type) << " " << c.slot;
}

TEST(Chart, FileNamesAndHeadings) {
    EXPECT_EQ(ChartFileName(BusinessType::Corporate), u"kamo000.dat");
    EXPECT_EQ(ChartFileName(BusinessType::Individual), u"kamo001.dat");
    EXPECT_EQ(ChartFileName(BusinessType::NonProfit), u"kamo002.dat");
    EXPECT_EQ(SecondStatementHeading(BusinessType::Individual), u"【　損　益　計　算　書　】");
    EXPECT_EQ(SecondStatementHeading(BusinessType::NonProfit), u"【　活　動　計　算　書　】");
}

}  // namespace
}  // namespace tallimo
