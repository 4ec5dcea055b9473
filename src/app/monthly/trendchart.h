// The chart of the monthly trend: each month's sales as bars and its result
// (the profit line of the book's type) as a line, on the screen and on paper.
#pragma once

#include "accounts/monthlytrend.h"

#include <QRectF>

class QChart;
class QPainter;

namespace tallimo {

// A new chart of the trend's sales group row and result row; the caller owns
// it. A hidden row gives an empty series.
QChart* NewTrendChart(const MonthlyTrend& trend);

// The size of the chart's texts on paper: its axis labels and legend.
inline constexpr double kPaperChartPoints = 8.0;

// Sets a chart up for paper, where one point of the page is `scenePerPoint`
// of the chart's own units: its plot as wide as the box, the legend above it
// and every text kPaperChartPoints.
void SetUpForPaper(QChart& chart, double scenePerPoint);

// Draws the chart into `box` of a painter (a page of a print job), set up
// for paper.
void DrawTrendChart(const MonthlyTrend& trend, QPainter& painter, const QRectF& box);

}  // namespace tallimo
