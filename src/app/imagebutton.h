// An image button of the toolbar and the panels: a picture that reacts to a
// click, with a tool tip and the light-yellow hover tint.
#pragma once

#include <QAbstractButton>

namespace tallimo {

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    ImageButton(int index, const QIcon& icon, const QString& toolTip, QWidget* parent = nullptr);

    int index() const { return index_; }
    void setHighlighted(bool on);
    bool highlighted() const { return highlighted_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer moved over the button.
    void hovered(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    int index_;
    bool highlighted_ = false;
};

// The pictures of the buttons, drawn for 48 pixels (the companion program's
// is wider): the desktop's icon theme where it has one, else our own.
enum class ButtonPicture { New, Open, Save, Csv, Print, Companion, Web, Manual, Close, Delete };
QIcon ButtonIcon(ButtonPicture picture);
// A transparent picture of the given size in pixels to draw a button on,
// at twice the resolution for sharp high-density screens.
QPixmap ButtonCanvas(int width, int height);

}  // namespace tallimo
