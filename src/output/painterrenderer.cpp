/*
 * Draws composed pages with a QPainter on a paged device. begin() sets the margins, A4 paper and,
 * for a landscape job, the orientation, then opens the painter. addPage() starts a new device page
 * after the first one and draws each item, and finish() or discard() ends the painter and gives
 * the device back its orientation. Text is placed by cell counts: either gathered as glyphs into
 * one run that flushGlyphs() draws in a single call, or drawn as strings; any other drawing
 * flushes that run first so the page keeps its drawing order.
 */
#include "painterrenderer.h"

#include "model/text.h"
#include "output/pdfwriter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>

#include <cmath>

namespace tallimo {

namespace {}  // namespace

bool PainterPageRenderer::begin() {
    // Clears what an earlier document left; a zero pointSize_ makes the first drawText() set the
    // font again on the new painter.
    error_.clear();
    pageStarted_ = false;
    pointSize_ = 0;
    baselineSize_ = 0;
    setUpLayout();
    if (!device_.setPageSize(QPageSize(QPageSize::A4))) {
        fail(QStringLiteral("用紙をA4に設定できません"));
        return false;
    }
    // Cleared first, so restoreDevice() acts only when this job itself turned the paper.
    restoreOrientation_.reset();
    if (landscape()) {
        // Remembered before switching, so restoreDevice() can give the device back what it had.
        restoreOrientation_ = device_.pageLayout().orientation();
        if (!device_.setPageOrientation(QPageLayout::Landscape)) {
            fail(QStringLiteral("用紙を横向きに設定できません"));
            // The painter never started, so only the orientation needs undoing.
            restoreDevice();
            return false;
        }
    }
    if (!painter_.begin(&device_)) {
        fail(QStringLiteral("印刷を始められません"));
        restoreDevice();
        return false;
    }
    // A pen of width 0 is Qt's cosmetic pen, one device pixel wide at any resolution, which is
    // what makes every rule one pixel wide.
    painter_.setPen(QPen(Qt::black, 0));
    return true;
}

// Measured from the device's current layout, so it reflects the orientation that begin() set.
double PainterPageRenderer::printableWidthMm() const {
    return device_.pageLayout().paintRect(QPageLayout::Millimeter).width();
}

bool PainterPageRenderer::addPage(const Page& page) {
    // Pages are accepted only between a successful begin() and finish().
    if (!painter_.isActive()) return false;
    // The first page is the one the painter opened on; each later page needs newPage().
    if (pageStarted_ && !device_.newPage()) {
        fail(QStringLiteral("次のページを始められません"));
        return false;
    }
    pageStarted_ = true;
    // Item coordinates are millimetres; logical dots per inch over 25.4 gives pixels per
    // millimetre, for example about 47.24 at 1200 dpi.
    const double xPx = device_.logicalDpiX() / 25.4, yPx = device_.logicalDpiY() / 25.4;
    for (const PageItem& item : page.items) {
        if (item.isText()) {
            drawText(item);
        } else if (item.isFigure()) {
            if (!drawFigure) continue;
            // The gathered glyphs go out first so the figure lands above them; save and restore
            // keep whatever the callback does to the painter from reaching later items.
            flushGlyphs();
            painter_.save();
            drawFigure(painter_, QRectF(QPointF(item.x * xPx, item.y * yPx),
                                        QPointF(item.x2 * xPx, item.y2 * yPx)));
            painter_.restore();
        } else {
            // A rule is drawn directly, so the glyphs gathered before it must be drawn first to
            // keep the order.
            flushGlyphs();
            painter_.drawLine(QPointF(item.x * xPx, item.y * yPx),
                              QPointF(item.x2 * xPx, item.y2 * yPx));
        }
    }
    // Glyphs still gathered belong to this page and must be drawn before newPage() or end().
    flushGlyphs();
    return true;
}

void PainterPageRenderer::drawText(const PageItem& item) {
    const double xPx = device_.logicalDpiX() / 25.4, yPx = device_.logicalDpiY() / 25.4;
    const double cellPx = CellWidthMm(item.pointSize) * xPx;
    // The font, its ascent, the raw font and the whole-line check are redone only when the size
    // changes, so a page in one size sets them once.
    if (item.pointSize != pointSize_) {
        // The gathered glyphs belong to the old raw font, so they are drawn before it is replaced.
        flushGlyphs();
        pointSize_ = item.pointSize;
        const QFont font = ReportFont(pointSize_);
        painter_.setFont(font);
        const QFontMetricsF metrics(font, &device_);
        ascentPx_ = metrics.ascent();
        // A font whose advances are the cells themselves (IPAGothic: a
        // half-width character half the size, a full-width one the size) may
        // draw a line in one piece; 0.1 % of a cell leaves less than a tenth
        // of a cell over the widest line.
        const auto exact = [&](QChar c, int cells) {
            return std::abs(metrics.horizontalAdvance(c) - cells * cellPx) < cellPx / 1000;
        };
        // Half-width samples must advance one cell and full-width ones two; if any one misses,
        // every text at this size is drawn stretch by stretch.
        wholeLines_ = exact(u'0', 1) && exact(u'-', 1) && exact(u'ｱ', 1) && exact(u'あ', 2) &&
                      exact(kIdeographicSpace, 2);
        rawFont_ = QRawFont::fromFont(QFont(font, &device_));
        // The glyph indexes are the same at every size.
        if (!glyphs_.hasFont()) glyphs_ = ReportGlyphs(rawFont_);
    }
    double ascent = ascentPx_;
    // A text whose baseline follows another size keeps its top at item.y but hangs that size's
    // ascent below it; that ascent is cached apart, keyed by baselineSize_.
    if (item.baselineOfSize > 0 && item.baselineOfSize != pointSize_) {
        if (item.baselineOfSize != baselineSize_) {
            baselineSize_ = item.baselineOfSize;
            baselineAscentPx_ = QFontMetricsF(ReportFont(baselineSize_), &device_).ascent();
        }
        ascent = baselineAscentPx_;
    }
    // item.y is the top of the text, so the baseline lies one ascent below it.
    const double baseline = item.y * yPx + ascent;
    const double left = item.x * xPx;
    const QStringView text(item.text);
    // A narrowFrom below 0, or at or past the end of the text, means the text has no narrowed
    // part.
    if (item.narrowFrom < 0 || item.narrowFrom >= text.size()) {
        drawCells(text, QPointF(left, baseline), cellPx);
        return;
    }
    const QStringView head = text.left(item.narrowFrom);
    drawCells(head, QPointF(left, baseline), cellPx);
    // Flushed before the transform changes, because the gathered positions are in the
    // untransformed space.
    flushGlyphs();
    // The end of the line, squeezed across only: its height and the
    // baseline stay those of the line.
    painter_.save();
    // The origin moves to where the head's cells end on the baseline, and only x is scaled: a
    // narrowScale of 0.8 fits a 10-cell tail into the width of 8 cells.
    painter_.translate(left + CellWidth(head) * cellPx, baseline);
    painter_.scale(item.narrowScale, 1);
    drawCells(text.mid(item.narrowFrom), QPointF(0, 0), cellPx);
    // Flushed while the scale is still set, so these glyphs are drawn squeezed.
    flushGlyphs();
    painter_.restore();
}

bool PainterPageRenderer::drawGlyphs(QStringView text, QPointF origin, double cellPx) {
    // Without a usable raw font, the caller falls back to drawing the text as a string.
    if (!rawFont_.isValid()) return false;
    // Marks where this call's glyphs start, so that on failure only they are dropped and earlier
    // texts' glyphs stay in the run.
    const qsizetype gathered = runGlyphs_.size();
    qsizetype cells = 0;
    for (const QChar c : text) {
        // A blank draws nothing; its cells are kept.
        if (const int blank = BlankCells(c)) {
            cells += blank;
            continue;
        }
        const ReportGlyphs::Glyph glyph = glyphs_(c);
        // Index 0 means no glyph: everything this call added is removed, and the false result
        // sends the caller to QPainter::drawText.
        if (glyph.index == 0) {
            runGlyphs_.resize(gathered);
            runPositions_.resize(gathered);
            return false;
        }
        runGlyphs_.append(glyph.index);
        // Each glyph is placed at its cell offset rather than at the font's advance.
        runPositions_.append(origin + QPointF(cells * cellPx, 0));
        cells += glyph.cells;
    }
    return true;
}

void PainterPageRenderer::flushGlyphs() {
    if (runGlyphs_.isEmpty()) return;
    QGlyphRun run;
    // Every glyph in the run shares rawFont_, which is why a font change flushes first; the
    // positions are absolute, hence the zero origin.
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(runGlyphs_);
    run.setPositions(runPositions_);
    painter_.drawGlyphRun(QPointF(0, 0), run);
    runGlyphs_.resize(0);
    runPositions_.resize(0);
}

void PainterPageRenderer::drawCells(QStringView text, QPointF origin, double cellPx) {
    qsizetype cells = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (const int blank = BlankCells(text[i])) {
            cells += blank;
            ++i;
            continue;
        }
        // Otherwise each stretch between blanks is placed by its cells.
        qsizetype j = wholeLines_ ? text.size() : i;
        while (j < text.size() && BlankCells(text[j]) == 0) ++j;
        // With wholeLines_ set, j starts at the end, so the run is the whole rest of the text,
        // blanks included. Otherwise the run stops at the next blank: "AB CD" draws "AB" at cell 0
        // and "CD" at cell 3.
        const QStringView run = text.mid(i, j - i);
        const QPointF at = origin + QPointF(cells * cellPx, 0);
        // A run drawn as a string needs the gathered glyphs drawn first so the page keeps its
        // order.
        if (!wholeLines_ || !drawGlyphs(run, at, cellPx)) {
            flushGlyphs();
            painter_.drawText(at, run.toString());
        }
        cells += CellWidth(run);
        i = j;
    }
}

