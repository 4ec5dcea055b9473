#include "truetypesubset.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace tallimo {

namespace {

quint16 Read16(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<quint16>(data.constData() + at);
}
quint32 Read32(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<quint32>(data.constData() + at);
}
void Append16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}
void Append32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}
void Pad4(QByteArray& out) {
    while (out.size() % 4) out.append('\0');
}

// The sum of a table as 32-bit big-endian words, zero-padded at its end.
quint32 Checksum(const QByteArray& data) {
    quint32 sum = 0;
    const qsizetype whole = data.size() / 4 * 4;
    for (qsizetype at = 0; at < whole; at += 4) sum += Read32(data, at);
    if (whole < data.size()) {
        char last[4] = {};
        std::memcpy(last, data.constData() + whole, size_t(data.size() - whole));
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

// Composite glyph flags.
constexpr quint16 kArgsAreWords = 0x0001;
constexpr quint16 kHaveScale = 0x0008;
constexpr quint16 kMoreComponents = 0x0020;
constexpr quint16 kHaveXYScale = 0x0040;
constexpr quint16 kHaveTwoByTwo = 0x0080;

// The glyphs `glyph` (its outline data) is composed of; false when the data
// ends inside a component.
bool AddComponents(const QByteArray& glyph, std::vector<quint32>& into) {
    if (glyph.size() < 10 || qint16(Read16(glyph, 0)) >= 0) return true;
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > glyph.size()) return false;
        const quint16 flags = Read16(glyph, at);
        into.push_back(Read16(glyph, at + 2));
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (!(flags & kMoreComponents)) return at <= glyph.size();
    }
}

// The glyph outlines of a font, by index, through its index-to-location table.
struct Outlines {
    const QByteArray& loca;
    const QByteArray& glyf;
    bool longOffsets;

    quint32 offset(quint32 glyph) const {
        return longOffsets ? Read32(loca, qsizetype(glyph) * 4)
                           : quint32(Read16(loca, qsizetype(glyph) * 2)) * 2;
    }
    QByteArray operator()(quint32 glyph) const {
        const quint32 from = offset(glyph), to = offset(glyph + 1);
        if (from >= to || to > quint32(glyf.size())) return {};
        return glyf.mid(from, to - from);
    }
};

// The glyphs drawn, the missing-glyph box, and their components; nothing
// when an outline ends inside a component.
std::optional<std::vector<bool>> GlyphsToKeep(const Outlines& outline, quint32 glyphCount,
                                              const std::vector<bool>& used) {
    std::vector<bool> keep(glyphCount, false);
    std::vector<quint32> pending{0};
    for (quint32 g = 0; g < glyphCount && g < used.size(); ++g)
        if (used[g]) pending.push_back(g);
    while (!pending.empty()) {
        const quint32 glyph = pending.back();
        pending.pop_back();
        if (glyph >= glyphCount || keep[glyph]) continue;
        keep[glyph] = true;
        if (!AddComponents(outline(glyph), pending)) return std::nullopt;
    }
    return keep;
}

struct Table {
    const char* tag;
    QByteArray data;
};

// The font file of the tables (in tag order), with its table directory and
// the whole file's sum set in "head".
QByteArray FontFile(const std::vector<Table>& tables) {
    const auto count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray font;
    Append32(font, 0x00010000);
    Append16(font, count);
    Append16(font, quint16(power * 16));
    Append16(font, log2);
    Append16(font, quint16(count * 16 - power * 16));
    quint32 at = 12 + 16 * quint32(count);
    qsizetype headAt = -1;
    for (const Table& t : tables) {
        font.append(t.tag, 4);
        Append32(font, Checksum(t.data));
        Append32(font, at);
        Append32(font, quint32(t.data.size()));
        if (std::strcmp(t.tag, "head") == 0) headAt = at;
        at += quint32((t.data.size() + 3) / 4 * 4);
    }
    for (const Table& t : tables) {
        font += t.data;
        Pad4(font);
    }
    qToBigEndian<quint32>(0xB1B0AFBA - Checksum(font), font.data() + headAt + 8);
    return font;
}

}  // namespace

QByteArray SubsetTrueType(const std::function<QByteArray(const char* tag)>& table,
                          const std::vector<bool>& used) {
    QByteArray head = table("head");
    const QByteArray maxp = table("maxp"), loca = table("loca"), glyf = table("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty()) return {};
    const quint32 glyphCount = Read16(maxp, 4);
    const Outlines outline{loca, glyf, Read16(head, 50) != 0};
    if (loca.size() < qsizetype(glyphCount + 1) * (outline.longOffsets ? 4 : 2)) return {};
    const std::optional<std::vector<bool>> keep = GlyphsToKeep(outline, glyphCount, used);
    if (!keep) return {};

    QByteArray newGlyf, newLoca;
    newLoca.reserve(qsizetype(glyphCount + 1) * 4);
    for (quint32 g = 0; g < glyphCount; ++g) {
        Append32(newLoca, quint32(newGlyf.size()));
        if (!(*keep)[g]) continue;
        newGlyf += outline(g);
        Pad4(newGlyf);
    }
    Append32(newLoca, quint32(newGlyf.size()));
    // Long offsets from now on, and the whole file's sum set at the end.
    qToBigEndian<quint16>(1, head.data() + 50);
    qToBigEndian<quint32>(0, head.data() + 8);

    // The tables a PDF reader needs to draw the outlines, in tag order.
    std::vector<Table> tables;
    for (const char* tag :
         {"OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        QByteArray data = std::strcmp(tag, "glyf") == 0   ? newGlyf
                          : std::strcmp(tag, "loca") == 0 ? newLoca
                          : std::strcmp(tag, "head") == 0 ? head
                          : std::strcmp(tag, "maxp") == 0 ? maxp
                                                          : table(tag);
        if (!data.isEmpty()) tables.push_back({tag, std::move(data)});
    }
    if (std::none_of(tables.begin(), tables.end(),
                     [](const Table& t) { return std::strcmp(t.tag, "hmtx") == 0; }))
        return {};
    return FontFile(tables);
}

}  // namespace tallimo
