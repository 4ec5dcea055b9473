#include "entry/taxcategory.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

using test::Kamo;

TEST(TaxCategory, OfferedByFileNameYear) {
    EXPECT_EQ(OfferedTaxCategoryCount(u"山田商店2024"), 17);
    EXPECT_EQ(OfferedTaxCategoryCount(u"2023"), 17);
    EXPECT_EQ(OfferedTaxCategoryCount(u"山田商店2029"), 17);
    EXPECT_EQ(OfferedTaxCategoryCount(u"山田商店2030"), 13);
    EXPECT_EQ(OfferedTaxCategoryCount(u"山田商店2022"), 13);
    EXPECT_EQ(OfferedTaxCategoryCount(u"無題"), 13);
    EXPECT_EQ(OfferedTaxCategoryCount(u""), 13);

    const QStringList tags = OfferedTaxTags(17);
    ASSERT_EQ(tags.size(), 17);
    EXPECT_EQ(tags[0], "外　");
    EXPECT_EQ(tags[4], "課売 8");
    EXPECT_EQ(tags[16], "課仕 8(50%)");
    EXPECT_EQ(OfferedTaxTags(13).size(), 13);
    EXPECT_EQ(TaxIndexOfTag(u"課仕10(80%)", 17), 13);
    EXPECT_EQ(TaxIndexOfTag(u"課仕10(80%)", 13), -1);
}

TEST(TaxCategory, RecordingWritesNoTagWhileOffOrOutside) {
    EXPECT_EQ(TagForRecording(true, 3), "課売10");
    EXPECT_EQ(TagForRecording(false, 3), "");
    EXPECT_EQ(TagForRecording(true, 0), "");
}

// Leaving the debit field, then the credit field, starting from "外　".
struct Pair {
    QString debit, credit;
    int afterDebit, afterCredit;
};

TEST(ChooseTaxCategory, DebitThenCredit) {
    const QString expenseReduced = KamoText(62, u"水道光熱費※");
    const Pair cases[] = {
        {Kamo(61), Kamo(0), 1, 1},    // 地代家賃 / 現金
        {Kamo(0), Kamo(40), 0, 3},    // 現金 / 売上高１
        {Kamo(8), Kamo(40), 0, 3},    // 売掛金 / 売上高１
        {Kamo(40), Kamo(8), 9, 9},    // a return of sales
        {Kamo(79), Kamo(8), 11, 11},  // 貸倒金
        {Kamo(0), Kamo(79), 0, 3},
        {Kamo(60), Kamo(0), 0, 0},  // 給料手当　　’
        {Kamo(46), Kamo(0), 5, 5},  // 非課税売上　＃
        {Kamo(8), Kamo(47), 0, 6},  // 免税売上　　＆
        {Kamo(0), Kamo(55), 0, 7},  // purchase account on the credit side
        {expenseReduced, Kamo(0), 2, 2},
        {Kamo(0), expenseReduced, 0, 8},
        {KamoText(5, u"別段預金＃"), Kamo(0), 5, 5},
        {Kamo(0), KamoText(5, u"別段預金＃"), 0, 5},
        {KamoText(5, u"別段預金※"), Kamo(40), 0, 3},
    };
    for (const Pair& c : cases) {
        const int d = ChooseTaxCategory(EntrySide::Debit, c.debit, 0, true);
        const int k = ChooseTaxCategory(EntrySide::Credit, c.credit, d, true);
        EXPECT_EQ(d, c.afterDebit) << c.debit.toStdString() << " / " << c.credit.toStdString();
        EXPECT_EQ(k, c.afterCredit) << c.debit.toStdString() << " / " << c.credit.toStdString();
    }
}

TEST(ChooseTaxCategory, HandPickSurvivesCreditNotDebit) {
    const int picked = 2;  // 課仕 8
    EXPECT_EQ(ChooseTaxCategory(EntrySide::Credit, Kamo(40), picked, true), picked);
    EXPECT_EQ(ChooseTaxCategory(EntrySide::Debit, Kamo(0), picked, true), 0);
}

TEST(ChooseTaxCategory, SwitchOffGivesOutside) {
    EXPECT_EQ(ChooseTaxCategory(EntrySide::Debit, Kamo(61), 3, false), 0);
    EXPECT_EQ(ChooseTaxCategory(EntrySide::Credit, Kamo(40), 0, false), 0);
}

}  // namespace
}  // namespace tallimo

namespace tallimo {
namespace {

TEST(TaxCategoryForKey, DigitsKeepTheKindLettersPickByTheirStart) {
    const QStringList items = OfferedTaxTags(kTaxCategoryCount);
    const auto at = [&](const char16_t* tag) {
        return int(items.indexOf(QString::fromUtf16(tag)));
    };
    const struct {
        const char16_t* current;
        char16_t key;
        const char16_t* picked;
    } cases[] = {
        {u"課売10", u'8', u"課売 8"},  {u"課売 8", u'1', u"課売10"},
        {u"課仕10", u'８', u"課仕 8"}, {u"課仕 8", u'8', u"課仕10(80%)"},
        {u"外　", u'8', u"課仕 8"},    {u"課売10", u'外', u"外　"},
        {u"課売10", u'返', u"返仕10"}, {u"返仕10", u'返', u"返仕 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.current).toStdString() + " + " +
                     QString(QChar(c.key)).toStdString());
        ASSERT_GE(at(c.current), 0);
        EXPECT_EQ(TaxCategoryForKey(items, at(c.current), QChar(c.key)), at(c.picked));
    }
    EXPECT_EQ(TaxCategoryForKey(items, 0, u'x'), -1);
    EXPECT_EQ(TaxCategoryForKey({}, 0, u'8'), -1);
}

}  // namespace
}  // namespace tallimo
