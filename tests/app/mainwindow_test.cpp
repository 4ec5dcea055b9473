/*
 * Tests the main window of the bookkeeping app by driving it as a user would, with the window
 * started from a test::Desk. Each test builds a fresh Window fixture. Most then call prepareFile
 * to write a two-posting book and its settings. start() then returns the MainWindow. The tests
 * change the book through screen choices, key and mouse clicks, or session apply/undo/redo, then
 * check widgets, computed figures and the settings file written on close. Dialog answers, prompter
 * answers and prompter inputs are queued before the action that uses them; the queue is read in
 * order, so each push must come before its click or key.
 */
#include "app/main/mainwindow.h"
#include "accounts/generalledger.h"
#include "accounts/trialbalance.h"
#include "app/journal/entrybar.h"
#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/linelist.h"
#include "app/widgets/linelistmodel.h"
#include "storage/bookfile.h"
#include "support/book.h"
#include "support/desk.h"
#include "support/sessionedits.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

namespace tallimo {
namespace {

using test::Line;
using test::NameAttempt;

// A file with two postings, named in the settings as the last file.
struct Window : test::Desk {
    // The two postings are 1000 on 2024/01/10 and 500 on 2024/01/31, both on account 0, so debit
    // totals of 1500 and 1000 recur through the tests below.
    void prepareFile(const QString& name = QStringLiteral("商店2024")) {
        BasicDesk::prepareFile(name,
                               test::Book().postings({Line("2024/01/10", "1000", 0, u"売上"),
                                                      Line("2024/01/31", "500", 0, u"売上")}),
                               {1200, 800});
    }
};

// With no prepared file, start() runs the first-start path, which uses the queued business type
// and then the queued name attempt.
TEST(MainWindow, FirstStartLeadsThroughTypeAndNameToAnOpenFile) {
    // The file name is the attempt's name followed by its year: テスト会 and 2024 give テスト会2024, and
    // that file must exist in the data folder afterwards.
    Window t;
    t.dialogs.types.push_back(BusinessType::NonProfit);
    t.dialogs.names.push_back(NameAttempt{QStringLiteral("テスト会"), 2024});
    MainWindow& w = t.start();
    EXPECT_EQ(w.fileNameField()->text(), QStringLiteral("テスト会2024"));
    EXPECT_TRUE(QFileInfo::exists(t.home.data(QStringLiteral("テスト会2024"))));
    EXPECT_EQ(t.session.editState(), EditState::Unchanged);
    EXPECT_EQ(w.settings().windowState, WindowState::Maximised);
    EXPECT_TRUE(PlacementFor(w.settings(), false).maximised);
    // The non-profit list ends with slot 85 as its 83rd item.
    ASSERT_EQ(w.accountSelector()->count(), 83);
    // Index 82 is the last of the 83 items, so this checks the list ends where the non-profit
    // chart does.
    EXPECT_TRUE(w.accountSelector()->itemText(82).startsWith(QStringLiteral("85")));
    EXPECT_EQ(w.screenSelector()->currentIndex(), 0);
    EXPECT_TRUE(w.screenPanel(0)->isVisibleTo(&w));
    EXPECT_FALSE(w.screenPanel(2)->isVisibleTo(&w));
    // Typing starts in the date field.
    EXPECT_EQ(w.focusWidget(), w.entryBar()->dayField());
}

// A settings file whose last file is an empty line or the backup folder's
// name: the untitled file opens, with no word about a damaged file.
TEST(MainWindow, StartUpWithNoUsableLastFileOpensTheUntitledFile) {
    // The empty string and "Bak" are each written in turn as the settings file's first line, each
    // with a fresh fixture.
    for (const char* first : {"", "Bak"}) {
        Window t;
        t.prepareFile(QStringLiteral("無題"));
        QFile settings(t.home.folders.settings);
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        QByteArray bytes = settings.readAll();
        settings.close();
        // Everything before the first CRLF is replaced, so the rest of the settings file stays as
        // prepareFile wrote it.
        bytes.replace(0, bytes.indexOf("\r\n"), first);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(bytes);
        settings.close();

        MainWindow& w = t.start();
        // An empty list of prompter texts means no message at all was shown during start-up.
        EXPECT_EQ(t.prompter.texts(), QStringList()) << first;
        EXPECT_EQ(w.fileNameField()->text(), QStringLiteral("無題"));
        // Two postings prove the prepared 無題 file was read, not a new empty one.
        EXPECT_EQ(t.session.book().journal.size(), 2);
    }
}

// Screen 0 is the journal, 1 the ledger and 2 the trial balance, as the visibility checks below
// show.
TEST(MainWindow, ScreensAndTheCutOff) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    ASSERT_EQ(w.fileNameField()->text(), QStringLiteral("商店2024"));
    // The ledger is made when its screen is shown, not with the journal's;
    // so are the trial balance's figures, though the cut-off (the print
    // dialog's period end on every screen) is the last posting's day at once.
    EXPECT_TRUE(w.ledgerLines().isEmpty());
    EXPECT_TRUE(w.trialBalance().Karikata[0].isEmpty());
    EXPECT_EQ(w.cutOffBox()->text(), QStringLiteral("2024/01/31"));

