// The monthly-trend screen: the chart of each month's sales and result above
// a grid of every row by month, whose account column stays in place while the
// months scroll.
#pragma once

#include "accounts/monthlytrend.h"

#include <QTableView>
#include <QWidget>

class QChartView;

namespace tallimo {

class TrendModel;

// The grid: a table whose first column is drawn again by a second view over
// the same model, laid over its left edge, so that the accounts stay while
// the months scroll under it.
class FrozenColumnGrid : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnGrid(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
    QTableView* frozenColumn() const { return frozen_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void placeFrozenColumn();
    void fitColumns();

    QTableView* frozen_;
};

class MonthlyScreen : public QWidget {
    Q_OBJECT
public:
    explicit MonthlyScreen(QWidget* parent = nullptr);

    void setTrend(MonthlyTrend trend);
    const MonthlyTrend& trend() const;

    FrozenColumnGrid* grid() const { return grid_; }
    QChartView* chartView() const { return chartView_; }
    TrendModel* model() const { return model_; }

private:
    TrendModel* model_;
    QChartView* chartView_;
    FrozenColumnGrid* grid_;
};

}  // namespace tallimo
