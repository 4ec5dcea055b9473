// Undo and redo as the user reaches them: the keys and the toolbar's command,
// what the command names, the journal showing the line brought back, and the
// sheet following a renamed account taken back.
#include "app/journal/entrybar.h"
#include "app/main/mainwindow.h"
#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/linelist.h"
#include "support/book.h"
#include "support/desk.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tallimo {
namespace {

using test::Line;

struct Window : test::Desk {
    MainWindow& open() {
        prepareFile(QStringLiteral("商店2024"),
                    test::Book().postings({Line("2024/01/10", "1000", 0, u"売上", 40),
                                           Line("2024/01/31", "500", 0, u"雑収入", 40)}),
                    {1200, 800});
        MainWindow& w = startShown();
        return w;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST(UndoRedo, ADeletionIsTakenBackAndDoneAgainByKeys) {
    Window t;
    MainWindow& w = t.open();
    QAction* undo = w.action(Command::Undo);
    QAction* redo = w.action(Command::Redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(w.toolbarButton(Command::Undo)->isEnabled());

    w.journalList()->selectRow(0);
    w.journalList()->setFocus();
    t.prompter.answers.push_back(MessageAnswer::Yes);
    t.press(Qt::Key_Delete, Qt::NoModifier);
    ASSERT_EQ(t.session.book().journal.size(), 1);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す：削除 2024/01/10 売上"));
    EXPECT_EQ(w.toolbarButton(Command::Undo)->toolTip(),
              QStringLiteral("元に戻す：削除 2024/01/10 売上 (Ctrl+Z)"));

    // From the date field, as after any posting: the field has no typing of
    // its own to take back, so the key takes back the deletion.
    w.entryBar()->focusField(EntryFocus::Day);
    t.press(Qt::Key_Z);
    ASSERT_EQ(t.session.book().journal.size(), 2);
    EXPECT_EQ(t.session.book().journal[0], Line("2024/01/10", "1000", 0, u"売上", 40));
    EXPECT_EQ(w.journalList()->selectedRow(), 0);
    EXPECT_EQ(t.session.editState(), EditState::Unchanged);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("やり直し：削除 2024/01/10 売上"));

    t.press(Qt::Key_Y);
    EXPECT_EQ(t.session.book().journal.size(), 1);
    EXPECT_EQ(t.session.editState(), EditState::Modified);
    t.press(Qt::Key_Z);
    t.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(t.session.book().journal.size(), 1);
    // The toolbar's button does the same.
    QTest::mouseClick(w.toolbarButton(Command::Undo), Qt::LeftButton);
    EXPECT_EQ(t.session.book().journal.size(), 2);
}

TEST(UndoRedo, AFieldWithTypingOfItsOwnKeepsTheKeysUntilItHasNone) {
    Window t;
    MainWindow& w = t.open();
    w.journalList()->selectRow(1);
    t.prompter.answers.push_back(MessageAnswer::Yes);
    w.journalList()->setFocus();
    t.press(Qt::Key_Delete, Qt::NoModifier);
    ASSERT_EQ(t.session.book().journal.size(), 1);

    w.entryBar()->focusField(EntryFocus::Tekiyou);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(field);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("abc"));
    t.press(Qt::Key_Z);
    EXPECT_NE(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(t.session.book().journal.size(), 1);
    // Typing taken back to its start, the next Ctrl+Z is the book's.
    while (field->isUndoAvailable()) t.press(Qt::Key_Z);
    t.press(Qt::Key_Z);
    EXPECT_EQ(t.session.book().journal.size(), 2);
}

TEST(UndoRedo, ARenameTakenBackShowsTheOldNameEverywhere) {
    Window t;
    MainWindow& w = t.open();
    w.screenSelector()->setCurrentIndex(2);
    TrialBalanceSheet* sheet = w.trialBalanceScreen()->sheet();
    const QString before = w.accountSelector()->itemText(5);
    t.prompter.inputs.push_back(QStringLiteral("外貨預金"));
    QTest::mouseClick(sheet, Qt::LeftButton, {}, TrialBalanceSheet::nameRect(5).center());
    ASSERT_EQ(w.accountSelector()->itemText(5), KamoText(5, u"外貨預金"));
    t.prompter.inputs.push_back(QStringLiteral("12000"));
    QTest::mouseClick(sheet, Qt::LeftButton, {}, TrialBalanceSheet::openingBalanceRect(0).center());
    ASSERT_EQ(w.trialBalance().Zan[0], QStringLiteral("13500"));

    w.action(Command::Undo)->trigger();
    EXPECT_EQ(w.trialBalance().Zan[0], QStringLiteral("1500"));
    EXPECT_TRUE(
        w.action(Command::Undo)->text().startsWith(QStringLiteral("元に戻す：科目名変更 05")));
    w.action(Command::Undo)->trigger();
    EXPECT_EQ(w.accountSelector()->itemText(5), before);
    EXPECT_EQ(t.session.editState(), EditState::Unchanged);
}

}  // namespace
}  // namespace tallimo