    w.screenSelector()->setCurrentIndex(1);
    EXPECT_TRUE(w.accountSelector()->isVisible());
    EXPECT_FALSE(w.cutOffBox()->isVisible());
    // Ledger row 2 leads to journal row 1 below, so ledger rows are one ahead of the account's
    // postings here.
    EXPECT_EQ(w.ledgerLines().size(), 3);
    // A ledger row leads to its posting in the journal.
    w.ledgerList()->selectRow(2);
    EXPECT_EQ(w.journalList()->selectedRow(), 1);

    w.screenSelector()->setCurrentIndex(2);
    EXPECT_FALSE(w.accountSelector()->isVisible());
    EXPECT_TRUE(w.cutOffBox()->isVisible());
    EXPECT_TRUE(w.screenPanel(2)->isVisible());
    EXPECT_FALSE(w.screenPanel(0)->isVisible());
    EXPECT_EQ(w.cutOffBox()->text(), QStringLiteral("2024/01/31"));
    // 1500 is 1000 + 500, both postings on or before the 2024/01/31 cut-off.
    EXPECT_EQ(w.trialBalance().Karikata[0], QStringLiteral("1500"));

    QLineEdit* box = w.cutOffBox();
    QTest::keyClick(box, Qt::Key_Up);
    // Up steps one day earlier, to 2024/01/30, which drops the 500 posting of 01/31 and leaves
    // 1000.
    EXPECT_EQ(box->text(), QStringLiteral("2024/01/30"));
    EXPECT_EQ(w.trialBalance().Karikata[0], QStringLiteral("1000"));
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down steps a month later; 2024/01/30 has no February match, so the day is capped at 29
    // in the leap year.
    EXPECT_EQ(box->text(), QStringLiteral("2024/02/29"));
    EXPECT_EQ(w.trialBalance().Karikata[0], QStringLiteral("1500"));

    // An unfinished date changes nothing, and the arrows have nothing to step.
    box->setText(QStringLiteral("2024/01/0"));
    // The cut-off still holds the unfinished text, so the figures keep the last valid cut-off's
    // 1500.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->text(), QStringLiteral("2024/01/0"));
    EXPECT_EQ(w.trialBalance().Karikata[0], QStringLiteral("1500"));

