// The trial-balance sheet on paper: the screen's labels at their places on
// the sheet, in millimetres, the vertical compressed by 0.9.

#include "reports.h"

#include "output/sheetpositions.h"

#include <algorithm>

namespace tallimo {

namespace {

constexpr double kVerticalScale = 0.9;
constexpr double kRuleOverhangMm = 1.0;

// The header lines of the sheet's page: those of the line reports up to the
// screen name and its blank block, nothing after.
void SheetHeader(Page& page, const QString& fileName) {
    double y = 0;
    const auto line = [&](const QString& text) {
        page.items.append(PageItem::Text(0, y, kReportPointSize, ExpandTabs(text)));
        y += kLineHeightMm;
    };
    line(QString(90, u' ') + QStringLiteral("1 ページ"));
    line(QStringLiteral("\t") + fileName);
    for (int i = 0; i < 3; ++i) line({});
    line(QStringLiteral("\t") + kTrialBalanceScreenName);
    for (int i = 0; i < 3; ++i) line({});
}

}  // namespace

double SheetOffsetMm(double printableWidthMm) {
    return std::min(printableWidthMm - 203.0, 0.0) + 15.0;
}

bool ComposeTrialBalance(const AccountBook& book, const TrialBalance& tb, const QString& fileName,
                         double printableWidthMm, PageSink& sink) {
    const double offset = SheetOffsetMm(printableWidthMm);
    Page page;
    SheetHeader(page, fileName);
    const auto text = [&](SheetRect place, const QString& content) {
        page.items.append(PageItem::Text(offset + place.leftMm, kVerticalScale * place.topMm,
                                         kSheetPointSize, content));
    };
    // An amount right-aligned in its column; one wider than the column
    // reaches further left, so that its last digit still ends the column.
    const auto amount = [&](SheetRect place, QStringView figure) {
        const QString aligned = RightAligned10(figure);
        place.leftMm -= (aligned.size() - 10) * CellWidthMm(kSheetPointSize);
        text(place, aligned);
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
        const PrintedSheetRow row = SheetSlotRow(slot);
        text(row.number, KamoNo(slot));
        text(row.name, chart.accounts[slot].KamoName);
        amount(row.opening, chart.accounts[slot].ZenKuri);
        amount(row.debit, tb.Karikata[slot]);
        amount(row.credit, tb.Kashikata[slot]);
        amount(row.balance, tb.Zan[slot]);
    }
    for (int g = 0; g < kGroupCount; ++g) {
        if (!chart.groups[g].Visible) continue;
        const PrintedSheetRow row = SheetGroupRow(g);
        text(row.name, chart.groups[g].Goukei);
        amount(row.opening, tb.ZenKuriG[g]);
        amount(row.debit, tb.KarikataG[g]);
        amount(row.credit, tb.KashikataG[g]);
        amount(row.balance, tb.ZanG[g]);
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
    return sink.addPage(page);
}

}  // namespace tallimo
