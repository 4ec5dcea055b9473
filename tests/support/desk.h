// One program run for the window tests: a temporary home, the scripted
// prompter and dialogs, the session over them, and the main window once
// started.
#pragma once

#include "apphome.h"
#include "scriptedprompter.h"

#include "app/main/mainwindow.h"
#include "storage/bookfile.h"

#include <gtest/gtest.h>

#include <QSize>
#include <QTest>
#include <functional>
#include <memory>

namespace tallimo::test {

template <class PrompterT = ScriptedPrompter>
struct BasicDesk {
    // A home of its own; the program folder holds the given chart files.
    explicit BasicDesk(QStringList charts = AllCharts())
        : ownHome(std::make_unique<TempHome>(std::move(charts))),
          home(*ownHome),
          dialogs(prompter),
          session(home.folders, prompter, dialogs) {
        dialogs.dataFolder = home.folders.data();
    }
    // A further run over a home that outlives this desk.
    explicit BasicDesk(TempHome& shared)
        : home(shared), dialogs(prompter), session(home.folders, prompter, dialogs) {
        dialogs.dataFolder = home.folders.data();
    }

    // Writes `book` as the data file `name` and names it in the settings as
    // the last file, in a normal window of `size` pixels.
    void prepareFile(const QString& name, const AccountBook& book, QSize size) {
        ASSERT_TRUE(WriteBook(home.data(name), book).ok());
        WriteStartSettings(home, name, size.width(), size.height());
    }

    MainWindow& start(bool withArguments = false) {
        window = std::make_unique<MainWindow>(session, prompter);
        window->startUp(withArguments);
        return *window;
    }

    // Started, then shown where the settings place it and activated as a
    // user's start leaves it. `beforeShow` sees the window between the two.
    MainWindow& startShown(const std::function<void(MainWindow&)>& beforeShow = {}) {
        start(false);
        if (beforeShow) beforeShow(*window);
        window->showAsPlaced();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->handleActivation();
        return *window;
    }

    std::unique_ptr<TempHome> ownHome;  // empty when the home is shared
    TempHome& home;
    PrompterT prompter;
    ScriptedDialogs dialogs;
    BookSession session;
    std::unique_ptr<MainWindow> window;
};

using Desk = BasicDesk<>;

}  // namespace tallimo::test
