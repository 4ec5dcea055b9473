// The main window's start-up and shut-down: the settings, the recovery copy,
// the first book, the window's placement, and what an end keeps.
#include "app/journal/entrybar.h"
#include "app/journal/journalpage.h"
#include "app/main/mainwindow.h"
#include "session/recovery.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#ifndef TALLIMO_VERSION_MAJOR
#define TALLIMO_VERSION_MAJOR 1
#define TALLIMO_VERSION_MINOR 0
#endif

namespace tallimo {

void MainWindow::startUp(bool startedWithArguments) {
    startedWithArguments_ = startedWithArguments;
    session_.beginLoading();
    settings_ = AppSettings{};  // maximised, with line spacing, until settings are read
    screenSelector_->setCurrentIndex(0);
    showScreen(0);
    for (ScreenPage* p : std::as_const(pages_)) p->bookReplaced();
    CreateDataFolders(session_.folders());
    const StartSettings start = LoadStartSettings(session_.folders().settings);
    if (!start.setAsideMessage.isEmpty())
        prompter_.ask(Message{start.setAsideMessage, MessageIcon::Exclamation, MessageButtons::Ok,
                              kMainCaption});
    if (start.settings) {
        settings_ = *start.settings;
        fileName_->setText(settings_.lastFileName);
    }
    session_.setFileName(fileName_->text());
    RecoveryStore store = RecoveryStore::in(session_.folders().appData);
    bool chooseFromList = false;
    if (OfferRecovery(session_, store)) {
        // The restored book stays modified until the user saves it.
    } else if (!start.settings && !session_.dataFileNames().isEmpty()) {
        // Without settings but with books in the data folder this is a user
        // coming back (the settings were lost), not a first start: the new
        // file's steps could end in one of those books being replaced.
        chooseFromList = true;
    } else {
        session_.openBook(false);
    }
    session_.endReadAhead();
    afterBookReplaced();
    version_->setText(VersionText(TALLIMO_VERSION_MAJOR, TALLIMO_VERSION_MINOR));
    firstActivationPending_ = true;
    session_.finishLoading();
    recovery_ = std::make_unique<RecoveryKeeper>(session_, std::move(store));
    recovery_->watch();
    rememberLastFile();
    applyLayout();
    if (chooseFromList) {
        openFileListPanel();
        return;
    }
    // The date field is the first stop of the window's tab order: the user
    // starts typing a posting the moment the window comes up. Its text is
    // selected now, as the window may come up without a focus event.
    if (currentPage() == journal_) journal_->entryBar()->focusField(EntryFocus::Day);
}

void MainWindow::showAsPlaced() {
    const Placement placement = PlacementFor(settings_, startedWithArguments_);
    if (placement.maximised) {
        showMaximized();
        return;
    }
    QList<QRect> areas;
    if (placement.normalGeometry) {
        for (const QScreen* s : QGuiApplication::screens()) areas.append(s->availableGeometry());
        const QRect fitted = FitOntoScreens(*placement.normalGeometry, areas);
        resize(fitted.size());
        move(fitted.topLeft());
    } else {
        resize(Px(kDefaultWidthTwips), Px(kDefaultHeightTwips));
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    showNormal();
    // The frame is known once the window is shown: the title bar and the
    // borders must fit as well.
    const QRect frame = frameGeometry(), inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (!areas.isEmpty() && !margins.isNull()) {
        const QRect outer = FitOntoScreens(frame, areas);
        if (outer != frame) {
            resize(outer.marginsRemoved(margins).size());
            move(outer.topLeft());
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!session_.promptSave()) {
        event->ignore();
        return;
    }
    // The user has said what becomes of the changes; nothing is to be offered
    // at the next start.
    if (recovery_) recovery_->discard();
    // A settings file that cannot be written costs only the window placement
    // and the last file name; the user is told, and the program still ends.
    if (const Result<void> saved = writeSettings(); !saved)
        prompter_.ask(
            Message{saved.message(), MessageIcon::Error, MessageButtons::Ok, kMainCaption});
    event->accept();
}

Result<void> MainWindow::writeSettings() {
    if (!startedWithArguments_ && isVisible() && !isMinimized()) {
        settings_.windowState = isMaximized() ? WindowState::Maximised : WindowState::Normal;
        settings_.windowWidth = Twips(width());
        settings_.windowHeight = Twips(height());
        settings_.windowLeft = Twips(pos().x());
        settings_.windowTop = Twips(pos().y());
    }
    if (session_.fileName().isEmpty()) session_.setFileName(kUntitledName);
    settings_.lastFileName = session_.fileName();
    return WriteSettings(session_.folders().settings, settings_);
}

void MainWindow::rememberLastFile() {
    // Written as soon as the open file changes, not only at a normal close:
    // after an unclean end the next start still finds the user's book.
    // Only a book on disk: while the start waits in the file list no book is
    // open, and naming none would make the next start a first start.
    if (session_.editState() == EditState::Loading || !QFileInfo::exists(session_.filePath()))
        return;
    if (QFileInfo::exists(session_.folders().settings) &&
        settings_.lastFileName == session_.fileName())
        return;
    // Its failure is told at the close, where the settings are written again.
    (void)writeSettings();
}

void MainWindow::keepForUncleanEnd() {
    // Before the start is done (a question of the start still open) the
    // settings hold nothing newer than the file, and the book is not yet the
    // user's.
    if (!recovery_ || session_.editState() == EditState::Loading) return;
    recovery_->writeNow();
    (void)writeSettings();
}

}  // namespace tallimo
