// The fixed-pitch font every printed report is drawn in, and its glyphs as
// the PDF writers place them.
#pragma once

#include "model/text.h"

#include <QFont>
#include <QRawFont>
#include <vector>

namespace tallimo {

// The fixed-pitch font of the reports at a size: IPAGothic, where a full-width
// character is exactly two half-width cells, with a fall-back of the same kind.
QFont ReportFont(double pointSize);

// The cells of a blank, which draws nothing on a page but keeps its cells:
// one for a half-width space, two for U+3000; 0 for any other character.
inline int BlankCells(QChar c) {
    return c == u' ' ? 1 : c == kIdeographicSpace ? 2 : 0;
}

// Each UTF-16 unit's glyph in a font and the cells the unit takes on a
// line, looked up the first time the unit is drawn: a fixed-pitch line needs
// no shaping, so a document looks each character up once however often it
// draws it. The glyph indexes are the same at every size of the font.
class ReportGlyphs {
public:
    struct Glyph {
        quint32 index;  // 0: the font has no glyph for the unit
        int cells;
    };

    ReportGlyphs() = default;
    explicit ReportGlyphs(const QRawFont& font) : font_(font) {}

    Glyph operator()(QChar unit);
    bool hasFont() const { return font_.isValid(); }

private:
    static constexpr quint32 kUnknown = 0xFFFFFFFF;
    QRawFont font_;
    std::vector<quint32> index_;
    std::vector<quint8> cells_;
};

}  // namespace tallimo
