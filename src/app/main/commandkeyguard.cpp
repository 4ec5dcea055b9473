#include "app/main/commandkeyguard.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tallimo {

namespace {

// A text field with typing of its own to take back keeps the undo and redo
// keys; once it has none, they take back changes of the book.
bool FieldTakesItsOwnStep(const QWidget* widget, const QKeyEvent* key) {
    const auto* field = qobject_cast<const QLineEdit*>(widget);
    if (!field || field->isReadOnly()) return false;
    if (key->matches(QKeySequence::Undo)) return field->isUndoAvailable();
    if (key->matches(QKeySequence::Redo)) return field->isRedoAvailable();
    return false;
}

}  // namespace

CommandKeyGuard::CommandKeyGuard(QWidget* window, QList<QAction*> actions)
    : window_(window), actions_(std::move(actions)) {}

bool CommandKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (FieldTakesItsOwnStep(widget, key)) return false;
    const QKeyCombination pressed = key->keyCombination();
    for (const QAction* action : actions_) {
        if (!action->isEnabled()) continue;
        for (const QKeySequence& key : action->shortcuts()) {
            if (key.count() == 1 && key[0] == pressed) {
                // Not delivered and not accepted: the shortcut goes to the action.
                event->ignore();
                return true;
            }
        }
    }
    return false;
}

}  // namespace tallimo
