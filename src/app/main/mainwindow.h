// The main window: the toolbar strip with its second row, the four screens
// in one place, the file-list panel, and the start-up and shut-down of the
// program around them. Each screen has its own controller (journal, ledger,
// trial balance, monthly trend); the window routes the commands and keys to
// them. Start-up and shut-down are in windowstart.cpp, the keys in
// windowkeys.cpp.
#pragma once

#include "app/dialogs/filelistpanel.h"
#include "app/ledger/accountselector.h"
#include "app/main/commands.h"
#include "app/print/reportcommands.h"
#include "ledger/trialbalance.h"
#include "session/ledgersession.h"
#include "session/outsidecommands.h"
#include "session/settings.h"
#include "session/windowrules.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QAction;
class QListWidget;
class QKeyEvent;
class QMenu;

namespace tallimo {

// Beside the file's name while the book has unsaved changes.
inline const QString kUnsavedMark = QStringLiteral("● 未保存");

class CommandKeyGuard;
class EntryBar;
class ImageButton;
class JournalController;
class JournalStatusLine;
class LedgerScreen;
class LineList;
class LineListModel;
class MonthlyController;
class MonthlyScreen;
class QuickEntryPanel;
class RecoveryKeeper;
class TrialBalanceController;
class TrialBalanceScreen;

// Which group of picture buttons shows the hover frame; one at a time.
enum class HoverFrame { None, Toolbar, FileList, QuickEntry, EntryBar, TrialBalance };

class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(LedgerSession& session, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up from the screens on: lists, folders, settings, placement, the
    // last file and the version. The window is not shown yet.
    void startUp(bool startedWithArguments);
    // Shows the window where the settings placed it.
    void showAsPlaced();
    // The program is ending without a close (SIGTERM, the desktop session's
    // end): the unsaved book goes into the recovery copy and the settings are
    // written. Nothing is asked.
    void keepForUncleanEnd();
    RecoveryKeeper* recoveryKeeper() const { return recovery_.get(); }

    // The parts a user works with, for the tests and the next features.
    QComboBox* screenSelector() const { return screenSelector_; }
    AccountSelector* accountSelector() const { return accountSelector_; }
    QLineEdit* cutOffBox() const { return cutOff_; }
    QLineEdit* fileNameField() const { return fileName_; }
    // Shown beside the file's name while the book has unsaved changes.
    QLabel* unsavedMark() const { return unsavedMark_; }
    LineList* journalList() const { return journal_; }
    LineList* ledgerList() const;
    QWidget* screenPanel(int index) const { return screens_[size_t(index)]; }
    LedgerScreen* ledgerScreen() const { return ledgerScreen_; }
    TrialBalanceScreen* trialBalanceScreen() const { return trialScreen_; }
    TrialBalanceController* trialBalanceController() const { return trialController_; }
    MonthlyScreen* monthlyScreen() const { return monthlyScreen_; }
    MonthlyController* monthlyController() const { return monthlyController_; }
    ReportCommands& reportCommands() const { return *reports_; }
    // What the report commands are given: the screen shown and what it shows.
    ReportRequest reportRequest() const;
    EntryBar* entryBar() const { return entryBar_; }
    QuickEntryPanel* quickEntryPanel() const { return quickEntryPanel_; }
    JournalController* journalController() const { return journalController_; }
    QWidget* toolbarStrip() const { return toolbar_; }
    FileListPanel* fileListPanel() const { return fileListPanel_; }
    QListWidget* fileList() const;
    // The action of each command, which its button and its keys trigger,
    // and the toolbar's button for a command (nullptr for the others).
    QAction* action(Command command) const { return actions_[size_t(command)]; }
    ImageButton* toolbarButton(Command command) const;
    QStringList ledgerLines() const;
    // The lines under the journal and ledger lists: the postings and their
    // total, the account's totals and balance.
    QLabel* journalStatus() const;
    QLabel* ledgerStatus() const;
    const TrialBalance& trialBalance() const;
    // The screen the selector shows.
    Screen currentScreen() const;
    const AppSettings& settings() const { return settings_; }
    int listLineSpacing() const { return settings_.listLineSpacing; }
    bool firstActivationPending() const { return firstActivationPending_; }

    // Commands.
    void showScreen(int index);
    void fileListCommand(FileListAction action);
    void saveAs();  // a click on the file-name field
    void toggleListFontSize();
    void toggleLineSpacing();
    void handleActivation();
    // The year-end button and the conversion key (yearendcommands.cpp).
    void carryForwardYear();
    void convertBusinessType();
    // A text that arrived on the per-user socket; the hand-off of postings
    // takes it from here.
    void receiveHandOff(const QString& text);
    // Shift+F12: the journal screen, with the posting of the hand-off file in
    // the entry bar and the focus on the record button (handoffcommands.cpp).
    void readHandOffFile();
    // What the help, web-site and companion commands ask of the desktop;
    // tests put recorders here.
    void setDesktop(DesktopHooks desktop) { desktop_ = std::move(desktop); }

Q_SIGNALS:
    void handOffReceived(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildSecondRow();
    void buildScreens();
    void buildJournalScreen(QWidget* screen);
    void buildFileListPanel();
    void buildCommands();
    void run(Command command);
    void buildCommandKeys();  // windowkeys.cpp
    // The keys of the journal list and the file-name field (windowkeys.cpp);
    // false for an event they leave alone.
    bool filterJournalKey(QKeyEvent* key);
    bool filterFileNameEvent(QEvent* event);
    void applyLayout();
    void layoutSecondRow();
    void setListFontSize(double points);
    void applyLineSpacing();
    void fillAccountLists();
    void afterBookReplaced();
    void openFileListPanel();
    void closeFileListPanel();
    void showHoverFrame(HoverFrame frame, ImageButton* button);
    void hideHoverFrame();
    void watchForHoverHide(QWidget* widget);
    // After every change, undo and redo: the screens show the book as it is.
    void showEditedBook(BookParts parts, const BookEdit& edit);
    // The undo and redo commands name the steps they would take.
    void showHistory();
    void undoOrRedo(bool undo);
    Result<void> writeSettings();  // windowstart.cpp
    void rememberLastFile();       // windowstart.cpp

    LedgerSession& session_;
    Prompter& prompter_;
    DesktopHooks desktop_;
    AppSettings settings_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    bool startedWithArguments_ = false;
    bool firstActivationPending_ = false;
    HoverFrame shownHoverFrame_ = HoverFrame::None;
    ImageButton* highlighted_ = nullptr;

    QWidget* toolbar_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* band_ = nullptr;
    QComboBox* screenSelector_ = nullptr;
    AccountSelector* accountSelector_ = nullptr;
    QLabel* cutOffLabel_ = nullptr;
    QLineEdit* cutOff_ = nullptr;
    QLabel* fileNameLabel_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QLabel* unsavedMark_ = nullptr;
    QList<ImageButton*> toolbarButtons_;
    std::array<QAction*, kCommandCount> actions_{};
    // The window's command keys; they wait while the file-list panel is up.
    QList<QAction*> commandKeys_;
    // Destroyed with the window's members, before the actions it watches.
    std::unique_ptr<CommandKeyGuard> keyGuard_;

    std::array<QWidget*, 4> screens_{};
    QLabel* journalHeading_ = nullptr;
    LineList* journal_ = nullptr;
    LineListModel* journalModel_ = nullptr;
    JournalStatusLine* journalStatus_ = nullptr;
    EntryBar* entryBar_ = nullptr;
    QuickEntryPanel* quickEntryPanel_ = nullptr;
    JournalController* journalController_ = nullptr;
    LedgerScreen* ledgerScreen_ = nullptr;
    TrialBalanceScreen* trialScreen_ = nullptr;
    TrialBalanceController* trialController_ = nullptr;
    MonthlyScreen* monthlyScreen_ = nullptr;
    MonthlyController* monthlyController_ = nullptr;
    ReportCommands* reports_ = nullptr;
    QMenu* listOption_ = nullptr;

    FileListPanel* fileListPanel_ = nullptr;
    // An undo or redo is being carried out (the journal shows its line).
    bool undoing_ = false;
};

}  // namespace tallimo
