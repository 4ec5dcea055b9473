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
    endResetModel();
}

void LineListModel::editStarting(const JournalEdit& edit) {
    if (!lines_) return;
    const int row = int(edit.row);
    switch (edit.kind) {
        case JournalEdit::Kind::Insert:
            beginInsertRows(QModelIndex(), row, row);
            break;
        case JournalEdit::Kind::Remove:
            beginRemoveRows(QModelIndex(), row, row);
            break;
        case JournalEdit::Kind::Replace:
            break;
    }
}

void LineListModel::editDone(const JournalEdit& edit) {
    if (!lines_) return;
    switch (edit.kind) {
        case JournalEdit::Kind::Insert:
            endInsertRows();
            break;
        case JournalEdit::Kind::Remove:
            endRemoveRows();
            break;
        case JournalEdit::Kind::Replace: {
            const QModelIndex i = index(int(edit.row));
            Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
            break;
        }
    }
}

QModelIndex LineListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= ClampedCount(lines_) || column != 0 || parent.isValid()) return {};
    return createIndex(row, column);
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ClampedCount(lines_);
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !lines_ || !index.isValid()) return {};
    const int row = index.row();
    if (row < 0 || row >= lines_->size()) return {};
    return lines_->at(row);
}

}  // namespace tallimo
