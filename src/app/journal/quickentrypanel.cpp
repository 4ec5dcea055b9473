#include "app/journal/quickentrypanel.h"

#include "app/widgets/accessiblenames.h"
#include "app/widgets/fonts.h"
#include "app/widgets/imagebutton.h"
#include "app/widgets/keys.h"
#include "session/windowrules.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tallimo {

namespace {

const QColor kTitleGrey(64, 64, 64);
const QColor kTitleGreen(144, 255, 144);

}  // namespace

QuickEntryPanel::QuickEntryPanel(QWidget* parent) : PanelFrame(parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    setMouseTracking(true);
    installEventFilter(this);
    resize(kWidth, kHeight);

    title_ = new QLabel(QStringLiteral("　かんたん記帳　登録"), this);
    title_->setGeometry(0, 0, Px(7815), Px(720));
    title_->setFont(UiFont(14));
    title_->setStyleSheet(
        QStringLiteral("color: %1; background: %2;").arg(kTitleGreen.name(), kTitleGrey.name()));
    title_->setMouseTracking(true);
    title_->installEventFilter(this);

    delete_ = new ImageButton(0, ButtonIcon(ButtonPicture::Delete), QString(), this);
    delete_->setGeometry(Px(4080), 0, Px(720), Px(720));
    close_ = new ImageButton(1, ButtonIcon(ButtonPicture::Close), QStringLiteral("閉じる"), this);
    close_->setGeometry(Px(7080), 0, Px(720), Px(720));
    for (const auto& [button, command] :
         {std::pair{delete_, Command::DeleteQuickEntry}, {close_, Command::CloseQuickEntry}}) {
        connect(button, &ImageButton::clicked, this,
                [this, c = command] { Q_EMIT commandClicked(c); });
        connect(button, &ImageButton::hovered, this,
                [this, b = button] { Q_EMIT imageButtonHovered(b); });
    }

    names_ = new QListWidget(this);
    NameAfterCaption(names_, QStringLiteral("かんたん記帳"));
    names_->setGeometry(Px(600), Px(960), Px(6615), Px(2724));
    names_->setFont(UiFont(12));
    names_->setSelectionMode(QAbstractItemView::SingleSelection);
    names_->viewport()->setMouseTracking(true);
    names_->viewport()->installEventFilter(this);
    names_->installEventFilter(this);
    connect(names_, &QListWidget::itemDoubleClicked, this, [this] { Q_EMIT applyRequested(); });

    ok_ = new QPushButton(QStringLiteral("Ｏ　　Ｋ"), this);
    NameAfterCaption(ok_, ok_->text());
    ok_->setGeometry(Px(3120), Px(3840), Px(1575), Px(375));
    ok_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, [this] { Q_EMIT applyRequested(); });

    hide();
}

void QuickEntryPanel::alignWith(QWidget* bar) {
    if (bar_) bar_->removeEventFilter(this);
    bar_ = bar;
    if (bar_) bar_->installEventFilter(this);
    followBar();
}

void QuickEntryPanel::followBar() {
    if (!bar_) return;
    move(bar_->x(), bar_->y() + bar_->height() - height());
}

void QuickEntryPanel::setNames(const QStringList& names) {
    names_->clear();
    names_->addItems(names);
}

void QuickEntryPanel::appendName(const QString& name) {
    names_->addItem(name);
}

void QuickEntryPanel::removeName(int row) {
    if (row >= 0 && row < names_->count()) delete names_->takeItem(row);
}

int QuickEntryPanel::selectedRow() const {
    const QList<QListWidgetItem*> selected = names_->selectedItems();
    return selected.isEmpty() ? -1 : names_->row(selected.first());
}

void QuickEntryPanel::selectRow(int row) {
    if (row < 0 || row >= names_->count()) {
        names_->clearSelection();
        return;
    }
    names_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    names_->scrollToItem(names_->item(row));
}

void QuickEntryPanel::showEvent(QShowEvent* event) {
    PanelFrame::showEvent(event);
    coverBar(true);
}

void QuickEntryPanel::hideEvent(QHideEvent* event) {
    coverBar(false);
    PanelFrame::hideEvent(event);
}

void QuickEntryPanel::coverBar(bool cover) {
    if (!cover) {
        for (const QPointer<QWidget>& w : std::as_const(covered_))
            if (w) w->show();
        covered_.clear();
        return;
    }
    if (!bar_ || bar_->parentWidget() != parentWidget() || !covered_.isEmpty()) return;
    const QList<QWidget*> controls = bar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) {
        if (w->isHidden() || w->isWindow()) continue;
        if (!w->geometry().translated(bar_->pos()).intersects(geometry())) continue;
        // A focus hidden away would be handed on by the tab order, into
        // whatever comes next; the list is where it belongs now.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == w || w->isAncestorOf(focus))) names_->setFocus(Qt::OtherFocusReason);
        w->hide();
        covered_.append(w);
    }
}

bool QuickEntryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) followBar();
        return false;
    }
    if (event->type() == QEvent::KeyPress && (watched == names_ || watched == ok_)) {
        auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        if (watched == names_ && IsEnter(press)) {
            // The name under the list's cursor is the one meant, selected or
            // not (the list gives its first name the cursor on entering).
            if (selectedRow() < 0 && names_->currentRow() >= 0) selectRow(names_->currentRow());
            Q_EMIT applyRequested();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Q_EMIT commandClicked(Command::CloseQuickEntry);
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove) Q_EMIT pointerMoved();
    return PanelFrame::eventFilter(watched, event);
}

}  // namespace tallimo