    // Choosing the screen again takes the last posting's day.
    w.screenSelector()->setCurrentIndex(0);
    // Leaving for screen 0 and coming back resets the cut-off, whatever was typed.
    w.screenSelector()->setCurrentIndex(2);
    EXPECT_EQ(box->text(), QStringLiteral("2024/01/31"));
}

// The ledger and the trial balance shown follow each edit, its undo and its
// redo without being worked out anew, and read as if they had been: a
// posting of the account put in before others, one of another account, a
// correction that moves a posting off the account and past the cut-off, a
// deletion, a move.
TEST(MainWindow, ScreensShownFollowEditsAsIfWorkedOutAnew) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    const AccountBook& book = t.session.book();
    // The edits run in order on the same book, each left applied after its redo. Traced from 1000,
    // 500, they give 300, 1000, 500; then 300, 70, 1000, 500; then 300, 70, 900, 500; then 70,
    // 900, 500; and finally 900, 70, 500.
    const BookEdit edits[] = {
        {QStringLiteral("記帳"), {JournalEdit::insert(0, Line("2024/01/05", "300", 0, u"前", 61))}},
        {QStringLiteral("記帳"), {JournalEdit::insert(1, Line("2024/01/06", "70", 61, u"他", 1))}},
        {QStringLiteral("訂正"),
         {JournalEdit::replace(2, Line("2024/02/10", "900", 1, u"移", 40))}},
        {QStringLiteral("削除"), {JournalEdit::remove(0)}},
        {QStringLiteral("移動"),
         {JournalEdit::remove(0), JournalEdit::insert(1, Line("2024/01/06", "70", 61, u"他", 1))}},
    };
    // The shown ledger is compared with one built afresh for account 0. The shown trial balance is
    // compared with one recomputed at the cut-off box's current text.
    const auto expectFollowed = [&](int screen) {
        if (screen == 1) {
            const QStringList built = BuildLedger(book, 0).value();
            EXPECT_EQ(w.ledgerLines(), built);
            EXPECT_EQ(w.ledgerStatus()->text(), LedgerStatusText(built).value());
        } else {
            const TrialBalance anew = RecomputeTrialBalance(book, w.cutOffBox()->text()).value();
            EXPECT_EQ(w.trialBalance().Karikata, anew.Karikata);
            EXPECT_EQ(w.trialBalance().Kashikata, anew.Kashikata);
            EXPECT_EQ(w.trialBalance().ZanG, anew.ZanG);
        }
    };
    // The trial-balance pass starts from the book the ledger pass left, so both screens see the
    // same kinds of edit on different data.
    for (const int screen : {1, 2}) {
        SCOPED_TRACE(screen);
        w.screenSelector()->setCurrentIndex(screen);
        for (const BookEdit& edit : edits) {
            SCOPED_TRACE(edit.label.toStdString());
            t.session.apply(edit);
            expectFollowed(screen);
            // Undo and redo must both report success, or the checks after them would compare
            // against an unchanged book.
            ASSERT_TRUE(t.session.undo());
            expectFollowed(screen);
            ASSERT_TRUE(t.session.redo());
            expectFollowed(screen);
        }
    }
}

TEST(MainWindow, StatusLinesUnderTheJournalAndTheLedger) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    // The status is read only after processEvents, so any update queued on the event loop has run
    // first.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.journalStatus()->text(), u"仕訳 2 件　金額合計 1500");
    // Between the list and the entry bar, covering neither.
    const QRect status = w.journalStatus()->geometry();
    EXPECT_GT(status.top(), w.journalList()->geometry().bottom());
    EXPECT_LE(status.bottom(), w.entryBar()->geometry().top());

    // A deleted posting is counted out.
    w.journalList()->selectRow(0);
    // The Yes answers the confirmation that the Delete key raises; without it the posting would
    // not be removed.
    t.prompter.answers.push_back(MessageAnswer::Yes);
    QTest::keyClick(w.journalList(), Qt::Key_Delete);
    ASSERT_EQ(t.session.book().journal.size(), 1);
    QCoreApplication::processEvents();
    // Deleting row 0 removes the 1000 posting, leaving one posting of 500.
    EXPECT_EQ(w.journalStatus()->text(), u"仕訳 1 件　金額合計 500");
    // Recorded and corrected postings, in one burst of edits.
    t.session.apply({QStringLiteral("記帳"),
                     {JournalEdit::insert(1, Line("2024/02/01", "250", 0, u"売上")),
                      JournalEdit::replace(0, Line("2024/01/31", "700", 0, u"売上")),
                      JournalEdit::insert(2, Line("2024/02/02", "50", 0, u"売上"))}});
    QCoreApplication::processEvents();
    EXPECT_EQ(w.journalStatus()->text(), u"仕訳 3 件　金額合計 1000");
    // Removing row 2 drops the 50, leaving 700 + 250 = 950.
    t.session.apply({QStringLiteral("削除"), {JournalEdit::remove(2)}});
    QCoreApplication::processEvents();
    EXPECT_EQ(w.journalStatus()->text(), u"仕訳 2 件　金額合計 950");

    w.screenSelector()->setCurrentIndex(1);
    // All postings are on account 0's debit side, so the ledger shows 950 debit, 0 credit and a
    // 950 balance.
    EXPECT_EQ(w.ledgerStatus()->text(), u"借方合計 950　貸方合計 0　残高 950");
    EXPECT_TRUE(w.ledgerStatus()->isVisible());
}

