#include "app/monthly/trendchart.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tallimo {

namespace {

// A chart's scale needs no more than a double's precision; the figures
// themselves stay exact in the table.
QList<double> Values(const MonthlyTrendRow* row) {
    QList<double> values;
    if (!row) return values;
    for (const QString& month : row->months) values.append(FixedAmount::parse(month).toDouble());
    return values;
}

// A row's name in the legend: as the table shows it, without the sheet's mark.
QString LegendName(const MonthlyTrend& trend, const MonthlyTrendRow* row, const QString& none) {
    if (!row) return none;
    return WithoutSheetMark(trend.label(row - trend.rows.constData())).toString();
}

}  // namespace

QChart* NewTrendChart(const MonthlyTrend& trend) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setMargins(QMargins(4, 4, 4, 4));

    const MonthlyTrendRow* salesRow = trend.groupRow(kSalesGroup);
    const MonthlyTrendRow* resultRow = trend.groupRow(kResultGroup);
    const QList<double> sales = Values(salesRow), result = Values(resultRow);

    auto* bars = new QBarSeries;
    auto* salesSet = new QBarSet(LegendName(trend, salesRow, QStringLiteral("売上")));
    salesSet->append(sales);
    salesSet->setColor(QColor(110, 160, 210));
    bars->append(salesSet);
    // As wide as a bar among six months: a single month is no wall of colour.
    bars->setBarWidth(0.5 * std::min<double>(1.0, double(trend.months.size()) / 6.0));
    chart->addSeries(bars);

    auto* line = new QLineSeries;
    line->setName(LegendName(trend, resultRow, QStringLiteral("損益")));
    for (qsizetype i = 0; i < result.size(); ++i) line->append(double(i), result[i]);
    line->setPen(QPen(QColor(200, 60, 40), 2));
    line->setPointsVisible(true);
    chart->addSeries(line);

    QStringList months;
    for (const QDate& month : trend.months) months.append(MonthText(month));
    auto* axisX = new QBarCategoryAxis;
    axisX->append(months);
    // A year's months side by side leave too little room for "yyyy/mm"
    // written across.
    if (months.size() > 6) axisX->setLabelsAngle(-60);
    axisX->setTruncateLabels(false);
    chart->addAxis(axisX, Qt::AlignBottom);
    bars->attachAxis(axisX);
    line->attachAxis(axisX);

    double low = 0, high = 0;
    for (const QList<double>* values : {&sales, &result})
        for (double v : *values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (high == low) high = low + 1;
    auto* axisY = new QValueAxis;
    axisY->setRange(low, high);
    axisY->applyNiceNumbers();
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    bars->attachAxis(axisY);
    line->attachAxis(axisY);
    return chart;
}

void SetUpForPaper(QChart& chart, double scenePerPoint) {
    // The plot takes the box's whole width, the legend above it.
    chart.setMargins(QMargins(0, 0, 0, 0));
    chart.setBackgroundRoundness(0);
    chart.legend()->setAlignment(Qt::AlignTop);
    QFont font = chart.legend()->font();
    font.setPixelSize(std::max(1, int(std::ceil(kPaperChartPoints * scenePerPoint))));
    chart.legend()->setFont(font);
    for (QAbstractAxis* axis : chart.axes()) axis->setLabelsFont(font);
}

void DrawTrendChart(const MonthlyTrend& trend, QPainter& painter, const QRectF& box) {
    // Laid out at a screen-like size and scaled into the box, so that its
    // texts keep their proportion to the page.
    QGraphicsScene scene;
    QChart* chart = NewTrendChart(trend);
    scene.addItem(chart);
    const QSizeF size(1000, 1000 * box.height() / std::max(1.0, box.width()));
    SetUpForPaper(*chart, size.width() / std::max(1.0, box.width()) *
                              double(painter.device() ? painter.device()->logicalDpiX() : 72) /
                              72.0);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, box, scene.sceneRect());
}

}  // namespace tallimo
