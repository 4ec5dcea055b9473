#include "app/trialbalance/sheetaccessible.h"

#include "accounts/sheetlayout.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/partaccessible.h"
#include "model/book.h"

#include <QPointer>
#include <QWindow>

namespace tallimo {

namespace {

using ShownRow = TrialBalanceSheet::ShownRow;

// The cache key of a cell: groups after the 87 slots.
int CellKey(ShownRow row, int column) {
    return ((row.group ? kSlotCount : 0) + row.index) * SheetAccessible::kColumns + column;
}

QString ColumnCaption(int column) {
    return ColumnHeadingCaption(2 + 4 * column);
}

// One cell of the sheet; it has no object of its own: the sheet draws it.
class SheetCellAccessible : public PartAccessible<TrialBalanceSheet>,
                            public QAccessibleTableCellInterface {
public:
    SheetCellAccessible(TrialBalanceSheet* sheet, ShownRow row, int column)
        : PartAccessible(sheet), row_(row), column_(column) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isValid() const override { return widget_ && rowIndex() >= 0; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return widget_->rowCells(row_).value(column_);
        if (t == QAccessible::Description) return ColumnCaption(column_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = widget_->rowCellRect(row_, column_);
        return QRect(widget_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // The name and the opening balance of an account are what the
        // keyboard edits.
        const bool editableCell = !row_.group && column_ <= 1;
        s.focusable = editableCell;
        s.selectable = editableCell;
        const bool current = editableCell && widget_->currentSlot() == row_.index;
        s.selected = current;
        s.focused = current && column_ == 0 && widget_->hasFocus();
        s.active = s.focused;
        s.readOnly = true;
        s.invisible = !widget_->isVisible();
        return s;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return widget_ ? int(widget_->shownRows().indexOf(row_)) : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    ShownRow row_;
    int column_;
};

QAccessibleInterface* SheetFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(TrialBalanceSheet::staticMetaObject.className()))
        return new SheetAccessible(static_cast<TrialBalanceSheet*>(object));
    return nullptr;
}

}  // namespace

SheetAccessible::SheetAccessible(TrialBalanceSheet* sheet)
    : QAccessibleWidget(sheet, QAccessible::Table, QStringLiteral("試算表")) {}

SheetAccessible::~SheetAccessible() {
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
}

void SheetAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(SheetFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int SheetAccessible::nameCellIndex(const TrialBalanceSheet& sheet, int slot) {
    const qsizetype row = sheet.shownRows().indexOf(ShownRow{false, slot});
    return row < 0 ? -1 : int(row) * kColumns;
}

TrialBalanceSheet* SheetAccessible::sheet() const {
    return static_cast<TrialBalanceSheet*>(widget());
}

void* SheetAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

int SheetAccessible::childCount() const {
    return rowCount() * kColumns;
}

QAccessibleInterface* SheetAccessible::child(int index) const {
    if (index < 0) return nullptr;
    return cellAt(index / kColumns, index % kColumns);
}

int SheetAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell || child->parent() != this) return -1;
    const int row = cell->rowIndex();
    return row < 0 ? -1 : row * kColumns + cell->columnIndex();
}

QAccessibleInterface* SheetAccessible::childAt(int x, int y) const {
    const TrialBalanceSheet* s = sheet();
    const QPoint pos = s->mapFromGlobal(QPoint(x, y));
    const QList<ShownRow> rows = s->shownRows();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c)
            if (s->rowCellRect(rows[r], c).contains(pos)) return cellAt(r, c);
    return nullptr;
}

QAccessibleInterface* SheetAccessible::focusChild() const {
    const TrialBalanceSheet* s = sheet();
    if (!s->hasFocus()) return nullptr;
    return child(nameCellIndex(*s, s->currentSlot()));
}

QAccessibleInterface* SheetAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface* SheetAccessible::summary() const {
    return nullptr;
}

QAccessibleInterface* SheetAccessible::cellAt(int row, int column) const {
    const QList<ShownRow> rows = sheet()->shownRows();
    if (row < 0 || row >= rows.size() || column < 0 || column >= kColumns) return nullptr;
    const int key = CellKey(rows[row], column);
    if (const auto found = cells_.constFind(key); found != cells_.cend())
        return QAccessible::accessibleInterface(*found);
    auto* cell = new SheetCellAccessible(sheet(), rows[row], column);
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int SheetAccessible::columnCount() const {
    return kColumns;
}

int SheetAccessible::rowCount() const {
    return int(sheet()->shownRows().size());
}

int SheetAccessible::selectedCellCount() const {
    return int(selectedCells().size());
}

QList<QAccessibleInterface*> SheetAccessible::selectedCells() const {
    const int first = nameCellIndex(*sheet(), sheet()->currentSlot());
    if (first < 0) return {};
    return {child(first), child(first + 1)};
}

QString SheetAccessible::columnDescription(int column) const {
    return column >= 0 && column < kColumns ? ColumnCaption(column) : QString();
}

QString SheetAccessible::rowDescription(int row) const {
    const QList<ShownRow> rows = sheet()->shownRows();
    return row >= 0 && row < rows.size() ? sheet()->rowCells(rows[row]).value(0) : QString();
}

int SheetAccessible::selectedColumnCount() const {
    return 0;
}

int SheetAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

QList<int> SheetAccessible::selectedColumns() const {
    return {};
}

QList<int> SheetAccessible::selectedRows() const {
    const int first = nameCellIndex(*sheet(), sheet()->currentSlot());
    if (first < 0) return {};
    return {first / kColumns};
}

bool SheetAccessible::isColumnSelected(int) const {
    return false;
}

bool SheetAccessible::isRowSelected(int row) const {
    return selectedRows().contains(row);
}

bool SheetAccessible::selectRow(int row) {
    const QList<ShownRow> rows = sheet()->shownRows();
    if (row < 0 || row >= rows.size() || rows[row].group) return false;
    sheet()->setCurrentSlot(rows[row].index);
    return true;
}

bool SheetAccessible::selectColumn(int) {
    return false;
}

bool SheetAccessible::unselectRow(int) {
    return false;
}

bool SheetAccessible::unselectColumn(int) {
    return false;
}

void SheetAccessible::modelChange(QAccessibleTableModelChangeEvent*) {}

}  // namespace tallimo