// Unsaved changes show at a glance beside the file's name, and the title
// stays as it is.
TEST(MainWindow, UnsavedChangesShowBesideTheFileName) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    QCoreApplication::processEvents();
    const QString title = w.windowTitle();
    EXPECT_FALSE(w.unsavedMark()->isVisible());

    t.session.apply(
        {QStringLiteral("記帳"), {JournalEdit::insert(2, Line("2024/02/01", "250", 0, u"売上"))}});
    // The mark is checked straight after apply, with no processEvents, so it must update at once.
    EXPECT_TRUE(w.unsavedMark()->isVisible());
    EXPECT_EQ(w.unsavedMark()->text(), kUnsavedMark);
    // The mark sits to the right of the file name field and on the same top line.
    EXPECT_GT(w.unsavedMark()->geometry().left(), w.fileNameField()->geometry().right());
    EXPECT_EQ(w.unsavedMark()->geometry().top(), w.fileNameField()->geometry().top());
    EXPECT_EQ(w.windowTitle(), title);

    // Saving through the Save action must clear both the edit state and the mark.
    w.action(Command::Save)->trigger();
    EXPECT_EQ(t.session.editState(), EditState::Unchanged);
    EXPECT_FALSE(w.unsavedMark()->isVisible());
    // Taking the change back after the save is a change again.
    ASSERT_TRUE(t.session.undo());
    EXPECT_TRUE(w.unsavedMark()->isVisible());
}

TEST(MainWindow, SheetClicksRenameAndSetOpeningBalances) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    w.screenSelector()->setCurrentIndex(2);
    TrialBalanceSheet* sheet = w.trialBalanceScreen()->sheet();

    // The queued text answers the name prompt raised by clicking account 5's name cell.
    t.prompter.inputs.push_back(QStringLiteral("外貨預金"));
    QTest::mouseClick(sheet, Qt::LeftButton, {}, TrialBalanceSheet::nameRect(5).center());
    EXPECT_EQ(t.session.book().chart.accounts[5].KamoName, QStringLiteral("外貨預金"));
    // The account selector's item is rebuilt from the new name as well as the book.
    EXPECT_EQ(w.accountSelector()->itemText(5), KamoText(5, u"外貨預金"));
    EXPECT_EQ(t.session.editState(), EditState::Modified);

    t.prompter.inputs.push_back(QStringLiteral("12000"));
    QTest::mouseClick(sheet, Qt::LeftButton, {}, TrialBalanceSheet::openingBalanceRect(0).center());
    EXPECT_EQ(t.session.book().chart.accounts[0].ZenKuri, QStringLiteral("12000"));
    // The balance adds the 12000 opening balance to the 1500 of postings, giving 13500.
    EXPECT_EQ(w.trialBalance().Zan[0], QStringLiteral("13500"));

    // Cancel leaves the balance as it was.
    t.prompter.inputs.push_back(QString());
    QTest::mouseClick(sheet, Qt::LeftButton, {}, TrialBalanceSheet::openingBalanceRect(0).center());
    EXPECT_EQ(t.session.book().chart.accounts[0].ZenKuri, QStringLiteral("12000"));

    // A figure that is no number is refused, not read up to its first
    // other character.
    t.prompter.inputs.push_back(QStringLiteral("80万"));
    QTest::mouseClick(sheet, Qt::LeftButton, {},
                      TrialBalanceSheet::openingBalanceRect(35).center());
    EXPECT_TRUE(
        t.prompter.last().text.startsWith(QStringLiteral("「80万」は金額として読めません")));
    EXPECT_EQ(t.session.book().chart.accounts[35].ZenKuri, QString());
}