bool PainterPageRenderer::finish() {
    if (!painter_.isActive()) return false;
    // The device gets its orientation back even when ending the painter fails.
    const bool ended = painter_.end();
    restoreDevice();
    if (!ended) {
        fail(QStringLiteral("印刷を終えられません"));
        return false;
    }
    return true;
}

void PainterPageRenderer::discard() {
    // abortDevice() runs while the painter is still active; the second check ends the painter only
    // if the abort left it active.
    if (painter_.isActive()) abortDevice();
    if (painter_.isActive()) painter_.end();
    restoreDevice();
}

void PainterPageRenderer::restoreDevice() {
    if (restoreOrientation_) device_.setPageOrientation(*restoreOrientation_);
    restoreOrientation_.reset();
}

PainterPdfFileRenderer::PainterPdfFileRenderer(const QString& path)
    : PdfTarget(path), PainterPageRenderer(writer) {
    writer.setCreator(QStringLiteral("Tallimo"));
    writer.setTitle(QFileInfo(path).completeBaseName());
    // 1200 dots per inch is the resolution at which the other PDF writer measures ascents, so
    // baselines agree between the two.
    writer.setResolution(1200);
}

void PainterPdfFileRenderer::setUpLayout() {
    writer.setPageMargins(
        QMarginsF(kPdfSideMarginMm, kPdfTopMarginMm, kPdfSideMarginMm, kPdfTopMarginMm),
        QPageLayout::Millimeter);
}

bool PainterPdfFileRenderer::begin() {
    // A title set on the renderer replaces the file's base name set in the constructor.
    if (!title().isEmpty()) writer.setTitle(title());
    // The pages go to a temporary file; the path is replaced only by commit() in finish().
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("%1 に書き込めません（%2）").arg(file.fileName(), file.errorString()));
        return false;
    }
    return PainterPageRenderer::begin();
}

bool PainterPdfFileRenderer::finish() {
    // The painter must end successfully before the commit, so a half-drawn document never replaces
    // the file.
    if (!PainterPageRenderer::finish()) return false;
    if (!file.commit()) {
        fail(QStringLiteral("%1 に書き込めません（%2）").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

void PainterPdfFileRenderer::discard() {
    PainterPageRenderer::discard();
    // Drops the temporary file and leaves any file already at the path untouched.
    file.cancelWriting();
}

}  // namespace tallimo
