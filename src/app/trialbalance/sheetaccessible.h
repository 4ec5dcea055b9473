// What screen readers see of the trial-balance sheet: a table of the rows as
// they stand on the sheet (the left half, then the right, top to bottom;
// accounts and totals), each with its name and its four figures. The row the
// keyboard is on is reported focused, on its name.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace tallimo {

class TrialBalanceSheet;

class SheetAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // Name, ZenKuri, Karikata, Kashikata, Zan.
    static constexpr int kColumns = 5;

    explicit SheetAccessible(TrialBalanceSheet* sheet);
    ~SheetAccessible() override;

    // Registers the factory that gives the sheet this interface; once.
    static void install();
    // The child index of the cell holding the slot's name, or -1 when the
    // slot's row is not shown.
    static int nameCellIndex(const TrialBalanceSheet& sheet, int slot);

    void* interface_cast(QAccessible::InterfaceType t) override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    TrialBalanceSheet* sheet() const;

    // Cells by what they show (an account's or a group's row and a column),
    // not by where: a row hidden and shown again keeps its cells.
    mutable QHash<int, QAccessible::Id> cells_;
};

}  // namespace tallimo
