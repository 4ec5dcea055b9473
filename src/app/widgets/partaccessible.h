// What a screen reader is told of a part of a widget that is no widget of its
// own (a row of a list, a cell of the sheet): it has no children, lives in
// the widget's window and sits under the widget's own interface.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tallimo {

template <typename Widget>
class PartAccessible : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return widget_ ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

protected:
    explicit PartAccessible(Widget* widget) : widget_(widget) {}

    QPointer<Widget> widget_;
};

}  // namespace tallimo
