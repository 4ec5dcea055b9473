// The journal and ledger lists: a list view in the fixed-pitch Japanese font
// whose item height follows the font size and the line-spacing option.
//
// Every row has the same height, so a row's place is its number times that
// height and nothing is laid out per row: a row inserted into a million costs
// what a row inserted into ten does. The rows are as wide as the first line
// (at least a full journal line) or the viewport, whichever is wider; the
// list scrolls by rows downwards and by pixels sideways.
#pragma once

#include <QAbstractItemView>
#include <QPoint>
#include <QString>
#include <functional>

namespace tallimo {

class LineItemDelegate;

class LineList : public QAbstractItemView {
    Q_OBJECT

public:
    static constexpr double kDesignFontSize = 9.0;
    static constexpr double kMaxFontSize = 12.0;
    static constexpr int kMaxLineSpacing = 2;

    explicit LineList(QWidget* parent = nullptr);

    // The font of both lists at the given size: "IPAGothic", or the
    // fall-back "Noto Sans Mono CJK JP"; a full-width character is two cells.
    static QFont listFont(double points);

    // Sizes above 12 points become 12; there is no lower bound.
    void setListFontSize(double points);
    double listFontSize() const { return fontSize_; }

    // Item height = (1.5 + spacing) x points, rounded half to even; a spacing
    // above kMaxLineSpacing (a hand-edited settings file) counts as that
    // maximum, so a screen still shows a useful number of rows. Then the
    // line above the selected one and the selected line again are selected,
    // so the selection scrolls into view; each raises selectedRowChanged.
    // Without reselect the selected line is only scrolled into view and
    // nothing is raised: a layout must not act as the user choosing a line.
    void applyLineSpacing(int listLineSpacing, bool reselect = true);
    int itemHeight() const;

    // Room for lines of this many half-width cells (a full-width character
    // is two), beyond the room of a full journal line.
    void setMinimumLineCells(int cells);
    // How a line of the model is shown (JournalDisplayLine,
    // LedgerDisplayLine); as it is until set.
    void setLineLayout(std::function<QString(QStringView)> layout);
    static int itemHeightFor(double points, int listLineSpacing);

    // -1 when nothing is selected.
    int selectedRow() const;

    void setModel(QAbstractItemModel* model) override;
    // Selects the row and scrolls it into view; -1 or a row out of range
    // clears the selection.
    void selectRow(int row);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

Q_SIGNALS:
    void selectedRowChanged(int row);
    void fontToggleRequested();
    void contextMenuAt(QPoint globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    void onSelectionChanged();
    // The rows changed: new scroll ranges, a new picture; nothing per row.
    void rowsChanged();
    int rowCount() const;
    int topRow() const;
    // Rows that fit whole in the viewport, at least one.
    int pageRows() const;
    int rowWidth() const;
    // Tells screen readers which line the keyboard is on.
    void announceCurrentRow();

    LineItemDelegate* delegate_;
    double fontSize_ = kDesignFontSize;
    // Set while selectRow changes the selection, which raises the signal once
    // itself.
    bool selecting_ = false;
    // Set while the model inserts or removes rows: the selection moving with
    // its line, or going with it, is not a line being chosen.
    bool rowsMoving_ = false;
    // The width of the first line, as the delegate gives it.
    int contentWidth_ = 0;
    QList<QMetaObject::Connection> modelConnections_;
};

}  // namespace tallimo
