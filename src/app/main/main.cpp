// Tallimo, the desktop program.
#include "app/dialogs/filenamedialog.h"
#include "app/dialogs/qtprompter.h"
#include "app/main/application.h"
#include "app/main/mainwindow.h"
#include "app/main/uncleanend.h"
#include "app/widgets/fonts.h"
#include "model/log.h"
#include "session/appfolders.h"
#include "session/booksession.h"
#include "session/endsignals.h"
#include "session/instance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tallimo::SetApplicationIdentity();
    QApplication::setFont(tallimo::UiFont(9));
    // Qt's own texts (the edit menu of a text box, the print dialogs) in
    // Japanese, whatever the system's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // --verbose writes the log for support to stderr; of every other
    // argument only the presence counts, its text is never used.
    bool startedWithArguments = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0)
            tallimo::EnableVerboseLog();
        else
            startedWithArguments = true;
    }

    const tallimo::Folders folders = tallimo::ResolveFolders(tallimo::ProgramFolder());
    tallimo::SingleInstance instance(folders.appData);
    if (!instance.acquire()) return 0;

    tallimo::QtPrompter prompter(nullptr);
    tallimo::QtBookDialogs dialogs(nullptr, prompter, folders.data());
    tallimo::BookSession session(folders, prompter, dialogs);
    // A large book takes as long to read as the window to build: both at once.
    session.readAheadLastFile();
    tallimo::MainWindow window(session, prompter);

    tallimo::MessageRelay relay;
    QObject::connect(&relay, &tallimo::MessageRelay::textReceived, &window,
                     &tallimo::MainWindow::receiveHandOff);

    tallimo::EndSignals endSignals;
    tallimo::KeepBookAtUncleanEnd(app, endSignals, window);

    window.startUp(startedWithArguments);
    window.showAsPlaced();
    tallimo::StartHandOffRelay(relay, prompter);
    return QApplication::exec();
}
