#include "model/cp932.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <set>

namespace tallimo {
namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values) bytes.append(static_cast<char>(v));
    return bytes;
}

TEST(Cp932Decode, GivesWhatWindowsGives) {
    struct Case {
        QByteArray bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {"Ver800 [zubrikaEnd]", u"Ver800 [zubrikaEnd]"},
        {Bytes({0x5C, 0x7E}), u"\\~"},  // ASCII, not yen sign or overline
        {Bytes({0x8C, 0xBB, 0x8B, 0xE0}), u"現金"},
        {Bytes({0xB6, 0xDE}), u"ｶﾞ"},  // half-width katakana stay single
        {Bytes({0x81, 0x40}), u"　"},
        {Bytes({0x81, 0x60}), u"\uFF5E"},  // wave dash as Windows reads it
        {Bytes({0x81, 0x5F}), u"\uFF3C"},  // full-width backslash
        {Bytes({0x81, 0x7C}), u"\uFF0D"},
        {Bytes({0x81, 0x66}), u"’"},
        {Bytes({0x87, 0x40}), u"①"},  // NEC special characters
        {Bytes({0xFA, 0x40}), u"ⅰ"},  // IBM extension
        {Bytes({0xEE, 0xEF}), u"ⅰ"},  // its NEC-selected duplicate
        {Bytes({0xED, 0x95}), u"﨑"},
        {Bytes({0xF0, 0x40}), u"\uE000"},  // user-defined area
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932::decode(c.bytes), QString::fromUtf16(c.text)) << c.bytes.toHex().data();
}

TEST(Cp932Decode, BrokenSequencesBecomeReplacementCharacters) {
    struct Case {
        QByteArray bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {Bytes({0x80}), u"\uFFFD"},
        {Bytes({'a', 0x82}), u"a\uFFFD"},          // lead byte at the end
        {Bytes({0x82, 0x0D, 'b'}), u"\uFFFD\rb"},  // a non-trail byte is read on its own
        {Bytes({0x81, 0xAD, 'c'}), u"\uFFFDc"},    // well-formed pair without a character
        {Bytes({0xFD, 0xFE, 0xFF}), u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932::decode(c.bytes), QString::fromUtf16(c.text)) << c.bytes.toHex().data();
}

TEST(Cp932Decode, LongTextKeepsEveryCharacter) {
    // Beyond the short-line buffer: mixed single and double bytes.
    QByteArray bytes;
    QString expected;
    for (int i = 0; i < 1000; ++i) {
        bytes.append("A");
        bytes.append(Bytes({0x8C, 0xBB}));
        expected.append(u"A現");
    }
    EXPECT_EQ(cp932::decode(bytes), expected);
}

TEST(Cp932Encode, AcceptsWhatLinuxInputMethodsType) {
    EXPECT_EQ(cp932::encode(u"\u301C"), Bytes({0x81, 0x60}));
    EXPECT_EQ(cp932::encode(u"\uFF5E"), Bytes({0x81, 0x60}));
    EXPECT_EQ(cp932::encode(u"\u2212"), Bytes({0x81, 0x7C}));
    EXPECT_EQ(cp932::encode(u"\uFF0D"), Bytes({0x81, 0x7C}));
    EXPECT_EQ(cp932::encode(u"\uFF3C"), Bytes({0x81, 0x5F}));
    EXPECT_EQ(
        cp932::encode(u"1,234 現金ｶﾞ①\r\n"),
        QByteArray("1,234 ") + Bytes({0x8C, 0xBB, 0x8B, 0xE0, 0xB6, 0xDE, 0x87, 0x40}) + "\r\n");
    EXPECT_EQ(cp932::encode(u""), QByteArray());
}

// Every character the table encodes decodes back to itself, apart from the
// few that the code page folds onto another character's bytes.
TEST(Cp932Encode, EveryEncodableCharacterRoundTrips) {
    const std::set<char16_t> folded = {0x00A2, 0x00A3, 0x00AC, 0x2014, 0x2016, 0x2212, 0x301C};
    int encodable = 0;
    for (int u = 0; u < 0x10000; ++u) {
        const QChar ch(static_cast<char16_t>(u));
        const auto bytes = cp932::encode(QStringView(&ch, 1));
        if (!bytes) continue;
        ++encodable;
        ASSERT_TRUE(bytes->size() == 1 || bytes->size() == 2) << std::hex << u;
        if (folded.count(static_cast<char16_t>(u))) continue;
        EXPECT_EQ(cp932::decode(*bytes), QString(ch)) << std::hex << u;
    }
    // JIS X 0208, the NEC and IBM extensions, the user-defined area and ASCII.
    EXPECT_GT(encodable, 9000);
}

TEST(Cp932Encode, RefusesWhatTheCodePageCannotHold) {
    struct Case {
        const char16_t* text;
        const char16_t* culprit;
    };
    const Case cases[] = {
        {u"売上😀です", u"😀"},                    // a pair of surrogates is one character
        {u"森鷗外", u"鷗"},                      // outside JIS X 0208 and its extensions
        {u"€10", u"€"},       {u"¥1000", u"¥"},  // iconv would fold it onto the backslash
        {u"a‾b", u"‾"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(cp932::encode(text), std::nullopt) << text.toStdString();
        EXPECT_EQ(cp932::firstUnencodable(text), QString::fromUtf16(c.culprit));
    }
    const QChar lone[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
    EXPECT_EQ(cp932::encode(QStringView(lone, 3)), std::nullopt);
    EXPECT_EQ(cp932::firstUnencodable(QStringView(lone, 3)), QString(lone[1]));
    EXPECT_EQ(cp932::firstUnencodable(u"現金〜−"), QString());
    EXPECT_EQ(cp932::unencodableMessage(QStringLiteral("😀")),
              QStringLiteral("「😀」は保存できない文字です。別の文字に置き換えて下さい"));
}

// What the C library itself makes of a sequence, or nothing when it refuses it.
std::optional<QString> IconvDecode(iconv_t cd, const QByteArray& bytes) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char16_t out[4];
    char* in = const_cast<char*>(bytes.data());
    char* o = reinterpret_cast<char*>(out);
    size_t inLeft = size_t(bytes.size()), outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1) || inLeft != 0) return std::nullopt;
    return QString::fromUtf16(out, qsizetype((sizeof out - outLeft) / 2));
}

