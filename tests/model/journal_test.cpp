#include "model/journal.h"

#include "model/chart.h"
#include "model/lineblocks.h"
#include "model/text.h"

#include <gtest/gtest.h>

using namespace tallimo;
using namespace Qt::StringLiterals;

namespace {
QString line(const QString& day, const QString& tag = {}) {
    return BuildJournalLine(day, u"100"_s, KamoText(0, u"現金"), u"摘要"_s,
                            KamoText(40, u"売上高１"), tag);
}
}  // namespace

TEST(JournalLineTest, BuildsTheFixedColumns) {
    const QString l = BuildJournalLine(u"2024/04/01"_s, u"1,234"_s, KamoText(0, u"現金"),
                                       u"あいうえ"_s, KamoText(40, u"売上高１"), {});
    const QString expected = u"2024/04/01"_s + u' ' + QString(6, u' ') + u"1234"_s + u' ' +
                             u"00現金"_s + QString(8, u'　') + u' ' + u"あいうえ"_s +
                             QString(11, u'　') + u' ' + u"40売上高１"_s + QString(6, u'　') +
                             u' ' + QString(6, u' ') + u"1234"_s;
    EXPECT_EQ(l, expected);
    EXPECT_EQ(l.size(), 74);
    EXPECT_EQ(LineDay(l), QDate(2024, 4, 1));
    EXPECT_EQ(LineKingaku(l), FixedAmount::parse(u"1234"));
    EXPECT_EQ(LineKarikataNo(l), 0);
    EXPECT_EQ(LineKashikataNo(l), 40);
    EXPECT_EQ(LineTekiyou(l), u"あいうえ"_s + QString(11, u'　'));
    EXPECT_TRUE(LineZeiTag(l).isEmpty());
}

TEST(JournalLineTest, DescriptionIsFullWidthCommaFreeAndFifteenCharacters) {
    struct Case {
        QString typed, stored;
    };
    const Case cases[] = {
        {u"a,b"_s, u"ａ、ｂ"_s + QString(12, u'　')},
        {u"ｶﾞｽ代１，２"_s, u"ガス代１、２"_s + QString(9, u'　')},
        {u"一二三四五六七八九十一二三四五"_s, u"一二三四五六七八九十一二三四五"_s},
        {u"一二三四五六七八九十一二三四五六七"_s, u"一二三四五六七八九十一二三四五"_s},
    };
    for (const auto& c : cases) {
        const QString l = BuildJournalLine(u"2024/04/01"_s, u"1"_s, KamoText(0, u"現金"), c.typed,
                                           KamoText(1, u"普通預金"), {});
        EXPECT_EQ(LineTekiyou(l), c.stored);
        EXPECT_EQ(l.size(), 74);
    }
}

TEST(JournalLineTest, TagsAndAmounts) {
    const QString tagged = line(u"2024/04/01"_s, u"課仕 8(50%)"_s);
    EXPECT_EQ(tagged.size(), 83);
    EXPECT_EQ(LineZeiTag(tagged), u"課仕 8(50%)"_s);
    // An amount longer than the field keeps its last 10 characters.
    const QString l = BuildJournalLine(u"2024/04/01"_s, u"１２３４５６７８９０１"_s,
                                       KamoText(0, u"現金"), {}, KamoText(40, u"売上高１"), {});
    EXPECT_EQ(l.mid(11, 10), u"2345678901"_s);
    EXPECT_EQ(l.mid(64, 10), u"2345678901"_s);
}

TEST(JournalTest, InsertByDatePlacesAfterTheSameDay) {
    Journal j{line(u"2024/05/01"_s), line(u"2024/05/10"_s), line(u"2024/05/10"_s),
              line(u"2024/05/20"_s)};
    EXPECT_EQ(InsertByDate(j, line(u"2024/05/10"_s)), 3);
    EXPECT_EQ(InsertByDate(j, line(u"2024/04/30"_s)), 0);
    EXPECT_EQ(InsertByDate(j, line(u"2024/05/20"_s)), 6);
    EXPECT_EQ(InsertByDate(j, line(u"2024/06/01"_s)), 7);
    for (qsizetype i = 1; i < j.size(); ++i) EXPECT_LE(LineDayKey(j[i - 1]), LineDayKey(j[i]));
    Journal empty;
    EXPECT_EQ(InsertByDate(empty, line(u"2024/05/10"_s)), 0);
}

TEST(JournalTest, ReadersTolerateShortAndOddLines) {
    EXPECT_EQ(LineDayKey(u"2024/5/1"), 20240501);
    EXPECT_EQ(LineDayKey(u"2024/02/30 xxx"), -1);
    EXPECT_EQ(LineKarikataNo(u"short"), 0);
    EXPECT_TRUE(LineTekiyou(u"short").isEmpty());
    EXPECT_TRUE(LineZeiTag(u"short").isEmpty());
}

// Lines packed into shared blocks behave as strings of their own: a change
// to one, or the end of the packer and of the other lines, leaves the rest
// as they were.
TEST(LineBlocksTest, PackedLinesAreIndependentStrings) {
    QStringList lines;
    {
        LineBlocks blocks;
        for (int i = 0; i < 3000; ++i) lines.append(blocks.add(line(u"2024/04/01"_s).left(i % 80)));
        lines.append(blocks.add(QString(5000, u'長')));  // longer than a posting
    }
    const QStringList copies = [&] {
        QStringList deep;
        for (const QString& l : lines) deep.append(QString(l.constData(), l.size()));
        return deep;
    }();
    lines[1] += u"追加"_s;
    lines[2].replace(0, 1, u"X"_s);
    lines[3].clear();
    EXPECT_EQ(lines[1], copies[1] + u"追加"_s);
    EXPECT_EQ(lines[2], u"X"_s + copies[2].mid(1));
    EXPECT_EQ(lines[4], copies[4]);
    QString kept = lines[40];
    lines.remove(0, 40);
    lines.squeeze();
    EXPECT_EQ(kept, copies[40]);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i], copies[i + 40]) << i;
        // Each ends as every QString does, for the callers that hand on utf16().
        ASSERT_EQ(lines[i].utf16()[lines[i].size()], 0) << i;
    }
    // The last line left of a block may grow in place.
    QString last = lines[lines.size() - 2];
    const QString expected = last + u"末尾"_s;
    lines.clear();
    kept.clear();
    last += u"末尾"_s;
    EXPECT_EQ(last, expected);
}