// Opening balances that do not balance are told under the sheet, until they do.
TEST(MainWindow, TheSheetSaysByHowMuchTheOpeningBalancesDiffer) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    w.screenSelector()->setCurrentIndex(2);
    TrialBalanceScreen* screen = w.trialBalanceScreen();
    QLabel* notice = screen->openingBalanceNotice();
    EXPECT_FALSE(notice->isVisible());

    // Grouping commas are accepted in the amount, and the notice prints the difference in the same
    // form.
    t.prompter.inputs.push_back(QStringLiteral("1,200,000"));
    QTest::mouseClick(screen->sheet(), Qt::LeftButton, {},
                      TrialBalanceSheet::openingBalanceRect(0).center());
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              QStringLiteral("※前期繰越額が一致していません：資産合計が負債・純資産合計より "
                             "1,200,000 多くなっています"));
    // Below the part of the screen the sheet scrolls in.
    EXPECT_GE(notice->geometry().top(), screen->scrollBar()->geometry().bottom());
    // The notice's bottom edge is the screen's last pixel row.
    EXPECT_EQ(notice->geometry().bottom(), screen->height() - 1);

    // Setting account 35 to the same 1200000 balances the opening figures, so the notice hides.
    t.prompter.inputs.push_back(QStringLiteral("1200000"));
    QTest::mouseClick(screen->sheet(), Qt::LeftButton, {},
                      TrialBalanceSheet::openingBalanceRect(35).center());
    EXPECT_FALSE(notice->isVisible());
}

TEST(MainWindow, ArrowKeysOnTheScreenSelectorKeepMovingThroughTheScreens) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    w.activateWindow();
    // The window must be active, or the key clicks below would not reach the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QComboBox* selector = w.screenSelector();
    selector->setFocus(Qt::TabFocusReason);
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}};
    for (auto [key, screen] : steps) {
        // Keys go to whichever widget holds focus, so a screen change that took focus away would
        // send the next key elsewhere.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(selector->currentIndex(), screen);
        EXPECT_TRUE(w.screenPanel(screen)->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), selector) << screen;
    }
    // Chosen from elsewhere, a screen still hands the focus to its first box.
    w.entryBar()->focusField(EntryFocus::Day);
    selector->setCurrentIndex(1);
    // After the change of screen, focus moves from the entry bar's day field to the ledger's
    // account selector.
    EXPECT_EQ(QApplication::focusWidget(), w.accountSelector());
}

TEST(MainWindow, ListFontAndSpacingFollowTheRules) {
    // Worked values: width 798 gives 9 points, 1064 and 1400 give 12, and 700 gives 7.
    const std::pair<int, double> widths[] = {{798, 9}, {1064, 12}, {1400, 12}, {700, 7}};
    for (auto [width, points] : widths) EXPECT_EQ(ListFontSizeForWidth(width), points) << width;
    // Any size other than 9 toggles to 9, and 9 toggles to 12.
    EXPECT_EQ(ToggledListFontSize(12), 9);
    EXPECT_EQ(ToggledListFontSize(11), 9);
    EXPECT_EQ(ToggledListFontSize(9), 12);

    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    w.resize(798, 600);
    EXPECT_EQ(w.journalList()->listFontSize(), 9);
    // At 9 points the starting spacing gives rows 22 high; with spacing off they are 14, and at 12
    // points with spacing off, 18.
    EXPECT_EQ(w.journalList()->itemHeight(), 22);
    w.toggleLineSpacing();
    EXPECT_EQ(w.ledgerList()->itemHeight(), 14);
    w.toggleListFontSize();
    EXPECT_EQ(w.ledgerList()->listFontSize(), 12);
    EXPECT_EQ(w.journalList()->itemHeight(), 18);
    // Below the minimum the layout stays as it was.
    w.resize(500, 600);
    // At 500 wide the lists keep the width they had at 798.
    EXPECT_EQ(w.journalList()->width(), 798);
}

