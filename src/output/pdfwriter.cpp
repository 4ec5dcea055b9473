/*
 * Writes a PDF file directly, byte by byte, embedding only the report font's glyphs that the pages
 * draw. begin() opens a QSaveFile and writes the header. Each addPage() builds one content stream
 * from the page's texts, from outlines of characters the font lacks, and from rules, then writes
 * the page object and its stream at once. finish() writes the font objects, the page tree, the
 * catalog, the information dictionary and the cross-reference table, then commits the file.
 * Objects 1 to 8 are reserved up front, each page takes the next two numbers, and offsets_ records
 * where every object starts.
 */
#include "pdfwriter.h"

#include "model/log.h"
#include "model/text.h"
#include "output/painterrenderer.h"
#include "output/truetypesubset.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPainterPath>
#include <QTextLayout>
#include <QtEndian>

#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace tallimo {

namespace {

// Objects whose numbers are known before the pages: the pages follow them.
enum Object : int {
    // These numbers must match the references written literally below, such as 2 0 R for the page
    // tree, 3 0 R for the font and 8 0 R for the information.
    kCatalog = 1,
    kPageTree,
    kFont,
    kCidFont,
    kDescriptor,
    kFontFile,
    kToUnicode,
    kInfo,
    // kFirstPage is also the number of reserved slots with slot 0 included, which is why offsets_
    // starts with that many entries.
    kFirstPage
};

// Text space is a thousandth of the font size; a cell is half of it.
constexpr int kCellUnits = 500;
// Positions are written to a hundredth of a point.
void AppendNumber(std::string& out, double value) {
    // Rounds to hundredths, then writes the integer part and at most two decimals without trailing
    // zeros: 12.5 gives 1250 and "12.5", 3.05 gives "3.05", and -0.004 rounds to 0 and gives "0".
    long long hundredths = std::llround(value * 100);
    // The sign is written apart so that division and remainder work on a non-negative value: -1.25
    // becomes -125 and then "-1.25".
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
    out.append(digits, end);
    if (const int rest = int(hundredths % 100); rest != 0) {
        out += '.';
        out += char('0' + rest / 10);
        if (rest % 10) out += char('0' + rest % 10);
    }
}
void AppendInteger(std::string& out, long long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A code of two bytes in a literal string; the bytes that end or escape it,
// and line ends (which a reader would turn into a single line feed), are
// escaped.
void AppendGlyph(std::string& out, quint32 glyph) {
    // The high byte comes first, as an Identity-H code is the two-byte glyph index; glyph 0x0128
    // gives the bytes 0x01 and 0x28, and 0x28 is '(' so it is escaped.
    for (const auto byte : {char(glyph >> 8), char(glyph & 0xFF)}) {
        switch (byte) {
            case '(':
            case ')':
            case '\\':
                out += '\\';
                out += byte;
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += byte;
        }
    }
}

QByteArray Hex16(quint32 value) {
    // Always at least four upper-case hexadecimal digits: 10 gives "000A".
    return QByteArray::number(value, 16).rightJustified(4, '0').toUpper();
}

// A PDF name of letters and digits only.
QByteArray PlainName(const QString& name) {
    // Non-ASCII characters and punctuation are dropped; a name left empty falls back to a fixed
    // one.
    QByteArray plain;
    for (const QChar c : name)
        if (c.unicode() < 0x80 && c.isLetterOrNumber()) plain += char(c.unicode());
    return plain.isEmpty() ? QByteArray("ReportFont") : plain;
}

// A text string of the document information: UTF-16 with its byte order mark.
QByteArray TextString(const QString& text) {
    QByteArray hex = "<FEFF";
    // Each UTF-16 unit becomes four hexadecimal digits, so characters outside the BMP go out as
    // their two surrogates.
    for (const QChar c : text) hex += Hex16(c.unicode());
    return hex + '>';
}

}  // namespace

// The report font as the document uses it: its glyphs and metrics, and the
// glyphs drawn so far (which the embedded copy keeps).
struct PdfFileRenderer::Font {
    // glyphs is built from raw, which is declared before it and so is already initialised.
    explicit Font(const QRawFont& font) : raw(font), glyphs(raw) {}

