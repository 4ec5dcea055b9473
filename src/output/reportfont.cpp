#include "reportfont.h"

#include "model/text.h"

namespace tallimo {

QFont ReportFont(double pointSize) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(pointSize);
    // Unhinted advances are the design's: half-width exactly half of full-width.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

ReportGlyphs::Glyph ReportGlyphs::operator()(QChar unit) {
    if (index_.empty()) {
        index_.assign(0x10000, kUnknown);
        cells_.assign(0x10000, 0);
    }
    quint32& index = index_[unit.unicode()];
    if (index == kUnknown) {
        // A half of a surrogate pair has no glyph of its own.
        const QList<quint32> found = unit.isSurrogate() || !font_.isValid()
                                         ? QList<quint32>{}
                                         : font_.glyphIndexesForString(QString(unit));
        index = found.size() == 1 ? found.first() : 0;
        cells_[unit.unicode()] = quint8(CellWidth(QStringView(&unit, 1)));
    }
    return {index, cells_[unit.unicode()]};
}

}  // namespace tallimo
