// A list model over the journal or the ledger lines, so that a list of a
// million postings costs one pointer and a row count, never a widget per line.
// The model is the one that changes the lines it shows: each edit is carried
// out between Qt's begin and end calls, so the rows a view knows are always
// the rows of the list.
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

    // The lines shown; the model does not own them, but from now on only the
    // model changes them. nullptr shows nothing. Resets the model.
    void setLines(QList<QString>* lines);
    const QList<QString>* lines() const { return lines_; }

    // Each edit between its begin and end call (a replacement raises
    // dataChanged).
    void apply(const JournalEdit& edit);
    void apply(const JournalEdits& edits);
    // All the lines at once, as one reset.
    void replaceAll(QList<QString> lines);

    // Whether the days of the lines never go down; see DayOrder.
    bool daysSorted();

    // Without the base class's bounds check through rowCount and columnCount.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<QString>* lines_ = nullptr;
    DayOrder order_;
};

}  // namespace tallimo