    // The distance from the top of a text of `size` points to its baseline,
    // as QFontMetricsF gives it on a 1200 dpi device.
    double ascentPt(double size) {
        // Cached per size. The pixel size is the point size at 1200 dpi (10 pt is about 166.7
        // pixels), and the ascent is converted back to points.
        auto [at, added] = ascents.try_emplace(size, 0.0);
        if (added) {
            QRawFont sized = raw;
            sized.setPixelSize(size * 1200 / 72);
            at->second = sized.ascent() * 72 / 1200;
        }
        return at->second;
    }

    // The glyph of `unit`, noted as drawn; 0 when the font has none.
    ReportGlyphs::Glyph draw(QChar unit) {
        const ReportGlyphs::Glyph glyph = glyphs(unit);
        // Glyphs beyond the font's glyph count are returned but not recorded. Only the first unit
        // drawn with a glyph is kept for the ToUnicode map.
        if (glyph.index != 0 && glyph.index < used.size() && !used[glyph.index]) {
            used[glyph.index] = true;
            unicode[glyph.index] = unit.unicode();
        }
        return glyph;
    }
    // The outline of a unit the font has no glyph for, from the font Qt
    // draws it in instead, at kOutlineSize pixels from its baseline's left
    // end; empty when no font has it.
    static constexpr int kOutlineSize = 1000;
    const QPainterPath& outline(QChar unit) {
        auto [at, added] = outlines.try_emplace(unit.unicode());
        // QTextLayout lets Qt's font fallback choose the font, and the paths of all non-zero
        // glyphs are joined; empty results are cached too, so each unit is laid out once.
        if (added) {
            QFont font = ReportFont(kReportPointSize);
            font.setPixelSize(kOutlineSize);
            QTextLayout layout(QString(unit), font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns())
                for (const quint32 glyph : run.glyphIndexes())
                    if (glyph != 0) at->second.addPath(run.rawFont().pathForGlyph(glyph));
        }
        return at->second;
    }

    // A glyph outside the table has width 0.
    int width(quint32 glyph) const { return glyph < widths.size() ? widths[glyph] : 0; }
    // Converts font units to thousandths of the size: with 2048 units per em, 1024 units become
    // 500.
    int scaled(int units) const { return int(std::lround(units * 1000.0 / unitsPerEm)); }

    // Reads the metrics; false when the font has no TrueType outlines.
    bool load() {
        const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"),
                         hmtx = raw.fontTable("hmtx"), maxp = raw.fontTable("maxp");
        // These sizes keep every fixed offset read below inside its table, and an empty loca table
        // means the font has no TrueType outlines.
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 ||
            raw.fontTable("loca").isEmpty())
            return false;
        const auto u16 = [](const QByteArray& t, int at) {
            return qFromBigEndian<quint16>(t.constData() + at);
        };
        const auto s16 = [&](const QByteArray& t, int at) { return qint16(u16(t, at)); };
        unitsPerEm = u16(head, 18);
        // unitsPerEm divides in scaled(), so zero is refused.
        if (unitsPerEm == 0) return false;
        bbox = {scaled(s16(head, 36)), scaled(s16(head, 38)), scaled(s16(head, 40)),
                scaled(s16(head, 42))};
        ascent = scaled(s16(hhea, 4));
        descent = scaled(s16(hhea, 6));
        const int count = u16(maxp, 4), metrics = u16(hhea, 34);
        if (metrics == 0 || hmtx.size() < qsizetype(metrics) * 4) return false;
        widths.resize(count);
        // Glyphs past the last long metric share its advance, so the index is clamped: with 3
        // metrics, glyph 5 reads the entry at byte 8.
        for (int g = 0; g < count; ++g) widths[g] = scaled(u16(hmtx, std::min(g, metrics - 1) * 4));
        used.assign(count, false);
        unicode.assign(count, 0);
        return true;
    }

