// What screen readers see of the journal and ledger lists: a list whose
// items are the lines, each named by its text, the current line focused.
// The list paints its rows itself, so without this a reader finds only an
// empty area.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace tallimo {

class LineList;

class LineListAccessible : public QAccessibleWidget {
public:
    explicit LineListAccessible(LineList* list);
    ~LineListAccessible() override;

    // Registers the factory that gives every LineList this interface; once.
    static void install();
    // The rows moved or changed in number: the items known so far stand for
    // other lines now and are dropped.
    void forgetRows();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    LineList* list() const;

    // Items are made as a reader asks for them; a million lines cost nothing
    // until read.
    mutable QHash<int, QAccessible::Id> rows_;
};

}  // namespace tallimo
