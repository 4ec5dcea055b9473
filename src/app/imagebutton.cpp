/*
 * Provides the toolbar's picture button and the pictures drawn for it. ImageButton paints its icon
 * and, while highlighted or held down, ANDs a light yellow over it; it also reports pointer entry
 * and movement by its index through the hovered signal. ButtonIcon turns a ButtonPicture into an
 * icon: Draw paints the picture by hand on a ButtonCanvas, and that drawing serves as the fallback
 * under a named desktop theme icon. The canvas sets the device pixel ratio, so every drawing
 * routine works in 48-pixel logical coordinates, whatever its real resolution.
 */
#include "app/imagebutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tallimo {

ImageButton::ImageButton(int index, const QIcon& icon, const QString& toolTip, QWidget* parent)
    : QAbstractButton(parent), index_(index) {
    setIcon(icon);
    setToolTip(toolTip);
    setCursor(Qt::PointingHandCursor);
    // With NoFocus, neither Tab nor a click moves the keyboard focus onto the button, so the field
    // being typed in keeps it.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and hovered would
    // not follow a pointer that merely passes over.
    setMouseTracking(true);
}

void ImageButton::setHighlighted(bool on) {
    // Setting the same state again returns early, so repeated hover updates cause no repaint.
    if (highlighted_ == on) return;
    highlighted_ = on;
    update();
}

QSize ImageButton::sizeHint() const {
    return {48, 48};
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // A disabled button paints the icon's Disabled mode, which the icon derives from the normal
    // picture.
    icon().paint(&p, r, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (highlighted_ || isDown()) {
        // Light yellow combined with the picture by a bitwise AND: the picture
        // shows through, tinted.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        // For example, a white pixel ANDed with (255, 255, 128) becomes (255, 255, 128), and a
        // blue channel of 200 becomes 128. Red and green pass unchanged because 255 keeps every
        // bit.
        p.fillRect(r, QColor(255, 255, 128));
    }
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    // This fires on every move, so listeners get the same index many times and must treat repeats
    // as harmless.
    Q_EMIT hovered(index_);
    QAbstractButton::mouseMoveEvent(event);
}

void ImageButton::enterEvent(QEnterEvent* event) {
    // Emitting on entry as well reports the hover before the pointer has moved inside the button.
    Q_EMIT hovered(index_);
    QAbstractButton::enterEvent(event);
}

namespace {

// ButtonCanvas multiplies by this and sets it as the device pixel ratio, so drawing code never
// uses it directly.
constexpr int kScale = 2;  // drawn at twice the size, for sharp high-density screens

// Draws the outline of a sheet with its top-right corner cut off by fold units, then fills that
// corner's triangle grey to look folded over. The caller's brush and pen are left changed.
void Page(QPainter& p, const QRectF& r, const QColor& fill) {
    const qreal fold = 10;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.setBrush(fill);
    p.drawPath(path);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(corner);
}

// Draws a folder at fixed coordinates for a 48-unit canvas. The back panel uses a darker shade of
// body so that the slanted front reads as lying in front of it.
void Folder(QPainter& p, const QColor& body) {
    p.setPen(QPen(QColor(120, 80, 0), 1.6));
    p.setBrush(body.darker(115));
    QPainterPath back;
    back.moveTo(5, 12);
    back.lineTo(18, 12);
    back.lineTo(22, 16);
    back.lineTo(43, 16);
    back.lineTo(43, 40);
    back.lineTo(5, 40);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(body);
    QPainterPath front;
    front.moveTo(5, 40);
    front.lineTo(10, 22);
    front.lineTo(46, 22);
    front.lineTo(41, 40);
    front.closeSubpath();
    p.drawPath(front);
}

// Only Companion gets an 82-unit-wide canvas: its sheet ends at x 34, the arrow spans 38 to 50,
// and the text box spans 50 to 82. Every other picture fits in 48 by 48.
QPixmap Draw(ButtonPicture picture) {
    const bool wide = picture == ButtonPicture::Companion;
    QPixmap pm = ButtonCanvas(wide ? 82 : 48, 48);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setBold(true);
    switch (picture) {
        case ButtonPicture::New: {
            Page(p, QRectF(9, 4, 28, 38), Qt::white);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 150, 40));
            p.drawEllipse(QPointF(35, 35), 10, 10);
            p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(35, 29.5), QPointF(35, 40.5));
            p.drawLine(QPointF(29.5, 35), QPointF(40.5, 35));
            break;
        }
        case ButtonPicture::Open:
            Folder(p, QColor(250, 200, 60));
            break;
        case ButtonPicture::Save: {
            p.setPen(QPen(QColor(20, 40, 90), 1.6));
            p.setBrush(QColor(45, 95, 190));
            p.drawRoundedRect(QRectF(6, 6, 36, 36), 3, 3);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(12, 6, 24, 13));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(12, 27, 24, 15));
            p.setBrush(QColor(20, 40, 90));
            p.drawRect(QRectF(28, 8, 5, 9));
            break;
        }
        case ButtonPicture::Csv: {
            Page(p, QRectF(7, 4, 34, 40), Qt::white);
            p.setPen(QPen(QColor(30, 130, 60), 1.2));
            // Draws rows at y 14, 20 and 26, which cross the two column lines below to form a
            // small grid.
            for (int y = 14; y <= 26; y += 6) p.drawLine(QPointF(11, y), QPointF(37, y));
            p.drawLine(QPointF(20, 11), QPointF(20, 28));
            p.drawLine(QPointF(29, 11), QPointF(29, 28));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 130, 60));
            p.drawRect(QRectF(4, 30, 40, 13));
            bold.setPixelSize(11);
            p.setFont(bold);
            p.setPen(Qt::white);
            p.drawText(QRectF(4, 30, 40, 13), Qt::AlignCenter, QStringLiteral("CSV"));
            break;
        }
        case ButtonPicture::Print: {
            p.setPen(QPen(QColor(50, 50, 50), 1.6));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(14, 5, 20, 14));
            p.setBrush(QColor(150, 150, 160));
            p.drawRoundedRect(QRectF(5, 17, 38, 18), 3, 3);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(12, 29, 24, 14));
            p.setPen(QPen(QColor(90, 90, 90), 1.2));
            p.drawLine(QPointF(15, 34), QPointF(33, 34));
            p.drawLine(QPointF(15, 38), QPointF(29, 38));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 200, 60));
            p.drawEllipse(QPointF(37, 22), 2, 2);
            break;
        }
        case ButtonPicture::Companion: {
            p.setPen(QPen(QColor(60, 60, 60), 1.6));
            p.setBrush(QColor(255, 250, 225));
            p.drawRect(QRectF(4, 5, 30, 38));
            p.setPen(QPen(QColor(120, 120, 120), 1.2));
            // The loop draws four ruled lines, at y 13, 19, 25 and 31; the next step, 37, is past
            // the limit of 35.
            for (int y = 13; y <= 35; y += 6) p.drawLine(QPointF(8, y), QPointF(30, y));
            p.setPen(QPen(QColor(200, 60, 40), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(38, 24), QPointF(50, 24));
            p.drawLine(QPointF(45, 19), QPointF(50, 24));
            p.drawLine(QPointF(45, 29), QPointF(50, 24));
            bold.setPixelSize(11);
            p.setFont(bold);
            p.setPen(QColor(255, 255, 255));
            p.drawText(QRectF(50, 4, 32, 40), Qt::AlignCenter, QStringLiteral("伝票"));
            break;
        }
        case ButtonPicture::Web: {
            p.setPen(QPen(QColor(20, 70, 140), 1.8));
            p.setBrush(QColor(90, 160, 230));
            p.drawEllipse(QPointF(24, 24), 19, 19);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(24, 24), 8, 19);
            p.drawLine(QPointF(24, 5), QPointF(24, 43));
            p.drawLine(QPointF(5, 24), QPointF(43, 24));
            p.drawLine(QPointF(8, 15), QPointF(40, 15));
            p.drawLine(QPointF(8, 33), QPointF(40, 33));
            break;
        }
        case ButtonPicture::Manual: {
            p.setPen(QPen(QColor(90, 30, 20), 1.6));
            p.setBrush(QColor(190, 60, 40));
            p.drawRoundedRect(QRectF(8, 4, 32, 40), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(12, 38, 28, 4));
            bold.setPixelSize(24);
            p.setFont(bold);
            p.setPen(Qt::white);
            p.drawText(QRectF(8, 4, 32, 34), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case ButtonPicture::Close: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(110, 110, 120));
            p.drawEllipse(QPointF(24, 24), 18, 18);
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(17, 17), QPointF(31, 31));
            p.drawLine(QPointF(31, 17), QPointF(17, 31));
            break;
        }
        case ButtonPicture::Delete: {
            p.setPen(QPen(QColor(60, 60, 60), 1.6));
            p.setBrush(QColor(200, 200, 205));
            p.drawRect(QRectF(10, 9, 28, 4));
            p.drawRect(QRectF(20, 5, 8, 4));
            QPainterPath can;
            can.moveTo(12, 14);
            can.lineTo(36, 14);
            can.lineTo(33, 44);
            can.lineTo(15, 44);
            can.closeSubpath();
            p.setBrush(QColor(170, 170, 180));
            p.drawPath(can);
            p.setPen(QPen(QColor(80, 80, 90), 2));
            // Draws three ribs on the can, at x 19, 24 and 29.
            for (int x = 19; x <= 29; x += 5) p.drawLine(QPointF(x, 19), QPointF(x, 39));
            break;
        }
    }
    return pm;
}

