#include "app/monthly/trendchart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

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
    auto* salesSet = new QBarSet(salesRow ? salesRow->caption : QStringLiteral("売上"));
    salesSet->append(sales);
    salesSet->setColor(QColor(110, 160, 210));
    bars->append(salesSet);
    chart->addSeries(bars);

    auto* line = new QLineSeries;
    line->setName(resultRow ? resultRow->caption : QStringLiteral("損益"));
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

void DrawTrendChart(const MonthlyTrend& trend, QPainter& painter, const QRectF& box) {
    // Laid out at a screen-like size and scaled into the box, so that its
    // texts keep their proportion to the page.
    QGraphicsScene scene;
    QChart* chart = NewTrendChart(trend);
    scene.addItem(chart);
    const QSizeF size(1000, 1000 * box.height() / std::max(1.0, box.width()));
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, box, scene.sceneRect());
}

}  // namespace tallimo
