/*
 * Builds a fixed-size boxed panel holding a title, a list of book names and three image buttons,
 * hidden until its owner shows it. Button clicks, a double click, and Enter, Esc or Delete in the
 * list all emit actionChosen, leaving the opening, closing or deleting to the owner. Hovering a
 * button emits buttonHovered.
 */
#include "app/dialogs/filelistpanel.h"

#include "app/widgets/accessiblenames.h"
#include "app/widgets/fonts.h"
#include "app/widgets/imagebutton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace tallimo {

namespace {

const QColor kStripColour(64, 64, 64);
const QColor kLightGreen(192, 255, 192);

void Fill(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // Without auto-fill, the palette's window colour is not painted behind the widget.
    w->setAutoFillBackground(true);
}

struct PanelButton {
    FileListAction action;
    ButtonPicture picture;
    const char16_t* tip;
};
constexpr PanelButton kButtons[] = {
    {FileListAction::Open, ButtonPicture::Open, u"開く (Enter)"},
    {FileListAction::Close, ButtonPicture::Close, u"閉じる (Esc)"},
    {FileListAction::Delete, ButtonPicture::Delete, u"削除 (Delete)"},
};

}  // namespace

FileListPanel::FileListPanel(QWidget* parent) : PanelFrame(parent), list_(nullptr) {
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    Fill(this, kStripColour);
    setGeometry(0, 0, kWidth, kHeight);

    auto* title = new QLabel(QStringLiteral("　ファイルを開く"), this);
    title->setGeometry(2, 2, kWidth - 4, 28);
    title->setFont(UiFont(11));
    Fill(title, kLightGreen);

    list_ = new QListWidget(this);
    NameAfterLabel(list_, title);
    list_->setFont(UiFont(11));
    // The list runs from y 36 to 356 (420 − 36 − 64 = 320 high), leaving room for the buttons at y
    // 364.
    list_->setGeometry(8, 36, kWidth - 16, kHeight - 36 - 64);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { Q_EMIT actionChosen(FileListAction::Open); });

    for (int i = 0; i < 3; ++i) {
        const PanelButton& button = kButtons[i];
        auto* b =
            new ImageButton(i, ButtonIcon(button.picture), QString::fromUtf16(button.tip), this);
        // Buttons are 48 wide on a 56 pitch and right-aligned at x 164, 220 and 276, ending 16
        // short of the 340 edge.
        b->setGeometry(kWidth - 8 - (3 - i) * 56, kHeight - 56, 48, 48);
        connect(b, &ImageButton::clicked, this,
                [this, action = button.action] { Q_EMIT actionChosen(action); });
        connect(b, &ImageButton::hovered, this, [this, b] { Q_EMIT buttonHovered(b); });
        // Each button is stored by its action, so button() finds it whatever its order in
        // kButtons.
        buttons_[size_t(button.action)] = b;
    }
    hide();
}

void FileListPanel::showNames(const QStringList& names, const QString& current) {
    list_->clear();
    list_->addItems(names);
    const QList<QListWidgetItem*> open = list_->findItems(current, Qt::MatchExactly);
    list_->setCurrentRow(open.isEmpty() ? 0 : list_->row(open.first()));
}

QString FileListPanel::selectedName() const {
    const QListWidgetItem* item = list_->currentItem();
    // The current item may be unselected, so both are required before a name is returned.
    return item && item->isSelected() ? item->text() : QString();
}

bool FileListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress)
        return PanelFrame::eventFilter(watched, event);
    // The panel's three buttons from the keyboard.
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT actionChosen(FileListAction::Open);
            return true;
        case Qt::Key_Escape:
            Q_EMIT actionChosen(FileListAction::Close);
            return true;
        case Qt::Key_Delete:
            Q_EMIT actionChosen(FileListAction::Delete);
            return true;
        default:
            // Other keys stay with the list, so the arrow keys still move the selection.
            return false;
    }
}

}  // namespace tallimo
