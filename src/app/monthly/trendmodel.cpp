#include "app/monthly/trendmodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace tallimo {

void TrendModel::setTrend(MonthlyTrend trend) {
    beginResetModel();
    trend_ = std::move(trend);
    endResetModel();
}

int TrendModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(trend_.rows.size());
}

int TrendModel::columnCount(const QModelIndex& parent) const {
    // The account, the opening balance, the months and the total.
    return parent.isValid() ? 0 : int(trend_.months.size()) + 3;
}

QVariant TrendModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MonthlyTrendRow& row = trend_.rows[index.row()];
    const int column = index.column();
    const int months = int(trend_.months.size());
    switch (role) {
        case Qt::DisplayRole:
            if (column == kAccountColumn) return trend_.label(index.row());
            if (column == kOpeningColumn) return row.opening;
            if (column - kFirstMonthColumn < months) return row.months[column - kFirstMonthColumn];
            return row.total;
        case Qt::TextAlignmentRole:
            return column == kAccountColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Group rows stand out as on the sheet; the balance sheet's rows
            // are told from the statement's by their shade.
            if (row.group) return QBrush(QColor(210, 230, 210));
            return row.balance ? QBrush(QColor(255, 255, 255)) : QBrush(QColor(248, 248, 236));
        case Qt::FontRole:
            if (row.group) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
    }
}

QVariant TrendModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    const int months = int(trend_.months.size());
    if (section == kAccountColumn) return QStringLiteral("勘定科目");
    if (section == kOpeningColumn) return QStringLiteral("前期繰越");
    if (section - kFirstMonthColumn < months)
        return MonthText(trend_.months[section - kFirstMonthColumn]);
    return QStringLiteral("合計");
}

}  // namespace tallimo