// The decoder's tables against iconv for every single byte and every pair:
// the same character, U+FFFD where iconv refuses, and the two codes Windows
// reads otherwise. Whatever decodes is also kept exactly: encodeExact gives
// bytes that decode to the same character (the canonical ones of a duplicate).
TEST(Cp932Decode, TablesAgreeWithIconvForEveryCode) {
    const iconv_t cd = iconv_open("UTF-16LE", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int pairs = 0;
    for (int code = 0; code < 0x10000; ++code) {
        const QByteArray bytes = code < 0x100 ? Bytes({code}) : Bytes({code >> 8, code & 0xFF});
        const QString ours = cp932::decode(bytes);
        std::optional<QString> theirs = IconvDecode(cd, bytes);
        if (code == 0x8160) theirs = QStringLiteral("\uFF5E");
        if (code == 0x815F) theirs = QStringLiteral("\uFF3C");
        if (theirs && theirs->size() == 1) {
            ASSERT_EQ(ours, *theirs) << std::hex << code;
            if (code >= 0x100) ++pairs;
            char out[2];
            const qsizetype n = cp932::encodeExact(ours, out);
            ASSERT_GT(n, 0) << std::hex << code;
            EXPECT_EQ(cp932::decode(QByteArrayView(out, n)), ours) << std::hex << code;
            EXPECT_EQ(QByteArray(out, n), cp932::encode(ours)) << std::hex << code;
        } else if (code < 0x100 && !theirs) {
            ASSERT_EQ(ours, QStringLiteral("\uFFFD")) << std::hex << code;
        } else if (code >= 0x100 && !IconvDecode(cd, Bytes({code >> 8})) && !theirs) {
            // A pair iconv refuses is one or two replacement characters here
            // (a lead byte followed by a byte that cannot trail reads alone).
            ASSERT_TRUE(ours.startsWith(QChar(0xFFFD))) << std::hex << code;
        }
    }
    iconv_close(cd);
    EXPECT_GT(pairs, 9000);
    char out[2];
    EXPECT_EQ(cp932::encodeExact(u"\u301C", out), -1);  // folded: kept as text
    EXPECT_EQ(cp932::encodeExact(u"\uFFFD", out), -1);
}

}  // namespace
}  // namespace tallimo
