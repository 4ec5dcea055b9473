// The main window's side of the hand-off from the delivery-slip program: the
// key relayed on the per-user socket, and the posting read into the entry bar.
#include "app/journal/entrybar.h"
#include "app/journal/journalcontroller.h"
#include "app/journal/journalpage.h"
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
            if (currentPage()->traits().yearEndCommands) convertBusinessType();
            break;
        case RelayedCommand::None:
            break;
    }
}

void MainWindow::readHandOffFile() {
    screenSelector_->setCurrentIndex(int(pages_.indexOf(journal_)));
    EntryBar* entryBar = journal_->entryBar();
    entryBar->focusField(EntryFocus::Day);
    const std::optional<HandOff> handOff =
        ReadHandOffFile(HandOffFilePath(session_.folders().appData));
    if (!handOff) return;
    // The list's next selection change must not overwrite the handed-off
    // values.
    journal_->controller()->listState().ignoreNextListClick = true;
    EntryFields fields =
        FillEntryFromHandOff(*handOff, entryBar->accountItems(), entryBar->fields());
    const bool amountTooLong = HandOffAmountTooLong(fields);
    if (amountTooLong) fields.kingaku.clear();
    entryBar->setFields(fields);
    // The rules of the filled fields run here and now, as if the user had
    // typed them and moved on: another program has the focus while the
    // hand-off arrives, so no field of this window would be left.
    if (!entryBar->applyFieldRules()) {
        // The refused field has the focus, and the user has been told.
    } else if (amountTooLong) {
        prompter_.ask(
            Message{QStringLiteral("受け取った金額 %1 は桁数が多すぎるため、入力していません")
                        .arg(handOff->kingaku),
                    MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
        entryBar->focusField(EntryFocus::Kingaku);
    } else {
        entryBar->focusField(EntryFocus::RecordButton);
    }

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
