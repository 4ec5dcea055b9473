// One program run without a window: a temporary home, the scripted prompter
// and dialogs, and the session over them. What passes here works for the
// desktop program and the command-line tool alike.
#pragma once

#include "apphome.h"
#include "scriptedprompter.h"

#include "session/booksession.h"

namespace tallimo::test {

struct SessionDesk {
    explicit SessionDesk(QStringList charts = AllCharts())
        : home(std::move(charts)), dialogs(prompter), session(home.folders, prompter, dialogs) {
        dialogs.dataFolder = home.folders.data();
    }

    TempHome home;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    BookSession session;
};

}  // namespace tallimo::test
