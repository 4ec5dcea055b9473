// The monthly trend as a table for the grid: the account column, 前期繰越,
// one column per month and 合計.
#pragma once

#include "accounts/monthlytrend.h"

#include <QAbstractTableModel>

namespace tallimo {

class TrendModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTrend(MonthlyTrend trend);
    const MonthlyTrend& trend() const { return trend_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static constexpr int kAccountColumn = 0;
    static constexpr int kOpeningColumn = 1;
    static constexpr int kFirstMonthColumn = 2;

private:
    MonthlyTrend trend_;
};

}  // namespace tallimo
