// The printed monthly trend.
#include "output/reports.h"

#include "model/text.h"

#include <algorithm>

namespace tallimo {

namespace {

constexpr double kTrendPointSize = kSheetPointSize;
// The table starts one tab in, as the line reports' lines do.
constexpr int kIndentCells = kTabCells;
// Wide enough for an account number and ten full-width characters.
constexpr int kCaptionCells = 24;

QString PaddedToCells(const QString& text, int cells) {
    QString padded = text;
    const qsizetype used = CellWidth(text);
    if (used < cells) padded += QString(cells - used, u' ');
    return padded;
}

// Right-aligned in ten cells and followed by a blank; the headings hold
// full-width characters, two cells each. A wider text is kept whole.
QString Figure(const QString& text) {
    const qsizetype cells = CellWidth(text);
    QString field = cells < 10 ? QString(10 - cells, u' ') : QString();
    return field + text + u' ';
}

class TrendPages {
public:
    TrendPages(PageSink& sink, const QString& fileName, QString period)
        : sink_(sink), fileName_(fileName), period_(std::move(period)) {}

    void line(const QString& text) {
        page_.items.append(PageItem::Text(0, y_, kTrendPointSize, text));
        y_ += kLineHeightMm;
    }
    void figure(int lines) {
        const double left = kIndentCells * CellWidthMm(kTrendPointSize);
        const double right = left + tableCells_ * CellWidthMm(kTrendPointSize);
        page_.items.append(PageItem::Figure(left, y_, right, y_ + (lines - 1) * kLineHeightMm));
        y_ += lines * kLineHeightMm;
    }
    void setTableCells(int cells) { tableCells_ = cells; }
    QString rule() const { return Indented(QString(tableCells_, u'-')); }
    static QString Indented(const QString& text) { return QString(kIndentCells, u' ') + text; }

    // The header of the line reports, at the width of the table.
    void header(const QString& heading) {
        const QString number = QString::number(pageNo_) + QStringLiteral(" ページ");
        line(QString(std::max(0, kIndentCells + tableCells_ - int(CellWidth(number))), u' ') +
             number);
        line(Indented(fileName_));
        for (int i = 0; i < 3; ++i) line({});
        line(Indented(kMonthlyTrendScreenName));
        line({});
        line(Indented(period_));
        line({});
        if (pageNo_ == 1 && chart_) figure(kTrendChartLines);
        line(Indented(heading));
        line(rule());
    }
    bool endPage() {
        line(rule());
        const bool ok = sink_.addPage(page_);
        page_.items.clear();
        y_ = 0;
        ++pageNo_;
        return ok;
    }
    bool firstPage() const { return pageNo_ == 1; }
    void setChart(bool chart) { chart_ = chart; }

private:
    PageSink& sink_;
    const QString& fileName_;
    QString period_;
    Page page_;
    double y_ = 0;
    int pageNo_ = 1;
    int tableCells_ = 0;
    bool chart_ = false;
};

}  // namespace

Composition ComposeMonthlyTrend(const MonthlyTrend& trend, const QString& fileName,
                                PrintPeriod period, PageSink& sink, bool chart) {
    const qsizetype monthCount = trend.months.size();
    if (monthCount == 0) return Composed::Done;
    TrendPages pages(sink, fileName, PeriodLine(period));
    pages.setChart(chart);
    for (qsizetype first = 0; first < monthCount; first += kTrendMonthsPerPage) {
        const qsizetype last = std::min(monthCount, first + kTrendMonthsPerPage);
        const bool opening = first == 0, total = last == monthCount;
        QString heading = PaddedToCells(QStringLiteral("勘定科目"), kCaptionCells);
        if (opening) heading += Figure(QStringLiteral("前期繰越"));
        for (qsizetype m = first; m < last; ++m) heading += Figure(MonthText(trend.months[m]));
        if (total) heading += Figure(QStringLiteral("合計"));
        pages.setTableCells(int(CellWidth(TrimTrailingBlanksView(heading))));

        qsizetype row = 0;
        do {
            pages.header(heading);
            const int rows = pages.firstPage() && chart ? kTrendRowsPerPage - kTrendChartLines
                                                        : kTrendRowsPerPage;
            for (int i = 0; i < rows && row < trend.rows.size(); ++i, ++row) {
                const MonthlyTrendRow& r = trend.rows[row];
                // A longer name (from a file written elsewhere) would push
                // its figures out from under their headings.
                QString text =
                    PaddedToCells(LeftCells(trend.label(row), kCaptionCells - 2), kCaptionCells);
                if (opening) text += Figure(r.opening);
                for (qsizetype m = first; m < last; ++m) text += Figure(r.months[m]);
                if (total) text += Figure(r.total);
                pages.line(TrendPages::Indented(text));
            }
            if (!pages.endPage()) return Composed::Stopped;
        } while (row < trend.rows.size());
    }
    return Composed::Done;
}

}  // namespace tallimo
