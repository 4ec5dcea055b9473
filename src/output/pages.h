// Printed reports as pages of drawn items, and the interface of the devices
// that draw them (the system printer, a PDF file, plain text).
//
// Every report is composed page by page into a PageSink: a page is handed
// over as soon as it is full and then forgotten, so that a journal of any
// length never holds more than one page.
#pragma once

#include "model/result.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <utility>

namespace tallimo {

// The paper and the fixed-pitch font all reports share. Positions are
// millimetres from the top-left corner of the printable area.
inline constexpr double kA4WidthMm = 210.0;
inline constexpr double kA4HeightMm = 297.0;
inline constexpr double kPointMm = 25.4 / 72.0;
inline constexpr double kReportPointSize = 9.0;  // journal, ledgers, tax sheet
inline constexpr double kSheetPointSize = 8.0;   // the trial-balance sheet
// One cell of the fixed-pitch font is half the font size wide; a full-width
// character takes two cells.
inline constexpr double CellWidthMm(double pointSize) {
    return pointSize * kPointMm / 2.0;
}
// The line reports' line height: the header (11 lines), 60 body lines and the
// closing rule take 252 mm, so a page fits A4 inside any printer's margins
// with some air between the lines of 9-point text.
inline constexpr double kLineHeightMm = 3.5;
// Tab stops lie every 8 cells from the left edge.
inline constexpr int kTabCells = 8;
// The least margin a printer keeps at each edge of the paper: nothing is
// drawn closer to the edge, whatever margins the device reports.
inline constexpr double kLeastMarginMm = 5.0;
// The width a line of the line reports may take from the left edge of the
// printable area: the printable width, but never closer than kLeastMarginMm
// to the right edge of A4.
inline constexpr double LineWidthMm(double printableWidthMm) {
    return printableWidthMm < kA4WidthMm - 2 * kLeastMarginMm ? printableWidthMm
                                                              : kA4WidthMm - 2 * kLeastMarginMm;
}

struct PageItem {
    // Figure: a box kept free for a picture the device draws itself (a chart
    // on the desktop); a device without one leaves it blank.
    enum class Kind { Text, Rule, Figure };
    Kind kind = Kind::Text;
    // Text: top-left corner of the text. Rule: the left point. Figure: the
    // box's top-left corner.
    double x = 0, y = 0;
    // Rule: the right point. Figure: the bottom-right corner.
    double x2 = 0, y2 = 0;
    double pointSize = kReportPointSize;
    // Text: what is drawn from (x, y), one cell per half-width character and
    // two per full-width one; it holds no tab and no line break.
    QString text;
    // Text: from this character on, the cells are narrowed to `narrowScale`
    // of their width (the end of a line that would pass the printable area's
    // edge otherwise); -1 when every cell keeps its width. Plain text output
    // ignores it.
    qsizetype narrowFrom = -1;
    double narrowScale = 1;
    // Text: when set, the text stands on the baseline that a text of this
    // size drawn at (x, y) would have (a figure set smaller than its row).
    double baselineOfSize = 0;

    static PageItem Text(double x, double y, double pointSize, QString text) {
        return {Kind::Text, x, y, 0, 0, pointSize, std::move(text)};
    }
    static PageItem Rule(double x1, double y1, double x2, double y2) {
        return {Kind::Rule, x1, y1, x2, y2, 0, {}};
    }
    static PageItem Figure(double left, double top, double right, double bottom) {
        return {Kind::Figure, left, top, right, bottom, 0, {}};
    }
    // Text: its drawn width.
    double widthMm() const;
    bool isText() const { return kind == Kind::Text; }
    bool isFigure() const { return kind == Kind::Figure; }
};

struct Page {
    QList<PageItem> items;  // in drawing order; the line reports' lines top to bottom
};

// Receives the pages of a report one at a time.
class PageSink {
public:
    virtual ~PageSink() = default;
    // Draws (or keeps) one finished page. false stops the job: the device
    // failed, or the user cancelled; nothing more is composed.
    virtual bool addPage(const Page& page) = 0;
};

// A device for one print job: begin, the pages, then finish or discard.
class PageRenderer : public PageSink {
public:
    // Sets up A4 paper in millimetres; false when the device refuses.
    virtual bool begin() = 0;
    // Ends the document and hands it over (prints it, writes the file).
    virtual bool finish() = 0;
    // Drops a job that stopped: nothing of it is left behind.
    virtual void discard() = 0;
    // The width of the printable area once begin() succeeded (the
    // trial-balance sheet is placed by it).
    virtual double printableWidthMm() const = 0;
    // What went wrong, in Japanese, when a step returned false; may be empty
    // when the device gives no reason.
    virtual QString errorString() const { return {}; }
    // A report drawn across the paper (the monthly trend) asks for it before
    // begin(); the device's own orientation is given back after the job.
    void setLandscape(bool on) { landscape_ = on; }
    bool landscape() const { return landscape_; }
    // The document's title where the device keeps one (a PDF file's), set
    // before begin(); when empty, the file's name without its extension.
    void setTitle(QString title) { title_ = std::move(title); }
    const QString& title() const { return title_; }

private:
    bool landscape_ = false;
    QString title_;
};

// What is said instead of a report that has no page to print: a journal
// period without postings, the every-account ledger of a book without any.
// Nothing is then sent to the device.
inline const QString kNothingToPrint = QStringLiteral("印刷する仕訳がありません");

// How composing a report ended: every page handed to the sink, or the sink
// stopped it (a printer that failed, a cancel). A sum that leaves the amount
// range is a Failure instead, said to the user as the figures say it.
enum class Composed { Done, Stopped };
using Composition = Result<Composed>;

// How a composition whose last step returned `ended` ended.
inline Composition Ended(bool ended) {
    return ended ? Composed::Done : Composed::Stopped;
}
// Whether every page was handed over.
inline bool Done(const Composition& composition) {
    return composition.ok() && *composition == Composed::Done;
}

// Whether `compose` hands over at least one page. It is stopped at the first
// one, so asking costs no more than a page.
Result<bool> ComposesAnyPage(const std::function<Composition(PageSink&)>& compose);

// One job on `renderer`: begin(), `compose` (which hands the pages to the
// sink it is given), finish(). When any step fails, or `compose` does not
// end Done, the job is discarded: Stopped, or the composition's failure.
Composition RunPrintJob(PageRenderer& renderer,
                        const std::function<Composition(PageRenderer&)>& compose);

// Expands each tab with half-width spaces to the next multiple of kTabCells
// cells, counting a full-width character as two cells and a half-width kana
// as one.
QString ExpandTabs(QStringView text);

}  // namespace tallimo
