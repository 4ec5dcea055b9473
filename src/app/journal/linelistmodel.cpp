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

void LineListModel::setLines(QList<QString>* lines) {
    beginResetModel();
    lines_ = lines;
    order_.forget();
    endResetModel();
}

void LineListModel::replaceAll(QList<QString> lines) {
    if (!lines_) return;
    beginResetModel();
    *lines_ = std::move(lines);
    order_.forget();
    endResetModel();
}

void LineListModel::apply(const JournalEdit& edit) {
    if (!lines_) return;
    const qsizetype size = lines_->size();
    const int row = int(edit.row);
    switch (edit.kind) {
        case JournalEdit::Kind::Insert:
            if (edit.row < 0 || edit.row > size || size >= INT_MAX) return;
            beginInsertRows(QModelIndex(), row, row);
            lines_->insert(edit.row, edit.line);
            endInsertRows();
            break;
        case JournalEdit::Kind::Remove:
            if (edit.row < 0 || edit.row >= size) return;
            beginRemoveRows(QModelIndex(), row, row);
            lines_->removeAt(edit.row);
            endRemoveRows();
            break;
        case JournalEdit::Kind::Replace: {
            if (edit.row < 0 || edit.row >= size) return;
            (*lines_)[edit.row] = edit.line;
            const QModelIndex i = index(row);
            Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
            break;
        }
    }
    order_.edited(*lines_, edit);
}

void LineListModel::apply(const JournalEdits& edits) {
    for (const JournalEdit& edit : edits) apply(edit);
}

bool LineListModel::daysSorted() {
    return lines_ && order_.sorted(*lines_);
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