TEST(MainWindow, WheelScrollsTheSheetWithinItsRange) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    w.resize(1000, 600);
    w.screenSelector()->setCurrentIndex(2);
    QScrollBar* bar = w.trialBalanceScreen()->scrollBar();
    ASSERT_TRUE(bar->isEnabled());
    // The wheel event is sent to the window at (5, 5), so the bar can only move if the window
    // passes the wheel to the sheet.
    const auto wheel = [&w](int delta) {
        QWheelEvent e(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &e);
    };
    wheel(120);  // away from the user at the top
    EXPECT_EQ(bar->value(), 0);
    wheel(-120);
    // One downward notch of 120 moves the bar 30.
    EXPECT_EQ(bar->value(), 30);
    bar->setValue(bar->maximum());
    // Three notches past the end leave the bar at its maximum.
    wheel(-360);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(MainWindow, ClosingAsksToSaveAndWritesTheSettings) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    // Activation selects the last journal row, row 1, and clears the pending first activation.
    w.handleActivation();
    EXPECT_EQ(w.journalList()->selectedRow(), 1);
    EXPECT_FALSE(w.firstActivationPending());

    // The appended posting makes the book unsaved, so closing must ask.
    test::AppendPosting(t.session, test::Book().sales(1).build().journal.first());
    t.prompter.answers.push_back(MessageAnswer::Cancel);
    // Cancel keeps the window: close() returns false and the window stays visible.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());

    // Spacing is toggled off before the close, so the settings written must hold 0.
    w.toggleLineSpacing();
    // No closes without saving the book, yet the settings are still written.
    t.prompter.answers.push_back(MessageAnswer::No);
    EXPECT_TRUE(w.close());
    const auto s = ReadSettings(t.home.folders.settings);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lastFileName, QStringLiteral("商店2024"));
    EXPECT_EQ(s->listLineSpacing, 0);
    EXPECT_EQ(s->windowState, WindowState::Normal);
    // Sizes are stored as pixels times 15.
    EXPECT_EQ(s->windowWidth, w.width() * 15);
}

TEST(MainWindow, LineSpacingAboveOneIsKeptAndShownCapped) {
    EXPECT_EQ(LineList::itemHeightFor(9, 2), 32);
    // Any spacing above 2 gives the same height as 2, 32 at 9 points.
    EXPECT_EQ(LineList::itemHeightFor(9, 255), LineList::itemHeightFor(9, 2));

    Window t;
    t.prepareFile();
    // The settings file is rewritten with spacing 5 before start, so the window reads it on
    // opening.
    AppSettings stored = *ReadSettings(t.home.folders.settings);
    stored.listLineSpacing = 5;
    ASSERT_TRUE(WriteSettings(t.home.folders.settings, stored));
    MainWindow& w = t.start();
    w.show();
    w.resize(798, 600);
    EXPECT_EQ(w.listLineSpacing(), 5);
    EXPECT_EQ(w.journalList()->itemHeight(), 32);
    EXPECT_TRUE(w.close());
    // The stored 5 is written back as read, not the capped value used for drawing.
    EXPECT_EQ(ReadSettings(t.home.folders.settings)->listLineSpacing, 5);

    // Toggling switches any spacing off, and then on as 1.
    w.toggleLineSpacing();
    EXPECT_EQ(w.listLineSpacing(), 0);
    w.toggleLineSpacing();
    EXPECT_EQ(w.listLineSpacing(), 1);
}

