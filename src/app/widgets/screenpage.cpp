#include "app/widgets/screenpage.h"

#include "app/widgets/linelist.h"
#include "session/booksession.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace tallimo {

ScreenPage::ScreenPage(const PageContext& context, QString caption, Traits traits, QWidget* parent)
    : QWidget(parent), context_(context), caption_(std::move(caption)), traits_(traits) {
    watchPointer(this);
    connect(&context_.session, &BookSession::bookEdited, this, &ScreenPage::followBook);
}

void ScreenPage::enter(bool browsing) {
    catchUp(std::exchange(missed_, BookParts()));
    if (!browsing) takeFocus();
}

void ScreenPage::followBook(BookParts parts, const BookEdit& edit) {
    keepCurrent(parts);
    parts &= shownParts();
    if (!parts) return;
    // Only the page in view works for an edit; the others catch up when shown.
    if (isHidden())
        markStale(parts);
    else
        followEdit(parts, edit);
}

void ScreenPage::watchPointer(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void ScreenPage::addCommandKey(QKeyCombination key, std::function<void()> command) {
    auto* action = new QAction(this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        if (!isHidden()) command();
    });
    keys_.append(action);
}

bool ScreenPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) Q_EMIT pointerMoved();
    return QWidget::eventFilter(watched, event);
}

void PlaceList(LineList* list, QLabel* heading, QLabel* status, int width, int bottom) {
    const int statusHeight = status->sizeHint().height();
    const int listHeight = std::max(0, bottom - kListTop - statusHeight);
    list->setGeometry(0, kListTop, width, listHeight);
    status->setGeometry(0, kListTop + listHeight, width, statusHeight);
    PlaceHeading(list, heading);
}

void SetListFont(LineList* list, QLabel* heading, double points) {
    list->setListFontSize(points);
    heading->setFont(LineList::listFont(list->listFontSize()));
    PlaceHeading(list, heading);
}

void PlaceHeading(LineList* list, QLabel* heading) {
    const int textLeft = list->frameWidth() +
                         list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) +
                         1;
    const int hh = heading->sizeHint().height();
    heading->setGeometry(list->x() + textLeft, list->y() - hh,
                         std::max(0, list->width() - textLeft), hh);
}

}  // namespace tallimo
