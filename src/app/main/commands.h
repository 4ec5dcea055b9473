// The commands of the toolbar, the trial-balance sheet and the quick-entry
// panel. Each is one action of the main window (MainWindow::action): its
// button and its keys trigger the action, and the main window runs it. A new
// command is one value in app/widgets/command.h, one line in the table in
// commands.cpp and one case in MainWindow::run.
#pragma once

#include "app/widgets/command.h"
#include "app/widgets/imagebutton.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <array>
#include <span>

namespace tallimo {

struct CommandInfo {
    Command command;
    const char16_t* text;  // the action's text, and its tool tip before the keys
    ButtonPicture picture;
    // The keys that run the command from anywhere in the window; unused
    // places hold QKeyCombination().
    std::array<QKeyCombination, 3> keys{};

    QList<QKeySequence> shortcuts() const;
    // "保存 (Ctrl+S)": the text followed by the keys that do the same.
    QString toolTip() const;
};

// Every command, in the order of the enumeration.
std::span<const CommandInfo> AllCommands();
const CommandInfo& InfoOf(Command command);

}  // namespace tallimo