TEST(MainWindow, StartedWithArgumentsKeepsThePlacementRead) {
    Window t;
    t.prepareFile();
    // Started with arguments, the placement read gives neither maximised nor a normal geometry.
    MainWindow& w = t.start(true);
    EXPECT_FALSE(PlacementFor(w.settings(), true).maximised);
    EXPECT_FALSE(PlacementFor(w.settings(), true).normalGeometry);
    w.show();
    w.resize(900, 700);
    EXPECT_TRUE(w.close());
    const auto s = ReadSettings(t.home.folders.settings);
    EXPECT_EQ(s->windowState, WindowState::Normal);
    // The saved width stays 1200 * 15, not the resized 900 * 15.
    EXPECT_EQ(s->windowWidth, 1200 * 15);
}

TEST(MainWindow, FileListPanelOpensAFile) {
    Window t;
    t.prepareFile();
    MainWindow& w = t.start();
    w.show();
    const AccountBook other = test::Book().posting(Line("2025/04/01", "9", 0, u"売上"));
    // A second book is written into the data folder, so the file list holds two names.
    ASSERT_TRUE(WriteBook(t.home.data(QStringLiteral("別会社2025")), other).ok());

    w.action(Command::Open)->trigger();
    EXPECT_TRUE(w.fileListPanel()->isVisible());
    // The toolbar is disabled while the file list panel is open and enabled again once a file is
    // opened.
    EXPECT_FALSE(w.toolbarStrip()->isEnabled());
    ASSERT_EQ(w.fileList()->count(), 2);
    w.fileList()->setCurrentItem(
        w.fileList()->findItems(QStringLiteral("別会社2025"), Qt::MatchExactly).first());
    w.fileListCommand(FileListAction::Open);
    EXPECT_FALSE(w.fileListPanel()->isVisible());
    EXPECT_TRUE(w.toolbarStrip()->isEnabled());
    EXPECT_EQ(w.fileNameField()->text(), QStringLiteral("別会社2025"));
    // The journal list shows the other book's single posting.
    EXPECT_EQ(w.journalList()->model()->rowCount(), 1);
    EXPECT_EQ(t.session.taxItems().size(), 17);
}

TEST(MainWindow, StartUpPlacementAndCutOffSteps) {
    AppSettings s;
    s.windowState = WindowState::Normal;
    s.windowWidth = 15000;
    s.windowHeight = 9000;
    s.windowLeft = 300;
    s.windowTop = 150;
    const Placement normal = PlacementFor(s, false);
    EXPECT_FALSE(normal.maximised);
    // Each stored value is divided by 15: 300, 150, 15000 and 9000 become 20, 10, 1000 and 600.
    EXPECT_EQ(normal.normalGeometry, QRect(20, 10, 1000, 600));
    s.windowState = WindowState::Minimised;  // a window left minimised opens maximised
    EXPECT_TRUE(PlacementFor(s, false).maximised);

    // 2024/03/31 has no 31st in February, so one month earlier caps at the leap day, 2024/02/29.
    EXPECT_EQ(StepCutOff(u"2024/03/31", DateStep::MonthEarlier), QStringLiteral("2024/02/29"));
    EXPECT_EQ(StepCutOff(u"2024/12/31", DateStep::DayLater), QStringLiteral("2025/01/01"));
    // An unpadded date is accepted, and the result is written with two-digit month and day.
    EXPECT_EQ(StepCutOff(u"2024/1/5", DateStep::DayLater), QStringLiteral("2024/01/06"));
    // An empty cut-off yields no value rather than a date.
    EXPECT_FALSE(StepCutOff(u"", DateStep::DayEarlier));
    // The minor number is padded to two digits, 1 becoming 01, and the text ends in five spaces.
    EXPECT_EQ(VersionText(25, 1), QStringLiteral("Ver. 25.01     "));
}

}  // namespace
}  // namespace tallimo
