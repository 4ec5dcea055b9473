// The chart of the monthly trend: each month's sales as bars and its result
// (the profit line of the book's type) as a line, on the screen and on paper.
#pragma once

#include "ledger/monthlytrend.h"

#include <QRectF>

class QChart;
class QPainter;

namespace tallimo {

// A new chart of the trend's sales group row and result row; the caller owns
// it. A hidden row gives an empty series.
QChart* NewTrendChart(const MonthlyTrend& trend);

// Draws the chart into `box` of a painter (a page of a print job).
void DrawTrendChart(const MonthlyTrend& trend, QPainter& painter, const QRectF& box);

}  // namespace tallimo
