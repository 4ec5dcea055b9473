// Keeps the window's command keys for the window's commands.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace tallimo {

// Text fields claim some keys for their own editing before any shortcut sees
// them (on X11, Ctrl+E moves to the end of the line), so a command key typed
// in the date or the description would do nothing. Watching the whole
// application, this lets the window's enabled command keys through to their
// actions whenever the focus is inside that window; dialogs keep their keys.
// The one exception: a field that has typing of its own to undo or redo keeps
// those keys.
class CommandKeyGuard : public QObject {
public:
    // The actions must outlive the guard.
    CommandKeyGuard(QWidget* window, QList<QAction*> actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QList<QAction*> actions_;
};

}  // namespace tallimo
