#include "app/widgets/linelistaccessible.h"

#include "app/widgets/linelist.h"
#include "app/widgets/partaccessible.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>

namespace tallimo {

namespace {

// One line of a list. It has no object of its own: the list draws it.
class LineItemAccessible : public PartAccessible<LineList> {
public:
    LineItemAccessible(LineList* list, int row) : PartAccessible(list), row_(row) {}

    bool isValid() const override { return widget_ && widget_->model() && row_ < rowCount(); }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = widget_->visualRect(index());
        return QRect(widget_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        const QModelIndex here = index();
        const QItemSelectionModel* selection = widget_->selectionModel();
        s.selected = selection && selection->isSelected(here);
        s.focused = widget_->hasFocus() && widget_->currentIndex() == here;
        s.active = s.focused;
        const QRect r = widget_->visualRect(here);
        s.offscreen = !widget_->viewport()->rect().intersects(r);
        s.invisible = !widget_->isVisible();
        return s;
    }

private:
    int rowCount() const { return widget_->model()->rowCount(widget_->rootIndex()); }
    QModelIndex index() const { return widget_->model()->index(row_, 0, widget_->rootIndex()); }

    int row_;
};

QAccessibleInterface* LineListFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(LineList::staticMetaObject.className()))
        return new LineListAccessible(static_cast<LineList*>(object));
    return nullptr;
}

}  // namespace

LineListAccessible::LineListAccessible(LineList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

LineListAccessible::~LineListAccessible() {
    forgetRows();
}

void LineListAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(LineListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void LineListAccessible::forgetRows() {
    const QHash<int, QAccessible::Id> rows = std::exchange(rows_, {});
    for (const QAccessible::Id id : rows) QAccessible::deleteAccessibleInterface(id);
}

LineList* LineListAccessible::list() const {
    return static_cast<LineList*>(widget());
}

int LineListAccessible::childCount() const {
    const LineList* l = list();
    return l->model() ? l->model()->rowCount(l->rootIndex()) : 0;
}

QAccessibleInterface* LineListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (const auto found = rows_.constFind(index); found != rows_.cend())
        return QAccessible::accessibleInterface(*found);
    auto* item = new LineItemAccessible(list(), index);
    rows_.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int LineListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
}

QAccessibleInterface* LineListAccessible::childAt(int x, int y) const {
    const LineList* l = list();
    const QModelIndex index = l->indexAt(l->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* LineListAccessible::focusChild() const {
    const LineList* l = list();
    if (!l->hasFocus() || !l->currentIndex().isValid()) return nullptr;
    return child(l->currentIndex().row());
}

}  // namespace tallimo
