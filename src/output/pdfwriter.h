// Composed pages written straight into a PDF file.
#pragma once

#include "output/pages.h"
#include "output/reportfont.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace tallimo {

// The PDF margins: a printer's usual ones, so that a file printed later
// loses nothing.
inline constexpr double kPdfSideMarginMm = kLeastMarginMm;
inline constexpr double kPdfTopMarginMm = 8.0;

// A PDF file, written whole or not at all: the pages go to a temporary file
// that replaces `path` only when the document is finished.
//
// The pages are written as the program composes them, not drawn through a
// painter: each text is one string of glyph indexes on its baseline, its
// blanks kept as gaps, and the report font (TrueType) is embedded with only
// the glyphs drawn. A page of the journal thus costs a few kilobytes of
// drawing commands instead of a command per character. Each page goes to the
// file when it is done, so that memory stays flat however long the report.
// It draws what PainterPageRenderer draws on a PDF device: the same font,
// sizes, cells and baselines, the narrowed end of a line squeezed across,
// rules as thin as the device draws; a figure box stays blank. A character
// the report font has no glyph for is drawn as its outline from the font Qt
// would draw it in.
class PdfFileRenderer : public PageRenderer {
public:
    explicit PdfFileRenderer(const QString& path);
    ~PdfFileRenderer() override;

    // Whether the report font can be embedded by this writer: it has
    // TrueType outlines (IPAGothic has). Otherwise begin() fails, and a
    // PainterPdfFileRenderer writes the file instead.
    bool embedsReportFont() const { return font_ != nullptr; }

    bool begin() override;
    bool addPage(const Page& page) override;
    bool finish() override;
    void discard() override;
    double printableWidthMm() const override;
    QString errorString() const override { return error_; }

private:
    struct Font;
    bool fail(QString message);
    bool failWriting();
    // Appends a text (or the narrowed end of one, squeezed to `scale` of its
    // width) that starts `left` points from the page's left edge with its
    // baseline `baseline` points above the bottom edge.
    void appendText(QStringView text, double left, double baseline, double scale);
    // Appends the outline of a character the report font has no glyph for,
    // on its cells at `left`, as the painter draws it from another font.
    void appendOutline(QChar unit, double left, double baseline, double scale);
    // Writes object `number`, noting where it starts; a stream's data is
    // compressed.
    bool writeObject(int number, const QByteArray& body);
    bool writeStream(int number, const QByteArray& dictionary, QByteArrayView data);
    bool write(QByteArrayView bytes);
    bool writeFont();

    QSaveFile file_;
    QString baseName_;
    QString error_;
    std::unique_ptr<Font> font_;
    qint64 written_ = 0;
    // The file offset of each object, by number (0 is the free list's head).
    std::vector<qint64> offsets_;
    std::vector<int> pages_;  // page objects in order
    // The page's drawing commands: its text, the outlines of characters
    // the font lacks, then its rules.
    std::string text_;
    std::string shapes_;
    std::string rules_;
    double textSize_ = 0;  // the font size set in text_
    double textScale_ = 1;
};

// The PDF file of a report: PdfFileRenderer when the report font can be
// embedded as it is, a PainterPdfFileRenderer otherwise.
std::unique_ptr<PageRenderer> MakePdfFileRenderer(const QString& path);

}  // namespace tallimo
