// The main window: the toolbar strip with its second row, the four screens
// in one place, the file-list panel, and the start-up and shut-down of the
// program around them.
#pragma once

#include "app/main/commands.h"
#include "ledger/accountmaintenance.h"
#include "ledger/trialbalance.h"
#include "session/ledgersession.h"
#include "session/outsidecommands.h"
#include "session/settings.h"
#include "session/windowrules.h"

#include <QFrame>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QAction;
class QListWidget;
class QMenu;

namespace tallimo {

class CommandKeyGuard;
class EntryBar;
class ImageButton;
class JournalController;
class LineList;
class LineListModel;
class MonthlyController;
class MonthlyScreen;
class QuickEntryPanel;
class RecoveryKeeper;
class TrialBalanceScreen;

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
    QComboBox* accountSelector() const { return accountSelector_; }
    QLineEdit* cutOffBox() const { return cutOff_; }
    QLineEdit* fileNameField() const { return fileName_; }
    LineList* journalList() const { return journal_; }
    LineList* ledgerList() const { return ledger_; }
    QWidget* screenPanel(int index) const { return screens_[size_t(index)]; }
    TrialBalanceScreen* trialBalanceScreen() const { return trialScreen_; }
    MonthlyScreen* monthlyScreen() const { return monthlyScreen_; }
    MonthlyController* monthlyController() const { return monthlyController_; }
    EntryBar* entryBar() const { return entryBar_; }
    QuickEntryPanel* quickEntryPanel() const { return quickEntryPanel_; }
    JournalController* journalController() const { return journalController_; }
    QWidget* toolbarStrip() const { return toolbar_; }
    QFrame* fileListPanel() const { return fileListPanel_; }
    QListWidget* fileList() const { return fileList_; }
    // The action of each command, which its button and its keys trigger,
    // and the toolbar's button for a command (nullptr for the others).
    QAction* action(Command command) const { return actions_[size_t(command)]; }
    ImageButton* toolbarButton(Command command) const;
    const QStringList& ledgerLines() const { return ledgerLines_; }
    // The lines under the journal and ledger lists: the postings and their
    // total, the account's totals and balance.
    QLabel* journalStatus() const { return journalStatus_; }
    QLabel* ledgerStatus() const { return ledgerStatus_; }
    const TrialBalance& trialBalance() const { return trialBalance_; }
    // The screen the selector shows.
    Screen currentScreen() const;
    const AppSettings& settings() const { return settings_; }
    int listLineSpacing() const { return settings_.listLineSpacing; }
    bool firstActivationPending() const { return firstActivationPending_; }

    // Commands.
    void showScreen(int index);
    void fileListCommand(int index);  // 0 open, 1 close, 2 delete
    void saveAs();                    // a click on the file-name field
    void recomputeTrialBalance();
    void buildLedger();
    // Soon after the journal changed: its status line. Recorded and deleted
    // postings move the kept total; any other change has the journal counted
    // again, once for a burst of edits.
    void scheduleJournalStatus(bool recount);
    void addToJournalTotal(int first, int last, bool removed);
    void toggleListFontSize();
    void toggleLineSpacing();
    void handleActivation();
    void renameAccount(int slot);
    void changeOpeningBalance(int slot);
    // The sheet's year-end button and the conversion key (yearendcommands.cpp).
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
    void buildScreens();
    void buildFileListPanel();
    void buildCommands();
    void run(Command command);
    // The quick-entry panel reports its buttons by number.
    void triggerButton(int number);
    void buildCommandKeys();
    void applyLayout();
    void layoutSecondRow();
    void setListFontSize(double points);
    void applyLineSpacing();
    void fillAccountLists();
    void afterBookReplaced();
    void openFileListPanel();
    void closeFileListPanel();
    void showHoverFrame(int frame, ImageButton* button);
    void hideHoverFrame();
    void watchForHoverHide(QWidget* widget);
    // A rename or an opening balance: the operation runs on a copy of the
    // book, and the chart it leaves becomes one step of the session.
    void changeChart(const QString& label,
                     const std::function<MaintenanceOutcome(AccountBook&)>& change);
    MaintenanceDialogs maintenanceDialogs();
    // After every change, undo and redo: the screens show the book as it is.
    void showEditedBook(BookParts parts, const BookEdit& edit);
    // The undo and redo commands name the steps they would take.
    void showHistory();
    void undoOrRedo(bool undo);
    void reportOverflow(const Failure& failure);
    Result<void> writeSettings();
    void rememberLastFile();

    LedgerSession& session_;
    Prompter& prompter_;
    DesktopHooks desktop_;
    AppSettings settings_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    bool startedWithArguments_ = false;
    bool firstActivationPending_ = false;
    int shownHoverFrame_ = 0;
    ImageButton* highlighted_ = nullptr;

    QWidget* toolbar_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* band_ = nullptr;
    QComboBox* screenSelector_ = nullptr;
    QComboBox* accountSelector_ = nullptr;
    QLabel* cutOffLabel_ = nullptr;
    QLineEdit* cutOff_ = nullptr;
    QLabel* fileNameLabel_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QList<ImageButton*> toolbarButtons_;
    std::array<QAction*, kCommandCount> actions_{};
    // The window's command keys; they wait while the file-list panel is up.
    QList<QAction*> commandKeys_;
    // Destroyed with the window's members, before the actions it watches.
    std::unique_ptr<CommandKeyGuard> keyGuard_;

    std::array<QWidget*, 4> screens_{};
    QLabel* journalHeading_ = nullptr;
    QLabel* ledgerHeading_ = nullptr;
    LineList* journal_ = nullptr;
    LineList* ledger_ = nullptr;
    LineListModel* journalModel_ = nullptr;
    LineListModel* ledgerModel_ = nullptr;
    QLabel* journalStatus_ = nullptr;
    QLabel* ledgerStatus_ = nullptr;
    bool journalStatusPending_ = false;
    // The total of the journal's amounts while it is known.
    std::optional<FixedAmount> journalTotal_;
    EntryBar* entryBar_ = nullptr;
    QuickEntryPanel* quickEntryPanel_ = nullptr;
    JournalController* journalController_ = nullptr;
    TrialBalanceScreen* trialScreen_ = nullptr;
    MonthlyScreen* monthlyScreen_ = nullptr;
    MonthlyController* monthlyController_ = nullptr;
    QMenu* listOption_ = nullptr;

    QFrame* fileListPanel_ = nullptr;
    QListWidget* fileList_ = nullptr;
    std::array<ImageButton*, 3> fileListButtons_{};

    QStringList ledgerLines_;
    TrialBalance trialBalance_;
    // An undo or redo is being carried out (the journal shows its line).
    bool undoing_ = false;
};

}  // namespace tallimo
