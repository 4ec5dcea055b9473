/*
 * Tests FixedAmount, whose units() count ten-thousandths, so "1234.5" holds 12345000 units. It
 * checks how parse reads and rounds text, and that addition, subtraction, parse and fromDouble
 * throw AmountOverflow at the int64 limits instead of wrapping. It also checks that the overflow
 * message names a limit that really holds, how PlainNumberText prints amounts and doubles, and
 * which typed forms ReadTypedAmount normalises or refuses.
 */
#include "model/amount.h"
#include "model/text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <limits>

using namespace tallimo;
using namespace Qt::StringLiterals;

TEST(AmountTest, ParseIsExactAndRoundsHalfToEven) {
    struct Case {
        QString text;
        std::int64_t units;
    };
    // Digits past the fourth decimal round half to even: 0.00005 is half a unit and goes to 0,
    // 0.00015 is one and a half units and goes to 2, and 0.000051 is past half and goes to 1.
    // Reading stops at the first character that is not part of a number, so "12x" is 12 and "abc"
    // is 0.
    const Case cases[] = {
        {u"      1234"_s, 12340000},
        {u"-500"_s, -5000000},
        {u"1234.5"_s, 12345000},
        {u"0.00005"_s, 0},
        {u"0.00015"_s, 2},
        {u"0.000051"_s, 1},
        {u"abc"_s, 0},
        {u"12x"_s, 120000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedAmount::parse(c.text).units(), c.units) << c.text.toStdString();
}

TEST(AmountTest, LeavingTheRangeThrowsInsteadOfWrapping) {
    const auto max = FixedAmount::fromUnits(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(max + FixedAmount::fromUnits(1), AmountOverflow);
    EXPECT_THROW(FixedAmount::fromUnits(std::numeric_limits<std::int64_t>::min()) -
                     FixedAmount::fromUnits(1),
                 AmountOverflow);
    EXPECT_THROW(FixedAmount::parse(u"99999999999999999999"_s), AmountOverflow);
    EXPECT_THROW(FixedAmount::fromDouble(1e300), AmountOverflow);
    // The largest int64, 9223372036854775807 units, is exactly this text, so the top of the range
    // parses without throwing.
    EXPECT_EQ(FixedAmount::parse(u"922337203685477.5807"_s), max);
}

// The range the user is told of is the one that holds: its whole 兆 parse,
// one 兆 more does not.
TEST(AmountTest, TheRangeMessageNamesTheRealLimit) {
    const QString message = QString::fromUtf8(AmountOverflow().what());
    const QRegularExpression named(u"約([０-９]+)兆円"_s);
    const QRegularExpressionMatch match = named.match(message);
    ASSERT_TRUE(match.hasMatch()) << message.toStdString();
    const QString cho = ToHalfWidth(match.captured(1));
    // Twelve appended zeros turn the captured count of 兆 into yen. The named count must parse and
    // the next count must overflow, so the message is right to the whole 兆.
    EXPECT_NO_THROW(FixedAmount::parse(cho + u"000000000000"_s));
    EXPECT_THROW(FixedAmount::parse(QString::number(cho.toLongLong() + 1) + u"000000000000"_s),
                 AmountOverflow);
    EXPECT_TRUE(kAmountRangeText.contains(match.captured(0)));
}

TEST(AmountTest, PlainNumberText) {
    EXPECT_EQ(PlainNumberText(FixedAmount::parse(u"120000"_s)), u"120000"_s);
    EXPECT_EQ(PlainNumberText(FixedAmount::parse(u"-500"_s)), u"-500"_s);
    EXPECT_EQ(PlainNumberText(FixedAmount()), u"0"_s);
    // Trailing fractional zeros are dropped, a single negative unit prints as -0.0001, and the
    // int64 minimum prints every digit.
    EXPECT_EQ(PlainNumberText(FixedAmount::parse(u"1234.50"_s)), u"1234.5"_s);
    EXPECT_EQ(PlainNumberText(FixedAmount::parse(u"-0.0001"_s)), u"-0.0001"_s);
    EXPECT_EQ(PlainNumberText(FixedAmount::fromUnits(std::numeric_limits<std::int64_t>::min())),
              u"-922337203685477.5808"_s);

    EXPECT_EQ(PlainNumberText(0.0), u"0"_s);
    // Negative zero prints without a sign, and 1e20 further down prints in full digits rather than
    // with an exponent.
    EXPECT_EQ(PlainNumberText(-0.0), u"0"_s);
    EXPECT_EQ(PlainNumberText(1234.5), u"1234.5"_s);
    EXPECT_EQ(PlainNumberText(-20000.0), u"-20000"_s);
    EXPECT_EQ(PlainNumberText(0.1 + 0.2), u"0.3"_s);  // 15 significant digits hide the binary error
    EXPECT_EQ(PlainNumberText(0.00012), u"0.00012"_s);
    EXPECT_EQ(PlainNumberText(1e20), u"100000000000000000000"_s);
}

TEST(AmountTest, TypedAmountsAreNumbersOrRefused) {
    const std::pair<QString, QString> read[] = {
        {u"1234"_s, u"1234"_s},
        {u" 1,234 "_s, u"1234"_s},
        {u"-500"_s, u"-500"_s},
        {u"+500"_s, u"500"_s},
        {u"−500"_s, u"-500"_s},
        {u"12.5"_s, u"12.5"_s},
        {u".5"_s, u".5"_s},
        {u"1000."_s, u"1000"_s},
        {u"¥1,000"_s, u"1000"_s},
        {u"-¥1,000"_s, u"-1000"_s},
        {u"¥-1000"_s, u"-1000"_s},
        {u"\\1000"_s, u"1000"_s},
        {u"１，０００円"_s, u"1000"_s},
        {u"￥８０００"_s, u"8000"_s},
        {u"0"_s, u"0"_s},
    };
    for (const auto& [typed, kept] : read)
        EXPECT_EQ(ReadTypedAmount(typed), kept) << typed.toStdString();
    // Unlike parse, these are refused whole rather than read up to the bad character: a 万 suffix,
    // a kanji numeral, an exponent, and a stray comma, space, sign, point or 円.
    for (const QString& typed : {u"80万"_s, u""_s, u"円"_s, u",500"_s, u"12x4500"_s, u"1.2.3"_s,
                                 u"--5"_s, u"1 000"_s, u"1000円円"_s, u"百"_s, u"1e5"_s})
        EXPECT_FALSE(ReadTypedAmount(typed)) << typed.toStdString();
    EXPECT_TRUE(
        NotAnAmount(u"80万"_s, u"記帳"_s).text.startsWith(u"「80万」は金額として読めません"_s));
}
