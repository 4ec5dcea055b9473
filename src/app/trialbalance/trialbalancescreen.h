// The trial-balance screen: the sheet centred horizontally, moved up and down
// by a vertical scroll bar at the right edge and by the mouse wheel; a sheet
// wider than the screen moves sideways by a scroll bar at the bottom.
#pragma once

#include <QWidget>

class QScrollBar;

namespace tallimo {

class TrialBalanceSheet;

class TrialBalanceScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLargeChange = 140;
    static constexpr int kSmallChange = 20;
    static constexpr int kWheelStep = 30;
    // The main window's toolbar lies over the top of the screen; the scroll
    // bar starts below it.
    static constexpr int kScrollBarTop = 97;

    explicit TrialBalanceScreen(QWidget* parent = nullptr);

    TrialBalanceSheet* sheet() const { return sheet_; }
    QScrollBar* scrollBar() const { return vscroll_; }
    QScrollBar* horizontalScrollBar() const { return hscroll_; }

    // One wheel message: 30 pixels up for a positive delta, down for a
    // negative one, kept within the range; nothing while the bar is disabled.
    void wheelStep(int delta);
    // Scrolls as little as needed for the rectangle (sheet pixels) to stand
    // between the toolbar and the bottom edge.
    void bringIntoView(const QRect& rect);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

Q_SIGNALS:
    // The pointer moved over the screen's bare background.
    void pointerMoved();

private:
    void layoutSheet();
    void moveSheet(int value);

    TrialBalanceSheet* sheet_;
    QScrollBar* vscroll_;
    QScrollBar* hscroll_;
};

}  // namespace tallimo
