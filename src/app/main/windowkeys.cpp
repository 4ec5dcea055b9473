// The main window's keys: the keys of the commands that have no button, the
// journal screen's keys, and the window's event filter over the lists and
// fields whose keys it routes.
#include "app/journal/entrybar.h"
#include "app/journal/journalcontroller.h"
#include "app/journal/linelist.h"
#include "app/journal/quickentrypanel.h"
#include "app/main/mainwindow.h"
#include "app/widgets/imagebutton.h"
#include "app/widgets/keys.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace tallimo {

namespace {

constexpr QKeyCombination kSaveAsKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S);
// The business-type conversion: Ctrl+Shift with the slash key, which reports
// "?" when Shift is held.
constexpr QKeyCombination kConvertKeys[] = {
    QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Slash),
    QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Question)};
// Reads the posting the delivery-slip program left; that program relays the
// same key.
constexpr QKeyCombination kHandOffKey(Qt::ShiftModifier, Qt::Key_F12);
constexpr QKeyCombination kScreenKeys[] = {
    QKeyCombination(Qt::ControlModifier, Qt::Key_1),
    QKeyCombination(Qt::ControlModifier, Qt::Key_2),
    QKeyCombination(Qt::ControlModifier, Qt::Key_3),
    QKeyCombination(Qt::ControlModifier, Qt::Key_4),
};

// The journal screen's keys: in the list, the line buttons' keys; anywhere on
// the screen, the search and the pattern button's two mouse buttons.
constexpr std::pair<JournalButton, QKeyCombination> kListKeys[] = {
    {JournalButton::Copy, QKeyCombination(Qt::ControlModifier, Qt::Key_C)},
    {JournalButton::Delete, QKeyCombination(Qt::NoModifier, Qt::Key_Delete)},
    {JournalButton::MoveUp, QKeyCombination(Qt::AltModifier, Qt::Key_Up)},
    {JournalButton::MoveDown, QKeyCombination(Qt::AltModifier, Qt::Key_Down)},
};
constexpr QKeyCombination kSearchKey(Qt::ControlModifier, Qt::Key_F);
constexpr QKeyCombination kPatternsKey(Qt::ControlModifier, Qt::Key_T);
constexpr QKeyCombination kRegisterPatternKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_T);

QString KeyText(QKeyCombination key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

void MainWindow::buildCommandKeys() {
    const auto addKey = [this](QKeyCombination key, auto command) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        commandKeys_.append(action);
    };
    addKey(kSaveAsKey, &MainWindow::saveAs);
    addKey(kHandOffKey, &MainWindow::readHandOffFile);
    for (QKeyCombination key : kConvertKeys)
        addKey(key, [this] {
            if (currentScreen() == Screen::TrialBalance) convertBusinessType();
        });
    fileName_->setToolTip(WithKeys(fileName_->toolTip(), KeyText(kSaveAsKey)));
    QStringList screenKeys;
    for (int i = 0; i < int(std::size(kScreenKeys)); ++i) {
        addKey(kScreenKeys[i], [this, i] { screenSelector_->setCurrentIndex(i); });
        screenKeys.append(KeyText(kScreenKeys[i]));
    }
    screenSelector_->setToolTip(
        WithKeys(QStringLiteral("画面の切り替え"), screenKeys.join(QStringLiteral(", "))));

    // The journal screen's buttons; their keys act only while it is shown.
    const auto onJournal = [this](auto command) {
        return [this, command] {
            if (currentScreen() == Screen::Journal) command();
        };
    };
    addKey(kSearchKey,
           onJournal([this] { journalController_->journalButton(JournalButton::Search); }));
    addKey(kPatternsKey,
           onJournal([this] { journalController_->quickEntryButton(Qt::LeftButton); }));
    addKey(kRegisterPatternKey, onJournal([this] { journalController_->registerQuickEntry(); }));
    for (const auto& [button, key] : kListKeys) {
        ImageButton* b = entryBar_->imageButton(int(button));
        b->setToolTip(WithKeys(b->toolTip(), KeyText(key)));
    }
    ImageButton* search = entryBar_->imageButton(int(JournalButton::Search));
    search->setToolTip(WithKeys(search->toolTip(), KeyText(kSearchKey)));
    ImageButton* patterns = entryBar_->imageButton(EntryBar::kQuickEntryButton);
    quickEntryPanel_->nameList()->installEventFilter(this);
    quickEntryPanel_->closeButton()->setToolTip(
        WithKeys(action(Command::CloseQuickEntry)->toolTip(), QStringLiteral("Esc")));
    quickEntryPanel_->deleteButton()->setToolTip(
        WithKeys(action(Command::DeleteQuickEntry)->toolTip(), QStringLiteral("Delete")));
    patterns->setToolTip(
        WithKeys(patterns->toolTip(), KeyText(kPatternsKey) + QStringLiteral(": 引用, ") +
                                          KeyText(kRegisterPatternKey) + QStringLiteral(": 登録")));
}

bool MainWindow::filterJournalKey(QKeyEvent* key) {
    const QKeyCombination pressed = key->keyCombination();
    for (const auto& [button, listKey] : kListKeys) {
        if (pressed == listKey) {
            journalController_->journalButton(button);
            return true;
        }
    }
    if (IsMenuKey(key)) {
        const QRect line = journal_->visualRect(journal_->currentIndex());
        listOption_->popup(
            journal_->viewport()->mapToGlobal(line.isValid() ? line.bottomLeft() : QPoint()));
        return true;
    }
    return false;
}

bool MainWindow::filterFileNameEvent(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key) || key->key() == Qt::Key_Space) {
            saveAs();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // After the press has been handled: the dialog is modal.
        QTimer::singleShot(0, this, &MainWindow::saveAs);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == journal_ && event->type() == QEvent::KeyPress)
        return filterJournalKey(static_cast<QKeyEvent*>(event));
    if (quickEntryPanel_ && watched == quickEntryPanel_->nameList() &&
        event->type() == QEvent::KeyPress) {
        // The panel's two image buttons from the keyboard.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Escape) {
            action(key == Qt::Key_Delete ? Command::DeleteQuickEntry : Command::CloseQuickEntry)
                ->trigger();
            return true;
        }
        return false;
    }
    if (watched == fileName_ && filterFileNameEvent(event)) return true;
    if (event->type() == QEvent::MouseMove) hideHoverFrame();
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallimo
