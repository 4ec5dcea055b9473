#include "model/journal.h"

#include "model/chart.h"
#include "model/cp932.h"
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

// A line from a file written elsewhere may hold half-width text where the
// program writes full-width: shown, each column still takes its cells, so the
// columns after it stay under their headings; the tag stands one blank apart.
TEST(JournalLineTest, DisplayLineKeepsEveryColumnItsCells) {
    const QString plain = line(u"2024/04/01"_s, u"課売10"_s);
    const QString shown = JournalDisplayLine(plain);
    EXPECT_EQ(shown, plain.left(col::kTag) + u" 課売10"_s);
    EXPECT_EQ(JournalDisplayLine(line(u"2024/04/01"_s)), line(u"2024/04/01"_s));

    QString odd = plain;
    odd.replace(col::kDebit + 2, 10, u"ｹﾞﾝｷﾝ     "_s);
    odd.replace(col::kTekiyou, 15, u"Copy paper(A4) "_s);
    odd.replace(col::kCredit + 2, 10, u"売上abc　　　　　"_s);
    const QString padded = JournalDisplayLine(odd);
    const auto cellOf = [](const QString& text, const QString& part) {
        return CellWidth(QStringView(text).left(text.indexOf(part)));
    };
    const struct {
        QString usual, written;
    } columns[] = {{u"現金"_s, u"ｹﾞﾝｷﾝ"_s},
                   {u"摘要"_s, u"Copy paper"_s},
                   {u"40売上高１"_s, u"40売上abc"_s},
                   {u"100 課"_s, u"100 課"_s}};
    for (const auto& c : columns)
        EXPECT_EQ(cellOf(padded, c.written), cellOf(shown, c.usual)) << c.written.toStdString();
    EXPECT_EQ(CellWidth(padded), CellWidth(shown));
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

// Lines of every kind the journal may be given: kept as bytes (ASCII, kanji,
// half-width katakana, the widest line), or as text (a character the code
// page cannot hold, one it folds onto another's bytes, U+FFFD of a damaged
// file, a line longer than a reference can measure).
QStringList StoreSamples() {
    QString widest =
        BuildJournalLine(u"2024/12/31"_s, u"9999999999"_s, KamoText(86, u"繰越利益剰余金"),
                         QString(15, u'漢'), KamoText(85, u"前期繰越損益額"), u"課仕10(80%)"_s);
    return {line(u"2024/04/01"_s),
            QString(),
            u"ｶﾞｷﾞｸﾞ ①ⅰ﨑 ～"_s,
            widest,
            line(u"2024/04/02"_s, u"課売10"_s) + u"😀"_s,
            u"ゆうちょ〜"_s,  // U+301C: written as the bytes of U+FF5E
            u"−1"_s,
            u"\uFFFD壊れた行"_s,
            QString(70000, u'A'),
            QString(5000, u'長')};
}

// Insertions, removals and replacements keep the journal the same as a plain
// list of strings given the same edits; copies taken on the way keep theirs.
TEST(JournalStoreTest, EditsMatchAPlainListAndCopiesStayApart) {
    const QStringList samples = StoreSamples();
    Journal journal;
    QStringList model;
    std::vector<std::pair<Journal, QStringList>> copies;
    auto sample = [&](int k) { return samples[k % samples.size()] + QString::number(k % 7); };
    for (int k = 0; k < 3000; ++k) {
        const qsizetype row = model.isEmpty() ? 0 : (k * 7919) % (model.size() + 1);
        switch (k % 6) {
            case 0:
            case 1:
                journal.insert(row, sample(k));
                model.insert(row, sample(k));
                break;
            case 2:
                journal.append(sample(k));
                model.append(sample(k));
                break;
            case 3:
                if (row < model.size()) {
                    journal.replace(row, sample(k));
                    model.replace(row, sample(k));
                }
                break;
            case 4:
                if (row < model.size()) {
                    journal.removeAt(row);
                    model.removeAt(row);
                }
                break;
            case 5:
                journal.prepend(sample(k));
                model.prepend(sample(k));
                break;
        }
        if (k % 500 == 0) copies.emplace_back(journal, model);
    }
    ASSERT_EQ(journal.size(), model.size());
    EXPECT_EQ(journal.toStringList(), model);
    EXPECT_TRUE(journal == model);
    QString scratch;
    qsizetype row = 0;
    for (const QString& l : journal) {
        ASSERT_EQ(l, model[row]) << row;
        journal.lineInto(row, scratch);
        ASSERT_EQ(scratch, model[row]) << row;
        // A start cut anywhere, also inside a two-byte character's bytes.
        for (const qsizetype chars : {0, 1, 3, 21, 100}) {
            journal.lineStartInto(row, chars, scratch);
            ASSERT_EQ(scratch, model[row].left(chars)) << row << " " << chars;
        }
        ++row;
    }
    EXPECT_EQ(row, model.size());
    for (auto& [copy, expected] : copies) {
        EXPECT_EQ(copy.toStringList(), expected);
        copy.append(u"写しだけに"_s);  // goes after bytes the original also took
        EXPECT_EQ(copy.last(), u"写しだけに"_s);
    }
    EXPECT_EQ(journal.toStringList(), model);

    journal.resize(10);
    model.resize(10);
    journal.resize(12);
    model.resize(12);
    EXPECT_EQ(journal.toStringList(), model);
    journal.clear();
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(Journal(3, samples[1]).toStringList(), QStringList(3, samples[1]));
}

// A line kept as bytes gives the bytes a file holds; any other line gives
// none, so that it cannot be written without its culprit being named.
TEST(JournalStoreTest, KeepsBytesOnlyForLinesThatReadBackTheSame) {
    const QStringList samples = StoreSamples();
    const Journal journal(samples);
    for (qsizetype row = 0; row < journal.size(); ++row) {
        const QString& text = samples[row];
        const std::optional<QByteArray> encoded = cp932::encode(text);
        const bool exact = encoded && cp932::decode(*encoded) == text && encoded->size() <= 0xFFFF;
        QByteArrayView bytes;
        ASSERT_EQ(journal.bytesAt(row, bytes), exact) << row;
        if (exact) {
            EXPECT_EQ(bytes, *encoded) << row;
        }
        EXPECT_EQ(journal[row], text) << row;
    }
    QByteArrayView bytes;
    ASSERT_TRUE(journal.bytesAt(3, bytes));
    EXPECT_EQ(cp932::decode(bytes).size(), col::kTag + 9);  // the widest line is kept as bytes

    // Equal journals, however built; one line of a different kind differs.
    Journal again;
    for (const QString& text : samples) again.append(text);
    EXPECT_EQ(again, journal);
    again.replace(5, u"ゆうちょ～"_s);
    EXPECT_NE(again, journal);
    EXPECT_NE(Journal({u"a"_s}), Journal({u"b"_s}));
    EXPECT_FALSE(Journal({u"a"_s}) == QStringList({u"a"_s, u"b"_s}));
}
