// The trial-balance sheet on paper: the screen's labels at their places on
// the sheet, in millimetres, the vertical compressed by 0.9.

#include "reports.h"

#include "model/text.h"
#include "output/sheetpositions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tallimo {

namespace {

constexpr double kVerticalScale = 0.9;
constexpr double kRuleOverhangMm = 1.0;
// A figure wider than its ten cells is set smaller, never below this.
constexpr double kLeastFigurePointSize = 6.0;
constexpr double kEpsilonMm = 1e-6;

// A figure of the sheet as it is drawn: its text from `left`, and where its
// digits begin and end.
struct DrawnFigure {
    QString text;
    double pointSize = kSheetPointSize;
    double left = 0;        // where the text item starts
    double digitsLeft = 0;  // where its first character is drawn
    double right = 0;       // where its last character ends
    double space = 0;       // one cell of its size
    bool outOfPlace = false;
};

// The four figures of a row (opening, debit, credit, balance), each ending
// where ten cells of the sheet's font from its column's left edge end, as
// the screen shows them. A figure of ten characters or fewer is drawn so. A
// wider one is never cut: it is set smaller, just enough to keep one space
// of its own size after the end of the column to its left, and never below
// kLeastFigurePointSize. One wider still reaches into that column; the
// figures on its left then move left to keep one space from it and, when the
// row's caption leaves them no room, they and the figures after them move
// right instead. Neighbours are therefore never run together.
std::array<DrawnFigure, 4> PlaceRowFigures(const std::array<QStringView, 4>& figures,
                                           const std::array<SheetRect, 4>& columns,
                                           double captionEndMm) {
    const double cell = CellWidthMm(kSheetPointSize);
    // From the end of one column's ten cells to the next one's.
    const double pitch = columns[1].leftMm - columns[0].leftMm;
    std::array<DrawnFigure, 4> drawn;
    for (int i = 0; i < 4; ++i) {
        DrawnFigure& f = drawn[i];
        const qsizetype cells = CellWidth(figures[i]);
        const double end = columns[i].leftMm + 10 * cell;
        if (cells <= 10) {
            f.text = RightAligned10(figures[i]);
            f.space = cell;
        } else {
            // cells * size / 2 + size / 2 points fit between the two ends.
            const double fitting = 2 * (pitch / kPointMm) / double(cells + 1);
            f.pointSize = std::clamp(fitting, kLeastFigurePointSize, kSheetPointSize);
            f.text = figures[i].toString();
            f.space = CellWidthMm(f.pointSize);
        }
        f.right = end;
        f.digitsLeft = end - double(cells) * f.space;
        f.outOfPlace = cells > 10 && f.digitsLeft - f.space < end - pitch - kEpsilonMm;
    }
    const auto shift = [](DrawnFigure& f, double by) {
        f.right += by;
        f.digitsLeft += by;
        f.outOfPlace = true;
    };
    // Empty places hold nothing to keep apart from.
    std::array<int, 4> shown{};
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (!figures[i].isEmpty()) shown[count++] = i;
    for (int k = count - 2; k >= 0; --k) {
        DrawnFigure& f = drawn[shown[k]];
        const DrawnFigure& next = drawn[shown[k + 1]];
        const double limit = next.digitsLeft - next.space;
        if (next.outOfPlace && f.right > limit) shift(f, limit - f.right);
    }
    bool pushed = false;
    for (int k = 0; k < count; ++k) {
        DrawnFigure& f = drawn[shown[k]];
        const double least =
            k == 0 ? captionEndMm + f.space : drawn[shown[k - 1]].right + drawn[shown[k - 1]].space;
        if ((k == 0 ? f.outOfPlace : pushed) && f.digitsLeft < least - kEpsilonMm) {
            shift(f, least - f.digitsLeft);
            pushed = true;
        }
    }
    for (DrawnFigure& f : drawn)
        f.left = f.right - double(CellWidth(f.text)) * CellWidthMm(f.pointSize);
    return drawn;
}

// A row's caption as drawn within `roomMm` from its left edge: whole at the
// sheet's size when it fits, else set smaller (never below
// kLeastFigurePointSize), and cut to the room where even that is too wide.
// A name read from a file written elsewhere may be any length.
struct DrawnCaption {
    QString text;
    double pointSize = kSheetPointSize;
};
DrawnCaption FitCaption(const QString& caption, double roomMm) {
    const qsizetype cells = CellWidth(caption);
    if (double(cells) * CellWidthMm(kSheetPointSize) <= roomMm + kEpsilonMm) return {caption};
    const double fitting = 2 * (roomMm / kPointMm) / double(cells);
    if (fitting >= kLeastFigurePointSize) return {caption, fitting};
    return {LeftCells(caption, roomMm / CellWidthMm(kLeastFigurePointSize)), kLeastFigurePointSize};
}

// The header lines of the sheet's page: those of the line reports up to the
// screen name and its blank block, nothing after.
void SheetHeader(Page& page, const QString& fileName, QStringView cutOff) {
    double y = 0;
    const auto line = [&](const QString& text) {
        page.items.append(PageItem::Text(0, y, kReportPointSize, ExpandTabs(text)));
        y += kLineHeightMm;
    };
    line(QString(90, u' ') + QStringLiteral("1 ページ"));
    line(QStringLiteral("\t") + fileName);
    for (int i = 0; i < 3; ++i) line({});
    line(QStringLiteral("\t") + kTrialBalanceScreenName);
    // Right under the title: the line below it is where the sheet's first
    // heading begins.
    line(QStringLiteral("\t") + CutOffPeriodLine(cutOff));
    for (int i = 0; i < 2; ++i) line({});
}

}  // namespace

