// The main window's side of the hand-off from the delivery-slip program: the
// key relayed on the per-user socket, and the posting read into the entry bar.
#include "app/journal/entrybar.h"
#include "app/journal/journalcontroller.h"
#include "app/main/mainwindow.h"
#include "session/handoff.h"

#include <QComboBox>
#include <QScreen>

namespace tallimo {

void MainWindow::receiveHandOff(const QString& text) {
    Q_EMIT handOffReceived(text);
    const std::optional<RelayedKey> key = ParseRelayedKey(text);
    if (!key) return;
    switch (CommandForKey(*key)) {
        case RelayedCommand::ReadHandOffFile:
            readHandOffFile();
            break;
        case RelayedCommand::ConvertBusinessType:
            if (currentScreen() == Screen::TrialBalance) convertBusinessType();
            break;
        case RelayedCommand::None:
            break;
    }
}

void MainWindow::readHandOffFile() {
    screenSelector_->setCurrentIndex(0);
    entryBar_->focusField(EntryFocus::Day);
    const std::optional<HandOff> handOff =
        ReadHandOffFile(HandOffFilePath(session_.folders().appData));
    if (!handOff) return;
    // The list's next selection change must not overwrite the handed-off
    // values.
    journalController_->listState().ignoreNextListClick = true;
    entryBar_->setFields(
        FillEntryFromHandOff(*handOff, entryBar_->accountItems(), entryBar_->fields()));
    // Passing through both account fields puts them and the tax category
    // right as if the user had typed them.
    entryBar_->focusField(EntryFocus::Debit);
    entryBar_->focusField(EntryFocus::Credit);
    entryBar_->focusField(EntryFocus::RecordButton);

    // The user checks the posting in a window of its own size in the middle
    // of the screen, even one that was maximised or minimised.
    showNormal();
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        const QSize size = frameGeometry().size();
        move(area.x() + (area.width() - size.width()) / 2,
             area.y() + (area.height() - size.height()) / 2);
    }
    activateWindow();
}

}  // namespace tallimo
