#include "output/truetypesubset.h"

#include "output/pages.h"
#include "output/reportfont.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace tallimo {
namespace {

QByteArray Be16(quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    return QByteArray(b, 2);
}

// A font of four glyphs: 0 and 1 simple, 2 composed of 3 (and, when asked,
// of 1 too, with a scale), 3 simple.
struct TinyFont {
    std::map<std::string, QByteArray> tables;
    QByteArray simple(char fill) const { return Be16(1) + QByteArray(10, fill); }

    explicit TinyFont(bool twoComponents = false) {
        QByteArray head(54, '\0');
        qToBigEndian<quint16>(1000, head.data() + 18);  // units per em; short offsets
        QByteArray maxp = Be16(0) + Be16(1) + Be16(4);
        QByteArray composite = Be16(0xFFFF) + QByteArray(8, '\0');
        // Words as arguments, more to come: glyph 3 at (0, 0).
        composite += Be16(twoComponents ? 0x0021 : 0x0001) + Be16(3) + Be16(0) + Be16(0);
        // Bytes as arguments and a scale: glyph 1.
        if (twoComponents) composite += Be16(0x0008) + Be16(1) + QByteArray(2, '\0') + Be16(0x4000);
        const QByteArray glyphs[] = {simple('a'), simple('b'), composite, simple('d')};
        QByteArray glyf, loca;
        for (const QByteArray& g : glyphs) {
            loca += Be16(quint16(glyf.size() / 2));
            glyf += g;
        }
        loca += Be16(quint16(glyf.size() / 2));
        tables = {{"head", head},
                  {"maxp", maxp},
                  {"loca", loca},
                  {"glyf", glyf},
                  {"hhea", QByteArray(36, '\0')},
                  {"hmtx", QByteArray(16, '\x01')}};
    }
    QByteArray subset(const std::vector<bool>& used) const {
        return SubsetTrueType(
            [this](const char* tag) {
                const auto at = tables.find(tag);
                return at == tables.end() ? QByteArray() : at->second;
            },
            used);
    }
};

QByteArray TableOf(const QByteArray& font, const char* tag) {
    const int count = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < count; ++i) {
        const char* entry = font.constData() + 12 + 16 * qsizetype(i);
        if (std::memcmp(entry, tag, 4) == 0)
            return font.mid(qFromBigEndian<quint32>(entry + 8),
                            qFromBigEndian<quint32>(entry + 12));
    }
    return {};
}

TEST(TrueTypeSubset, KeepsTheGlyphsDrawnAndTheirComponentsUnderTheirIndexes) {
    const struct {
        const char* name;
        bool twoComponents;
        std::vector<bool> used;
        std::vector<int> lengths;  // of glyphs 0-3 in the subset
    } cases[] = {
        {"a composite brings its part", false, {false, false, true, false}, {12, 0, 18, 12}},
        {"a simple glyph alone", false, {false, true, false, false}, {12, 12, 0, 0}},
        {"two parts, one scaled", true, {false, false, true, false}, {12, 12, 26, 12}},
        {"nothing drawn keeps the missing glyph", false, {}, {12, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TinyFont font(c.twoComponents);
        const QByteArray subset = font.subset(c.used);
        ASSERT_FALSE(subset.isEmpty());
        const QByteArray loca = TableOf(subset, "loca"), glyf = TableOf(subset, "glyf");
        ASSERT_EQ(loca.size(), 5 * 4);  // long offsets now
        EXPECT_EQ(qFromBigEndian<quint16>(TableOf(subset, "head").constData() + 50), 1);
        for (int g = 0; g < 4; ++g) {
            const quint32 from = qFromBigEndian<quint32>(loca.constData() + 4 * qsizetype(g));
            const quint32 to = qFromBigEndian<quint32>(loca.constData() + 4 * qsizetype(g) + 4);
            // Each kept glyph is padded to four bytes.
            EXPECT_EQ(int(to - from), (c.lengths[g] + 3) / 4 * 4) << "glyph " << g;
            if (c.lengths[g] == 12) {
                EXPECT_EQ(glyf.mid(from, 12), font.simple("abcd"[g]));
            }
        }
        // The file's sum is the one the font format fixes.
        quint32 sum = 0;
        for (qsizetype at = 0; at + 4 <= subset.size(); at += 4)
            sum += qFromBigEndian<quint32>(subset.constData() + at);
        EXPECT_EQ(subset.size() % 4, 0);
        EXPECT_EQ(sum, 0xB1B0AFBAu);
    }
}

TEST(TrueTypeSubset, FontsItCannotCutGiveNothing) {
    TinyFont outlines;
    outlines.tables.erase("glyf");  // outlines of another kind
    EXPECT_TRUE(outlines.subset({true}).isEmpty());

    TinyFont cut;
    cut.tables["loca"].replace(6, 2, Be16(20));  // the composite ends inside its part
    EXPECT_TRUE(cut.subset({false, false, true}).isEmpty());

    TinyFont shortIndex;
    shortIndex.tables["loca"].chop(2);
    EXPECT_TRUE(shortIndex.subset({true}).isEmpty());
}

// The installed report font cut down to what a page draws reads back as a
// font of its own, and draws those glyphs exactly as the whole font does.
TEST(TrueTypeSubset, TheReportFontCutDrawsItsGlyphsAsTheWholeFont) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tests_output";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);

    const QRawFont whole = QRawFont::fromFont(ReportFont(kReportPointSize));
    const QByteArray maxp = whole.fontTable("maxp");
    if (!whole.isValid() || whole.fontTable("glyf").isEmpty() || maxp.size() < 6)
        GTEST_SKIP() << "the report font has no TrueType outlines here";
    const int glyphCount = qFromBigEndian<quint16>(maxp.constData() + 4);

    // Kanji, kana of both widths, Latin letters, figures and brackets.
    const QList<quint32> drawn = whole.glyphIndexesForString(
        QStringLiteral("仕訳日記帳 ｶﾞｽ代 ガス代 Abg 1,234,567（）「」"));
    std::vector<bool> used(size_t(glyphCount), false);
    for (const quint32 g : drawn) {
        ASSERT_LT(g, quint32(glyphCount));
        used[g] = true;
    }
    const QList<quint32> undrawn = whole.glyphIndexesForString(QStringLiteral("鬱"));
    ASSERT_FALSE(used[undrawn[0]]);

    const QByteArray subset =
        SubsetTrueType([&whole](const char* tag) { return whole.fontTable(tag); }, used);
    ASSERT_FALSE(subset.isEmpty());
    EXPECT_LT(subset.size(), whole.fontTable("glyf").size() / 10);
    const QRawFont cut(subset, whole.pixelSize(), whole.hintingPreference());
    ASSERT_TRUE(cut.isValid());

    const QList<QPointF> wholeAdvances = whole.advancesForGlyphIndexes(drawn);
    const QList<QPointF> cutAdvances = cut.advancesForGlyphIndexes(drawn);
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "glyph " << drawn[i]);
        const QPainterPath outline = whole.pathForGlyph(drawn[i]);
        EXPECT_EQ(cut.pathForGlyph(drawn[i]), outline);
        EXPECT_EQ(cutAdvances[i], wholeAdvances[i]);
    }
    // What no page drew is left out, under its index all the same.
    EXPECT_FALSE(whole.pathForGlyph(undrawn[0]).isEmpty());
    EXPECT_TRUE(cut.pathForGlyph(undrawn[0]).isEmpty());
}

}  // namespace
}  // namespace tallimo