double SheetOffsetMm(double printableWidthMm) {
    return std::min(printableWidthMm - 203.0, 0.0) + 15.0;
}

Composition ComposeTrialBalance(const AccountBook& book, const TrialBalance& tb,
                                const QString& fileName, QStringView cutOff,
                                double printableWidthMm, PageSink& sink) {
    const double offset = SheetOffsetMm(printableWidthMm);
    Page page;
    SheetHeader(page, fileName, cutOff);
    const auto text = [&](SheetRect place, const QString& content) {
        page.items.append(PageItem::Text(offset + place.leftMm, kVerticalScale * place.topMm,
                                         kSheetPointSize, content));
    };
    // A row's caption (account name or group caption) and its four figures.
    // The caption keeps within its place and a space before the first
    // figure; a figure too wide for its own column moves right of it.
    const auto row = [&](const PrintedSheetRow& places, const QString& caption,
                         const std::array<QStringView, 4>& figures) {
        const double captionEnd =
            std::min(places.name.rightMm(), places.name.leftMm + double(CellWidth(caption)) *
                                                                     CellWidthMm(kSheetPointSize));
        const std::array<DrawnFigure, 4> drawn = PlaceRowFigures(
            figures, {places.opening, places.debit, places.credit, places.balance}, captionEnd);
        double captionRight = places.name.rightMm();
        for (int i = 0; i < 4; ++i) {
            if (figures[i].isEmpty()) continue;
            captionRight = std::min(captionRight, drawn[i].digitsLeft - drawn[i].space);
            break;
        }
        const DrawnCaption fitted = FitCaption(caption, captionRight - places.name.leftMm);
        PageItem name =
            PageItem::Text(offset + places.name.leftMm, kVerticalScale * places.name.topMm,
                           fitted.pointSize, fitted.text);
        if (fitted.pointSize != kSheetPointSize) name.baselineOfSize = kSheetPointSize;
        page.items.append(std::move(name));
        for (int i = 0; i < 4; ++i) {
            PageItem figure =
                PageItem::Text(offset + drawn[i].left, kVerticalScale * places.opening.topMm,
                               drawn[i].pointSize, drawn[i].text);
            // A smaller figure stands on the row's line.
            if (drawn[i].pointSize != kSheetPointSize) figure.baselineOfSize = kSheetPointSize;
            page.items.append(std::move(figure));
        }
    };
    // A rule along the top of a row, from its first label to 1 mm past its
    // balance.
    const auto rule = [&](SheetRect first, SheetRect balance) {
        page.items.append(PageItem::Rule(offset + first.leftMm, kVerticalScale * first.topMm,
                                         offset + balance.rightMm() + kRuleOverhangMm,
                                         kVerticalScale * balance.topMm));
    };

    const ChartOfAccounts& chart = book.chart;
    for (int q = 0; q < kSheetHeadingCount; ++q)
        text(SheetHeadingRect(q), SheetHeadingText(book, q));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot == kUnusedSlot || !chart.accounts[slot].Visible) continue;
        const PrintedSheetRow places = SheetSlotRow(slot);
        text(places.number, KamoNo(slot));
        row(places, chart.accounts[slot].KamoName,
            {chart.accounts[slot].ZenKuri, tb.Karikata[slot], tb.Kashikata[slot], tb.Zan[slot]});
    }
    for (int g = 0; g < kGroupCount; ++g) {
        if (!chart.groups[g].Visible) continue;
        row(SheetGroupRow(g), chart.groups[g].Goukei,
            {tb.ZenKuriG[g], tb.KarikataG[g], tb.KashikataG[g], tb.ZanG[g]});
    }
    for (int g = 0; g < kGroupCount; ++g) {
        if (g == 11 || !chart.groups[g].Visible) continue;
        const PrintedSheetRow row = SheetGroupRow(g);
        rule(row.name, row.balance);
    }
    // The top of the first row of each of the four blocks, shown or not.
    for (const int slot : {0, 20, 40, 60}) {
        const PrintedSheetRow row = SheetSlotRow(slot);
        rule(row.number, row.balance);
    }
    return Ended(sink.addPage(page));
}

}  // namespace tallimo
