// A read-only list model over the journal or the ledger lines, so that a list
// of a million postings costs one pointer and a row count, never a widget per
// line.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace tallimo {

class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LineListModel(QObject* parent = nullptr);

    // The lines shown; the model does not own them. nullptr shows nothing.
    // Resets the model.
    void setLines(const QList<QString>* lines);
    const QList<QString>* lines() const { return lines_; }

    // The owner changes the list first and then tells the model what changed.
    void notifyInserted(qsizetype row);
    void notifyRemoved(qsizetype row);
    void notifyChanged(qsizetype row);
    void notifyReset();

    // Without the base class's bounds check through rowCount and columnCount:
    // the list view asks every row whenever it lays itself out.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const QList<QString>* lines_ = nullptr;
    // The row count the views were last told about; it follows the list only
    // through the notify calls, so that begin/end pairs stay consistent.
    int count_ = 0;
};

}  // namespace tallimo
