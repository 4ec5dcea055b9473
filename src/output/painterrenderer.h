// Drawing composed pages with QPainter on a paged device: a PDF file here, the
// system printer (QPrinter is a QPagedPaintDevice too) in the desktop program.
#pragma once

#include "output/pages.h"
#include "output/reportfont.h"

#include <QGlyphRun>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <optional>

namespace tallimo {

// Draws on A4 paper of whatever orientation the device has. A text starts at
// its cell count times the cell width: in one piece when the font's advances
// are the cells (checked on the device), otherwise stretch by stretch between
// blanks, so that the columns stay under each other whatever the font. In
// one piece, the characters are drawn as glyphs placed on their cells, each
// glyph looked up once per document: a fixed-pitch line needs no shaping.
// The glyphs of consecutive texts go out together as one run (a page of the
// journal is one), as what a device spends per run is spent once. The
// narrowed end of a text (PageItem::narrowFrom) is squeezed across only,
// on the same baseline. A rule is one device pixel wide.
//
// A printer needs nothing more than abortDevice():
//   class PrinterRenderer : public PainterPageRenderer {
//   public:
//       explicit PrinterRenderer(QPrinter& p) : PainterPageRenderer(p), printer_(p) {}
//   protected:
//       void abortDevice() override { printer_.abort(); }
//       QPrinter& printer_;
//   };
class PainterPageRenderer : public PageRenderer {
public:
    explicit PainterPageRenderer(QPagedPaintDevice& device) : device_(device) {}

    bool begin() override;
    bool addPage(const Page& page) override;
    bool finish() override;
    void discard() override;
    double printableWidthMm() const override;
    QString errorString() const override { return error_; }

    // Draws a picture into a page's figure box (device pixels); without it
    // the box stays blank.
    std::function<void(QPainter& painter, const QRectF& box)> drawFigure;

protected:
    // The device's margins are set before the paper (a printer keeps its
    // own); the PDF file chooses some.
    virtual void setUpLayout() {}
    // Called by discard() while the painter is still active: a printer drops
    // the job here instead of sending what was drawn.
    virtual void abortDevice() {}
    void fail(QString message) { error_ = std::move(message); }
    // Gives the device back the orientation it had before a landscape job.
    void restoreDevice();

private:
    void drawText(const PageItem& item);
    // Draws `text` from `origin` (its baseline's left end) cell by cell.
    void drawCells(QStringView text, QPointF origin, double cellPx);
    // The same in one piece, as glyphs added to the run drawn by
    // flushGlyphs(); false, adding none, when a character has no glyph in
    // the font (drawing the text lets Qt find it in another).
    bool drawGlyphs(QStringView text, QPointF origin, double cellPx);
    // Draws the glyphs gathered so far; before anything else is drawn, the
    // painter's transform or font changes, and at the end of a page.
    void flushGlyphs();

    QPagedPaintDevice& device_;
    QPainter painter_;
    bool pageStarted_ = false;
    double pointSize_ = 0;
    double ascentPx_ = 0;
    double baselineSize_ = 0;  // the size whose ascent baselineAscentPx_ is
    double baselineAscentPx_ = 0;
    bool wholeLines_ = false;
    QRawFont rawFont_;  // the report font at pointSize_ on the device
    ReportGlyphs glyphs_;
    // The run being gathered: glyphs and their places on the device.
    QList<quint32> runGlyphs_;
    QList<QPointF> runPositions_;
    QString error_;
    // The device's orientation while a landscape job runs.
    std::optional<QPageLayout::Orientation> restoreOrientation_;
};

namespace detail {
// The file and the writer, built before the renderer that draws on them.
struct PdfTarget {
    explicit PdfTarget(const QString& path) : file(path), writer(&file) {}
    QSaveFile file;
    QPdfWriter writer;
};
}  // namespace detail

// A PDF file drawn with QPainter, written whole or not at all: the pages go
// to a temporary file that replaces `path` only when the document is
// finished. A report with a figure needs it; PdfFileRenderer writes the rest.
class PainterPdfFileRenderer : private detail::PdfTarget, public PainterPageRenderer {
public:
    explicit PainterPdfFileRenderer(const QString& path);

    bool begin() override;
    bool finish() override;
    void discard() override;

protected:
    void setUpLayout() override;
};

}  // namespace tallimo
