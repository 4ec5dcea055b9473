#include "app/journal/linelist.h"

#include "app/widgets/fonts.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cfenv>
#include <cmath>

namespace tallimo {

// Draws a line as it is, in the list's font, never elided, at the item
// height the line-spacing option gives.
class LineItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setHeight(int height) { height_ = height; }
    int height() const { return height_; }
    void setMinimumCells(int cells) { minCells_ = cells; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics fm(option.font);
        // The lists ask only the first line (uniform sizes); make room for a
        // full line with a tax tag even when the first line is shorter, and
        // for the widest line the owner announced.
        const int minWidth = fm.horizontalAdvance(QLatin1Char('0')) * std::max(96, minCells_);
        const int width = fm.horizontalAdvance(index.data().toString()) + 8;
        return {std::max(width, minWidth), height_};
    }

private:
    int height_ = LineList::itemHeightFor(LineList::kDesignFontSize, 1);
    int minCells_ = 0;
};

LineList::LineList(QWidget* parent) : QListView(parent), delegate_(new LineItemDelegate(this)) {
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The right button opens the list's own menu through contextMenuAt.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFont(listFont(fontSize_));
}

QFont LineList::listFont(double points) {
    // The list itself has no lower bound; a font needs a positive size.
    QFont font = UiFont(std::max(points, 0.5));
    font.setKerning(false);
    return font;
}

void LineList::setListFontSize(double points) {
    fontSize_ = std::min(points, kMaxFontSize);
    setFont(listFont(fontSize_));
}

int LineList::itemHeightFor(double points, int listLineSpacing) {
    // Halves go to the even neighbour: 9 points without spacing is 13.5 -> 14.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const int spacing = std::clamp(listLineSpacing, 0, kMaxLineSpacing);
    const double height = std::nearbyint((1.5 + spacing) * points);
    std::fesetround(saved);
    return std::max(1, int(height));
}

void LineList::setMinimumLineCells(int cells) {
    delegate_->setMinimumCells(cells);
    doItemsLayout();
}

int LineList::itemHeight() const {
    return delegate_->height();
}

void LineList::applyLineSpacing(int listLineSpacing, bool reselect) {
    delegate_->setHeight(itemHeightFor(fontSize_, listLineSpacing));
    doItemsLayout();
    viewport()->update();
    const int row = selectedRow();
    if (row >= 0 && !reselect) {
        scrollTo(model()->index(row, modelColumn(), rootIndex()));
    } else if (row >= 0) {
        selectRow(row - 1);
        selectRow(row);
    }
}

void LineList::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &LineList::onSelectionChanged);
}

int LineList::selectedRow() const {
    // The selection, not the current index: a click moves the current index
    // before it selects, the keyboard selects before it moves it.
    if (!selectionModel()) return -1;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void LineList::selectRow(int row) {
    if (!selectionModel()) return;
    selecting_ = true;
    if (row < 0 || row >= model()->rowCount(rootIndex())) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    selecting_ = false;
    Q_EMIT selectedRowChanged(selectedRow());
}

void LineList::onSelectionChanged() {
    if (!selecting_) Q_EMIT selectedRowChanged(selectedRow());
}

void LineList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT fontToggleRequested();
}

void LineList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The menu leaves the selection as it is.
        event->accept();
        Q_EMIT contextMenuAt(event->globalPosition().toPoint());
        return;
    }
    const int before = selectedRow();
    QListView::mousePressEvent(event);
    // A click on the line already selected acts like any other click.
    if (event->button() == Qt::LeftButton && before >= 0 &&
        indexAt(event->position().toPoint()).row() == before && selectedRow() == before)
        Q_EMIT selectedRowChanged(before);
}

}  // namespace tallimo