    QRawFont raw;
    ReportGlyphs glyphs;
    std::map<double, double> ascents;
    std::map<char16_t, QPainterPath> outlines;
    int unitsPerEm = 0;
    std::array<int, 4> bbox{};
    int ascent = 0, descent = 0;
    std::vector<int> widths;  // advances in thousandths of the size
    std::vector<bool> used;
    std::vector<char16_t> unicode;  // the unit each drawn glyph was drawn for
};

PdfFileRenderer::PdfFileRenderer(const QString& path)
    : file_(path),
      baseName_(QFileInfo(path).completeBaseName()),
      font_(std::make_unique<Font>(QRawFont::fromFont(ReportFont(kReportPointSize)))) {
    // When the font is invalid or its tables fail to load, font_ stays empty and begin() refuses
    // to write.
    if (!font_->raw.isValid() || !font_->load()) font_.reset();
}

PdfFileRenderer::~PdfFileRenderer() = default;

bool PdfFileRenderer::fail(QString message) {
    error_ = std::move(message);
    return false;
}

bool PdfFileRenderer::failWriting() {
    return fail(
        QStringLiteral("%1 に書き込めません（%2）").arg(file_.fileName(), file_.errorString()));
}

double PdfFileRenderer::printableWidthMm() const {
    // Worked out from the paper and the margins rather than measured from a device.
    return (landscape() ? kA4HeightMm : kA4WidthMm) - 2 * kPdfSideMarginMm;
}

