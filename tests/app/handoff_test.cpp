// A posting handed over by the delivery-slip program: the relayed key, the
// entry bar filled from the hand-off file, and recording it.
#include "session/handoff.h"
#include "app/journal/entrybar.h"
#include "app/journal/journalcontroller.h"
#include "app/main/mainwindow.h"
#include "model/cp932.h"
#include "model/journal.h"
#include "model/text.h"
#include "support/book.h"
#include "support/desk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace tallimo {
namespace {

using test::Kamo;
using test::Line;

const QString kFile = QStringLiteral("商店2024");

struct Desk : test::Desk {
    MainWindow& start() {
        prepareFile(kFile,
                    test::Book().taxSwitch().journal({Line("2024/05/01", "1000", 0, u"売上", 40)}),
                    {900, 600});
        MainWindow& w = startShown();
        w.entryBar()->setToday([] { return QDate(2024, 6, 15); });
        return w;
    }
    // The file as the delivery-slip program writes it.
    void handOff(const char* utf8Lines) {
        QFile f(HandOffFilePath(home.folders.appData));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(*cp932::encode(QString::fromUtf8(utf8Lines)));
    }
    EntryBar& bar() { return *window->entryBar(); }
    void showTrialBalance() { window->screenSelector()->setCurrentIndex(2); }
};

const char kExample[] = "2024/06/01\r\n8\r\n40\r\n商品代#$%&A社\r\n12#$%&000\r\n";

void ExpectExampleReady(Desk& d) {
    EntryBar& bar = d.bar();
    EXPECT_EQ(d.window->screenSelector()->currentIndex(), 0);
    EXPECT_EQ(bar.dayField()->text(), QStringLiteral("2024/06/01"));
    EXPECT_EQ(bar.debitField()->currentText(), Kamo(8));
    EXPECT_EQ(bar.creditField()->currentText(), Kamo(40));
    EXPECT_EQ(bar.tekiyouField()->text(), QStringLiteral("商品代,A社"));
    EXPECT_EQ(bar.kingakuField()->text(), QStringLiteral("12,000"));
    EXPECT_EQ(bar.taxSelector()->currentText(), QStringLiteral("課売10"));
    EXPECT_EQ(QApplication::focusWidget(), bar.recordButton());
    EXPECT_TRUE(d.window->journalController()->listState().ignoreNextListClick);
}

TEST(HandOff, RelayedShiftF12FillsTheEntryBarReadyToRecord) {
    Desk d;
    MainWindow& w = d.start();
    d.handOff(kExample);
    d.showTrialBalance();
    // Other keys, and texts that are no key, do nothing.
    for (const char* text : {"123_0", "123_2", "123_3", "SEND", "1231", "123_65537"}) {
        w.receiveHandOff(QString::fromLatin1(text));
        EXPECT_EQ(w.screenSelector()->currentIndex(), 2) << text;
    }
    w.showMaximized();
    QTest::qWait(0);

    w.receiveHandOff(QStringLiteral("123_1"));
    ExpectExampleReady(d);
    // A normal window in the middle of the screen.
    EXPECT_FALSE(w.isMaximized());
    EXPECT_FALSE(w.isMinimized());
    const QRect area = w.screen()->availableGeometry();
    EXPECT_LE((w.frameGeometry().center() - area.center()).manhattanLength(), 2);

    // Enter records it; the comma goes into the book as "、".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const Journal& journal = d.session.book().journal;
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(LineTekiyou(journal.last()).trimmed(), QStringLiteral("商品代、Ａ社"));
    EXPECT_EQ(LineKingaku(journal.last()), FixedAmount::parse(u"12000"));
    EXPECT_EQ(LineKarikataNo(journal.last()), 8);
}

TEST(HandOff, ShiftF12ReadsTheSameFileAgainAndWithoutOneOnlyShowsTheJournal) {
    Desk d;
    MainWindow& w = d.start();
    d.handOff(kExample);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ShiftModifier);
    ExpectExampleReady(d);

    d.bar().tekiyouField()->setText(QStringLiteral("別の摘要"));
    d.bar().focusField(EntryFocus::Tekiyou);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ShiftModifier);
    ExpectExampleReady(d);

    // No file: the journal screen with the focus in the date field, the
    // fields as they were.
    QFile::remove(HandOffFilePath(d.home.folders.appData));
    d.showTrialBalance();
    w.receiveHandOff(QStringLiteral("123_1"));
    EXPECT_EQ(w.screenSelector()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), d.bar().dayField());
    EXPECT_EQ(d.bar().tekiyouField()->text(), QStringLiteral("商品代,A社"));
}

