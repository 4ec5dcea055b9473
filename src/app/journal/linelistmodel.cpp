#include "app/journal/linelistmodel.h"

#include <climits>

namespace tallimo {

namespace {

int ClampedCount(const QList<QString>* lines) {
    if (!lines) return 0;
    return int(std::min<qsizetype>(lines->size(), INT_MAX));
}

}  // namespace

LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent) {}

void LineListModel::setLines(const QList<QString>* lines) {
    beginResetModel();
    lines_ = lines;
    count_ = ClampedCount(lines_);
    endResetModel();
}

void LineListModel::notifyInserted(qsizetype row) {
    if (!lines_ || row < 0 || row > count_) return notifyReset();
    beginInsertRows(QModelIndex(), int(row), int(row));
    ++count_;
    endInsertRows();
}

void LineListModel::notifyRemoved(qsizetype row) {
    if (!lines_ || row < 0 || row >= count_) return notifyReset();
    beginRemoveRows(QModelIndex(), int(row), int(row));
    --count_;
    endRemoveRows();
}

void LineListModel::notifyChanged(qsizetype row) {
    if (row < 0 || row >= count_) return;
    const QModelIndex i = index(int(row));
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}

void LineListModel::notifyReset() {
    beginResetModel();
    count_ = ClampedCount(lines_);
    endResetModel();
}

QModelIndex LineListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= count_ || column != 0 || parent.isValid()) return {};
    return createIndex(row, column);
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !lines_ || !index.isValid()) return {};
    const int row = index.row();
    if (row < 0 || row >= lines_->size()) return {};
    return lines_->at(row);
}

}  // namespace tallimo