bool PdfFileRenderer::begin() {
    error_.clear();
    if (!font_) return fail(QStringLiteral("印刷用のフォントを埋め込めません"));
    if (!file_.open(QIODevice::WriteOnly)) return failWriting();
    written_ = 0;
    // Slots 0 to kFirstPage minus 1 are for the fixed objects; each page appends its own.
    offsets_.assign(kFirstPage, 0);
    pages_.clear();
    // The second line's bytes above 127 tell a transfer that the file is binary.
    return write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

bool PdfFileRenderer::addPage(const Page& page) {
    if (!file_.isOpen()) return false;
    // Each page has a content stream of its own: a zero textSize_ forces a Tf before the first
    // text, and a scale of 1 is PDF's default horizontal scaling.
    text_.clear();
    shapes_.clear();
    rules_.clear();
    textSize_ = 0;
    textScale_ = 1;
    // A4 in whole points, as printers and other writers give it.
    const double pageHeight = landscape() ? 595 : 842;
    // PDF's y axis grows upwards from the bottom of the page, so item millimetres are subtracted
    // from the top margin's line.
    const double left = kPdfSideMarginMm / kPointMm, top = pageHeight - kPdfTopMarginMm / kPointMm;
    for (const PageItem& item : page.items) {
        // Figures are skipped; this writer draws none.
        if (item.isFigure()) continue;
        if (!item.isText()) {
            // Each rule becomes a move and a line in a single path, stroked once after the text.
            AppendNumber(rules_, left + item.x / kPointMm);
            rules_ += ' ';
            AppendNumber(rules_, top - item.y / kPointMm);
            rules_ += " m ";
            AppendNumber(rules_, left + item.x2 / kPointMm);
            rules_ += ' ';
            AppendNumber(rules_, top - item.y2 / kPointMm);
            rules_ += " l\n";
            continue;
        }
        // Tf is written only when the size changes, since it holds for the rest of the text block.
        if (item.pointSize != textSize_) {
            textSize_ = item.pointSize;
            text_ += "/F1 ";
            AppendNumber(text_, textSize_);
            text_ += " Tf\n";
        }
        const double ascent =
            font_->ascentPt(item.baselineOfSize > 0 ? item.baselineOfSize : item.pointSize);
        const double x = left + item.x / kPointMm, baseline = top - item.y / kPointMm - ascent;
        const QStringView text(item.text);
        if (item.narrowFrom < 0 || item.narrowFrom >= text.size()) {
            appendText(text, x, baseline, 1);
            continue;
        }
        const QStringView head = text.left(item.narrowFrom);
        appendText(head, x, baseline, 1);
        // The tail starts where the head's cells end, a cell being half the point size: a 4-cell
        // head at 10 pt moves it 20 pt.
        appendText(text.mid(item.narrowFrom), x + CellWidth(head) * item.pointSize / 2, baseline,
                   item.narrowScale);
    }

    std::string content;
    content.reserve(text_.size() + shapes_.size() + rules_.size() + 16);
    // Text comes first, then the outline shapes, then the rules as one path stroked at width 0,
    // the thinnest line a device draws.
    if (!text_.empty()) content.append("BT\n").append(text_).append("ET\n");
    content.append(shapes_);
    if (!rules_.empty()) content.append("0 w\n").append(rules_).append("S\n");
    // The page takes the next free number and its content stream the one after it; both slots are
    // added before either object is written.
    const int number = int(offsets_.size());
    pages_.push_back(number);
    offsets_.resize(offsets_.size() + 2, 0);
    const QByteArray paper = landscape() ? "842 595" : "595 842";
    return writeObject(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + paper +
                                   "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                                   QByteArray::number(number + 1) + " 0 R >>") &&
           writeStream(number + 1, {}, content);
}

void PdfFileRenderer::appendText(QStringView text, double left, double baseline, double scale) {
    // A cell is half the point size, matching kCellUnits in text space.
    const double cellPt = textSize_ / 2;
    qsizetype i = 0;
    int lead = 0;
    while (i < text.size() && BlankCells(text[i]) > 0) lead += BlankCells(text[i++]);
    if (i == text.size()) return;
    // Tz is in percent and lasts across texts in the block, so it is written only when the scale
    // changes.
    if (scale != textScale_) {
        textScale_ = scale;
        AppendNumber(text_, scale * 100);
        text_ += " Tz\n";
    }
    // The text matrix is set afresh for each text, and its x includes the leading blanks, scaled
    // like the text.
    text_ += "1 0 0 1 ";
    AppendNumber(text_, left + lead * cellPt * scale);
    text_ += ' ';
    AppendNumber(text_, baseline);
    text_ += " Tm[(";
    // Each glyph stands on its cells: a blank, or a glyph whose advance is
    // not its cells, moves the next one by the difference.
    long long shift = 0;
    for (int cells = lead; i < text.size(); ++i) {
        const QChar c = text[i];
        if (const int blank = BlankCells(c)) {
            // A negative TJ number moves the next glyph right by that many thousandths of the
            // size, so two blank cells become -1000.
            shift -= static_cast<long long>(blank) * kCellUnits;
            cells += blank;
            continue;
        }
        const ReportGlyphs::Glyph glyph = font_->draw(c);
        if (glyph.index == 0) {
            // A unit with no glyph is drawn as an outline at its cell, and its cells then count as
            // a move, like a blank.
            appendOutline(c, left + cells * cellPt * scale, baseline, scale);
            shift -= static_cast<long long>(glyph.cells) * kCellUnits;
            cells += glyph.cells;
            continue;
        }
        cells += glyph.cells;
        // A pending adjustment closes the string, writes the number and reopens it, so adjacent
        // glyphs carry no zeros between them.
        if (shift != 0) {
            text_ += ')';
            AppendInteger(text_, shift);
            text_ += '(';
            shift = 0;
        }
        AppendGlyph(text_, glyph.index);
        // The font advances by the glyph's width, so the difference from its cells is taken back
        // before the next glyph: a 1-cell glyph 600 wide leaves 100.
        shift += font_->width(glyph.index) - glyph.cells * kCellUnits;
    }
    text_ += ")]TJ\n";
}

void PdfFileRenderer::appendOutline(QChar unit, double left, double baseline, double scale) {
    const QPainterPath& path = font_->outline(unit);
    if (path.isEmpty()) return;
    // The outline is in pixels of kOutlineSize with y downwards.
    const double size = textSize_ / Font::kOutlineSize;
    shapes_ += "q ";
    AppendNumber(shapes_, size * scale);
    shapes_ += " 0 0 ";
    AppendNumber(shapes_, -size);
    shapes_ += ' ';
    AppendNumber(shapes_, left);
    shapes_ += ' ';
    AppendNumber(shapes_, baseline);
    shapes_ += " cm\n";
    const auto point = [this](const QPainterPath::Element& e) {
        AppendNumber(shapes_, e.x);
        shapes_ += ' ';
        AppendNumber(shapes_, e.y);
        shapes_ += ' ';
    };
    for (int k = 0; k < path.elementCount(); ++k) {
        const QPainterPath::Element e = path.elementAt(k);
        // A cubic segment is a CurveTo element followed by two data elements, which give c its two
        // control points and its end point.
        if (e.isCurveTo() && k + 2 < path.elementCount()) {
            point(e);
            point(path.elementAt(k + 1));
            point(path.elementAt(k + 2));
            shapes_ += "c\n";
            k += 2;
            continue;
        }
        point(e);
        // Subpaths are left open, since f fills each one as if it were closed.
        shapes_ += e.isMoveTo() ? "m\n" : "l\n";
    }
    shapes_ += "f Q\n";
}

bool PdfFileRenderer::write(QByteArrayView bytes) {
    // A short write counts as a failure; written_ tracks the bytes so each object's offset is
    // known without asking the file.
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) return failWriting();
    written_ += bytes.size();
    return true;
}

bool PdfFileRenderer::writeObject(int number, const QByteArray& body) {
    // The offset is taken before writing, at the object's first byte, as the cross-reference table
    // requires.
    offsets_[size_t(number)] = written_;
    return write(QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n");
}

bool PdfFileRenderer::writeStream(int number, const QByteArray& dictionary, QByteArrayView data) {
    // qCompress puts the length before the zlib stream.
    const QByteArray packed =
        qCompress(reinterpret_cast<const uchar*>(data.data()), data.size()).sliced(4);
    // The offset of a stream object is also recorded before its header is written.
    offsets_[size_t(number)] = written_;
    return write(QByteArray::number(number) + " 0 obj\n<< " + dictionary + " /Length " +
                 QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n") &&
           write(packed) && write("\nendstream\nendobj\n");
}

bool PdfFileRenderer::writeFont() {
    Font& font = *font_;
    // Only the glyphs that pages marked as used go into the subset, so this must run after the
    // last page.
    const QByteArray program =
        SubsetTrueType([&font](const char* tag) { return font.raw.fontTable(tag); }, font.used);
    if (program.isEmpty()) return fail(QStringLiteral("印刷用のフォントを埋め込めません"));

    // The subset's name begins with six capitals of its own.
    QByteArray name;
    // The tag comes from a hash of the used-glyph set, so the same set gives the same six letters:
    // each letter is the seed modulo 26, then the seed is divided by 26.
    size_t seed = std::hash<std::vector<bool>>{}(font.used);
    for (int i = 0; i < 6; ++i, seed /= 26) name += char('A' + seed % 26);
    name += '+' + PlainName(font.raw.familyName());

    QByteArray widths = "[";
    QByteArray cmap;
    int entries = 0;
    const auto endCmapBlock = [&](QByteArray& blocks) {
        if (entries == 0) return;
        blocks += QByteArray::number(entries) + " beginbfchar\n" + cmap + "endbfchar\n";
        cmap.clear();
        entries = 0;
    };
    QByteArray bfchars;
    for (size_t g = 0; g < font.used.size(); ++g) {
        if (!font.used[g]) continue;
        widths +=
            QByteArray::number(qulonglong(g)) + " [" + QByteArray::number(font.widths[g]) + "]\n";
        cmap += '<' + Hex16(quint32(g)) + "> <" + Hex16(font.unicode[g]) + ">\n";
        // A bfchar block holds at most 100 entries, so every hundredth entry closes one.
        if (++entries == 100) endCmapBlock(bfchars);
    }
    endCmapBlock(bfchars);
    widths += ']';

    const QByteArray toUnicode =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
        bfchars + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const auto& box = font.bbox;
    // With Identity-H and an Identity CIDToGIDMap, the two-byte codes in the content streams are
    // glyph indexes; glyphs missing from /W take the /DW width of one full size.
    return writeObject(kFont, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                  " /Encoding /Identity-H /DescendantFonts [4 0 R]"
                                  " /ToUnicode 7 0 R >>") &&
           writeObject(kCidFont,
                       "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity)"
                           " /Supplement 0 >> /FontDescriptor 5 0 R /CIDToGIDMap /Identity"
                           " /DW 1000 /W " +
                           widths + " >>") &&
           writeObject(kDescriptor,
                       "<< /Type /FontDescriptor /FontName /" + name + " /Flags 5 /FontBBox [" +
                           QByteArray::number(box[0]) + ' ' + QByteArray::number(box[1]) + ' ' +
                           QByteArray::number(box[2]) + ' ' + QByteArray::number(box[3]) +
                           "] /ItalicAngle 0 /Ascent " + QByteArray::number(font.ascent) +
                           " /Descent " + QByteArray::number(font.descent) + " /CapHeight " +
                           QByteArray::number(font.ascent) + " /StemV 80 /FontFile2 6 0 R >>") &&
           writeStream(kFontFile, "/Length1 " + QByteArray::number(program.size()), program) &&
           writeStream(kToUnicode, {}, toUnicode);
}

bool PdfFileRenderer::finish() {
    if (!file_.isOpen()) return false;
    // A document without pages is one blank page, as a printer gives it.
    if (pages_.empty() && !addPage(Page{})) return false;
    QByteArray kids;
    for (const int page : pages_) kids += QByteArray::number(page) + " 0 R ";
    const QDateTime now = QDateTime::currentDateTime();
    // The offset from UTC in minutes, written after local time as +HH'mm': UTC+5:30 gives 330 and
    // "+05'30'".
    const int offset = now.offsetFromUtc() / 60;
    const QByteArray date = "D:" + now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                            (offset < 0 ? '-' : '+') +
                            QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') +
                            '\'' +
                            QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + '\'';
    const QString& documentTitle = title().isEmpty() ? baseName_ : title();
    // The fixed objects can go in any order after the pages, because offsets_ records where each
    // one lands.
    if (!writeFont() ||
        !writeObject(kPageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                    QByteArray::number(qsizetype(pages_.size())) + " >>") ||
        !writeObject(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>") ||
        !writeObject(kInfo, "<< /Title " + TextString(documentTitle) +
                                " /Creator (Tallimo) /Producer (Tallimo) /CreationDate (" + date +
                                ") >>"))
        return false;

    // The table starts here, and startxref points at this offset.
    const qint64 xref = written_;
    QByteArray table =
        "xref\n0 " + QByteArray::number(qsizetype(offsets_.size())) + "\n0000000000 65535 f \n";
    for (size_t n = 1; n < offsets_.size(); ++n)
        table += QByteArray::number(offsets_[n]).rightJustified(10, '0') + " 00000 n \n";
    const QByteArray id =
        QCryptographicHash::hash(documentTitle.toUtf8() + date, QCryptographicHash::Md5).toHex();
    table += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size())) +
             " /Root 1 0 R /Info 8 0 R /ID [<" + id + "> <" + id + ">] >>\nstartxref\n" +
             QByteArray::number(xref) + "\n%%EOF\n";
    if (!write(table)) return false;
    // Only the commit replaces the file at the path; until then the pages sit in a temporary file.
    if (!file_.commit()) return failWriting();
    qCInfo(lcPrint).noquote() << QStringLiteral("PDF を書きました: %1（%2 ページ）")
                                     .arg(file_.fileName())
                                     .arg(pages_.size());
    return true;
}

void PdfFileRenderer::discard() {
    // Drops the temporary file, leaving any file already at the path as it was.
    if (file_.isOpen()) file_.cancelWriting();
}

std::unique_ptr<PageRenderer> MakePdfFileRenderer(const QString& path) {
    auto writer = std::make_unique<PdfFileRenderer>(path);
    // When the report font cannot be embedded, the QPainter renderer writes the file instead.
    if (writer->embedsReportFont()) return writer;
    return std::make_unique<PainterPdfFileRenderer>(path);
}

}  // namespace tallimo
