#include "app/main/commandkeyguard.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace tallimo {

CommandKeyGuard::CommandKeyGuard(QWidget* window, QList<QAction*> actions)
    : window_(window), actions_(std::move(actions)) {}

bool CommandKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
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