TEST(HandOff, ArrivingWhileAnotherWindowIsActiveSetsTheTaxCategoryOfItsAccounts) {
    Desk d;
    MainWindow& w = d.start();
    d.handOff(kExample);
    // The category of the line selected before; the hand-off is a sale.
    d.bar().taxSelector()->setCurrentIndex(
        d.bar().taxSelector()->findText(QStringLiteral("課仕10")));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(w.isActiveWindow());

    w.receiveHandOff(QStringLiteral("123_1"));
    EXPECT_EQ(d.bar().taxSelector()->currentText(), QStringLiteral("課売10"));
    EXPECT_EQ(d.bar().creditField()->currentText(), Kamo(40));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(d.bar().recordButton(), Qt::Key_Return);
    ASSERT_EQ(d.session.book().journal.size(), 2);
    EXPECT_EQ(LineZeiTag(d.session.book().journal.last()).toString(), QStringLiteral("課売10"));
}

TEST(HandOff, AnAmountWithSeparatorsArrivesWholeOrNotAtAll) {
    struct Case {
        const char* amount;  // as the hand-off file writes it
        const char* shown;
    };
    for (const Case& c :
         {Case{"123#$%&456#$%&789", "123456789"}, Case{"1#$%&234#$%&567#$%&890", "1234567890"},
          Case{"12#$%&000", "12,000"}}) {
        Desk d;
        MainWindow& w = d.start();
        d.handOff((std::string("2024/06/01\r\n8\r\n40\r\n商品代\r\n") + c.amount + "\r\n").c_str());
        w.receiveHandOff(QStringLiteral("123_1"));
        EXPECT_EQ(d.bar().kingakuField()->text(), QString::fromLatin1(c.shown)) << c.amount;
        EXPECT_TRUE(d.prompter.asked.isEmpty()) << c.amount;
    }
    // Too long even without its separators: refused in words, never cut.
    Desk d;
    MainWindow& w = d.start();
    d.handOff("2024/06/01\r\n8\r\n40\r\n商品代\r\n12#$%&345#$%&678#$%&901\r\n");
    w.receiveHandOff(QStringLiteral("123_1"));
    EXPECT_EQ(d.bar().kingakuField()->text(), QString());
    ASSERT_EQ(d.prompter.asked.size(), 1);
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("12,345,678,901")));
    EXPECT_EQ(QApplication::focusWidget(), d.bar().kingakuField());
}

TEST(HandOff, ADateOutsideTheBooksYearIsAskedBeforeItIsRecorded) {
    Desk d;
    MainWindow& w = d.start();
    // The book's year runs from May 2024, the month of its first posting.
    d.handOff("2025/05/01\r\n8\r\n40\r\n商品代\r\n1000\r\n");
    w.receiveHandOff(QStringLiteral("123_1"));
    d.prompter.answers.push_back(MessageAnswer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(d.prompter.asked.size(), 1);
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("2024/05/01～2025/04/30")));
    EXPECT_EQ(d.session.book().journal.size(), 1);
}

TEST(HandOff, LineBreakInsideALineNeverReachesTheBook) {
    Desk d;
    MainWindow& w = d.start();
    d.handOff("2024/06/01\r\n8\r\n40\r\n商品代\nA社\r\n12\r000\r\n");
    w.receiveHandOff(QStringLiteral("123_1"));
    EXPECT_EQ(d.bar().tekiyouField()->text(), QStringLiteral("商品代 A社"));
    EXPECT_EQ(d.bar().kingakuField()->text(), QStringLiteral("12000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(d.session.book().journal.size(), 2);
    EXPECT_EQ(FindControlCharacter(d.session.book().journal.last()), -1);
    EXPECT_EQ(LineTekiyou(d.session.book().journal.last()).trimmed(),
              QStringLiteral("商品代　Ａ社"));
}

TEST(HandOff, RelayedConversionKeyOnlyOnTheTrialBalanceScreen) {
    Desk d;
    MainWindow& w = d.start();
    w.receiveHandOff(QStringLiteral("191_3"));
    EXPECT_EQ(d.session.book().type, BusinessType::Corporate);
    d.showTrialBalance();
    w.receiveHandOff(QStringLiteral("191_1"));
    EXPECT_EQ(d.session.book().type, BusinessType::Corporate);
    d.prompter.answers.push_back(MessageAnswer::Yes);
    w.receiveHandOff(QStringLiteral("191_3"));
    EXPECT_EQ(d.session.book().type, BusinessType::Individual);
}

}  // namespace
}  // namespace tallimo
