// A list model over the journal or the ledger lines, so that a list of a
// million postings costs one pointer and a row count, never a widget per line.
// The model never changes the lines it shows: their owner does, and tells the
// model around each change (editStarting/editDone, reset), so that Qt's begin
// and end calls wrap it and the rows a view knows are always the rows of the
// list.
#pragma once

#include "entry/journaledit.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace tallimo {

class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LineListModel(QObject* parent = nullptr);

    // The lines shown, owned elsewhere; nullptr shows nothing. Resets the
    // model.
    void setLines(const QList<QString>* lines);
    const QList<QString>* lines() const { return lines_; }

    // The owner is about to carry the edit out on the lines, and has carried
    // it out (a replacement raises dataChanged).
    void editStarting(const JournalEdit& edit);
    void editDone(const JournalEdit& edit);
    // The owner changes all the lines at once, inside one reset.
    template <typename Change>
    void reset(Change&& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    // Without the base class's bounds check through rowCount and columnCount.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const QList<QString>* lines_ = nullptr;
};

}  // namespace tallimo
