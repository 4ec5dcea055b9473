/*
 * Tests the text helpers: full- and half-width conversion, LeadingNumber, blank trimming, kana
 * conversion, control-character handling and NarrowFigureText.
 */
#include "model/text.h"

#include <gtest/gtest.h>

using namespace tallimo;
using namespace Qt::StringLiterals;

TEST(TextTest, FullWidthJoinsVoicedMarksAndConvertsAscii) {
    struct Case {
        QString in, out;
    };
    // Half-width voiced and semi-voiced marks join the kana before them, so ｶﾞ becomes ガ and ｳﾞ
    // becomes ヴ; an ASCII space becomes an ideographic space.
    const Case cases[] = {
        {u"AB 1,"_s, u"ＡＢ　１，"_s}, {u"ｶﾞｷﾞﾊﾟﾎﾟｳﾞ"_s, u"ガギパポヴ"_s},
        {u"ｱﾞ"_s, u"ア゛"_s},  // a kana that takes no mark keeps it separate
        {u"ｯﾃｨｰ｡"_s, u"ッティー。"_s}, {u"現金"_s, u"現金"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(ToFullWidth(c.in), c.out) << c.in.toStdString();
}

TEST(TextTest, HalfWidthIsTheInverse) {
    EXPECT_EQ(ToHalfWidth(u"ＡＢ　１，－"_s), u"AB 1,-"_s);
    EXPECT_EQ(ToHalfWidth(u"ガパヴッ"_s), u"ｶﾞﾊﾟｳﾞｯ"_s);
    EXPECT_EQ(ToHalfWidth(u"現金"_s), u"現金"_s);
    for (const QString& s : {u"ｶﾞｷﾞｸﾞﾀﾞﾂﾞﾄﾞﾊﾞﾋﾟﾌﾞﾍﾟﾎﾞ"_s, u"ｱｲｳｴｵﾝｰ"_s})
        EXPECT_EQ(ToHalfWidth(ToFullWidth(s)), s);
}

TEST(TextTest, LeadingNumberReadsLikeTheLineReaders) {
    struct Case {
        QString text;
        double value;
    };
    // Leading spaces and blanks between digits are skipped, and reading stops at a comma, a letter
    // or a second point: "1,234" gives 1 and " - 1 2" gives -12.
    const Case cases[] = {
        {u"      1234"_s, 1234}, {u"-500"_s, -500}, {u"05"_s, 5},         {u""_s, 0},
        {u"1,234"_s, 1},         {u",500"_s, 0},    {u"12.5abc"_s, 12.5}, {u" - 1 2"_s, -12},
        {u"abc"_s, 0},           {u"1.2.3"_s, 1.2}, {u"+7"_s, 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text.toStdString();
}

TEST(TextTest, TrimAndKana) {
    EXPECT_EQ(TrimBlanks(u"　 現金　　 "_s), u"現金"_s);
    // A string made only of blanks trims to an empty string.
    EXPECT_EQ(TrimBlanks(u"　"_s), QString());
    EXPECT_EQ(HiraganaToKatakana(u"げんきん売上ABC"_s), u"ゲンキン売上ABC"_s);
    EXPECT_EQ(KatakanaToHiragana(u"ゲンキンー"_s), u"げんきんー"_s);
}

TEST(TextTest, ControlCharactersBecomeSpacesOrGo) {
    struct Case {
        QString in, replaced, removed;
    };
    // CR LF counts as one break and becomes one space. A lone CR or LF, a tab, DEL, C1 codes, line
    // and paragraph separators and NUL each become one space or are dropped. The ideographic
    // space, wave dash and no-break space stay.
    const Case cases[] = {
        {u"売上\r\n入金"_s, u"売上 入金"_s, u"売上入金"_s},  // CR LF is one line break
        {u"a\n\nb\r"_s, u"a  b "_s, u"ab"_s},
        {u"\tx\u007F\u0085\u009F"_s, u" x   "_s, u"x"_s},  // tab, DEL, C1
        {u"a\u2028b\u2029c"_s, u"a b c"_s, u"abc"_s},
        {QString(QChar(0)) + u"1,234"_s, u" 1,234"_s, u"1,234"_s},
        {u"　全角 ～\u00A0"_s, u"　全角 ～\u00A0"_s, u"　全角 ～\u00A0"_s},  // not controls
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(ReplaceControlCharacters(c.in), c.replaced);
        EXPECT_EQ(RemoveControlCharacters(c.in), c.removed);
        // FindControlCharacter finds a character exactly when removing control characters changes
        // the text.
        EXPECT_EQ(FindControlCharacter(c.in) >= 0, c.in != c.removed);
    }
}

TEST(TextTest, FiguresTypedFullWidthReadAsHalfWidth) {
    // Only full-width digits, slash, minus, comma and period, and U+2212, are narrowed.
    EXPECT_EQ(NarrowFigureText(u"１０８０"_s), u"1080"_s);
    EXPECT_EQ(NarrowFigureText(u"２０２６／０１／０５"_s), u"2026/01/05"_s);
    EXPECT_EQ(NarrowFigureText(u"－１，２３４．５"_s), u"-1,234.5"_s);
    EXPECT_EQ(NarrowFigureText(u"\u22125"_s), u"-5"_s);
    // Nothing else changes: a letter stays to be refused as a letter.
    EXPECT_EQ(NarrowFigureText(u"１Ａ円ー"_s), u"1Ａ円ー"_s);
}
