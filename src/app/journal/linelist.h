// The journal and ledger lists: a list view in the fixed-pitch Japanese font
// whose item height follows the font size and the line-spacing option.
#pragma once

#include <QListView>
#include <QPoint>

namespace tallimo {

class LineItemDelegate;

class LineList : public QListView {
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
    static int itemHeightFor(double points, int listLineSpacing);

    // -1 when nothing is selected.
    int selectedRow() const;

    void setModel(QAbstractItemModel* model) override;
    // Selects the row and scrolls it into view; -1 or a row out of range
    // clears the selection.
    void selectRow(int row);

Q_SIGNALS:
    void selectedRowChanged(int row);
    void fontToggleRequested();
    void contextMenuAt(QPoint globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onSelectionChanged();

    LineItemDelegate* delegate_;
    double fontSize_ = kDesignFontSize;
    // Set while selectRow changes the selection, which raises the signal once
    // itself.
    bool selecting_ = false;
};

}  // namespace tallimo