// Returns the desktop icon theme name for each picture. Companion has no theme name and falls
// through to nullptr, so its own drawing is always used.
const char* ThemeName(ButtonPicture picture) {
    switch (picture) {
        case ButtonPicture::New:
            return "document-new";
        case ButtonPicture::Open:
            return "document-open";
        case ButtonPicture::Save:
            return "document-save";
        case ButtonPicture::Csv:
            return "x-office-spreadsheet";
        case ButtonPicture::Print:
            return "document-print";
        case ButtonPicture::Web:
            return "applications-internet";
        case ButtonPicture::Manual:
            return "help-contents";
        case ButtonPicture::Close:
            return "window-close";
        case ButtonPicture::Delete:
            return "edit-delete";
        case ButtonPicture::Companion:
            break;
    }
    return nullptr;
}

}  // namespace

// The picture is drawn even when a theme name exists, because it is the fallback that fromTheme
// returns when the theme lacks that name.
QIcon ButtonIcon(ButtonPicture picture) {
    const QIcon drawn(Draw(picture));
    const char* name = ThemeName(picture);
    if (!name) return drawn;
    return QIcon::fromTheme(QString::fromLatin1(name), drawn);
}

QPixmap ButtonCanvas(int width, int height) {
    // For example, ButtonCanvas(48, 48) makes a 96 by 96 pixmap with ratio 2, so painter
    // coordinates 0 to 48 cover the whole of it.
    QPixmap pm(width * kScale, height * kScale);
    pm.setDevicePixelRatio(kScale);
    // A new QPixmap's contents are undefined, so it is filled transparent. This lets the button's
    // background show around the drawn shapes.
    pm.fill(Qt::transparent);
    return pm;
}

}  // namespace tallimo
