// The year-end from the trial-balance sheet's button and the conversion key,
// answered through the scripted prompter and dialogs.
#include "accounts/yearend.h"
#include "app/main/mainwindow.h"
#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/linelist.h"
#include "storage/bookfile.h"
#include "support/book.h"
#include "support/desk.h"
#include "support/readback.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace tallimo {
namespace {

using test::Line;
using test::NameAttempt;
using test::ReadBytes;

const QString kClosed = QStringLiteral("商店2024");
const QString kNext = QStringLiteral("商店2025");

void ClickYearEnd(MainWindow& w) {
    QTest::mouseClick(w.trialBalanceScreen()->yearEndButton(), Qt::LeftButton);
}

TEST(YearEndWindow, FromTheSheetsButtonToBothFilesOnDisk) {
    test::Desk t;
    t.prepareFile(kClosed,
                  test::Book()
                      .opening(0, "100000")
                      .opening(35, "100000")
                      .postings({Line("2024/04/01", "50000", 0, u"売上", 40),
                                 Line("2024/04/05", "30000", 61, u"家賃", 0)}),
                  {1200, 800});
    // A companion that notes how it was started.
    const QString companion = t.home.program + QStringLiteral("/bralfen");
    {
        QFile script(companion);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/started\"\n");
    }
    QFile::setPermissions(companion, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MainWindow& w = t.startShown();
    w.screenSelector()->setCurrentIndex(2);
    const QByteArray closedBefore = ReadBytes(t.home.data(kClosed));

    // Cancelling the confirmation does nothing.
    t.prompter.answers.push_back(MessageAnswer::Cancel);
    ClickYearEnd(w);
    EXPECT_TRUE(t.prompter.last().text.startsWith(QStringLiteral("次年度繰越処理を行いますか？")));
    EXPECT_EQ(t.prompter.last().buttons, MessageButtons::OkCancel);
    EXPECT_EQ(ReadBytes(t.home.data(kClosed)), closedBefore);

    t.prompter.answers.push_back(MessageAnswer::Ok);
    t.dialogs.names.push_back(NameAttempt{QStringLiteral("商店"), 2025});
    t.prompter.answers.push_back(MessageAnswer::Yes);  // the closing statements
    ClickYearEnd(w);

    EXPECT_EQ(w.fileNameField()->text(), kNext);
    EXPECT_EQ(t.session.editState(), EditState::Unchanged);
    EXPECT_EQ(w.journalList()->model()->rowCount(), 0);
    EXPECT_EQ(w.trialBalance().Zan[0], u"120000");  // the new year's opening balance
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const AccountBook closed = test::ReadBack(t.home.data(kClosed), t.home.folders.chart);
    const AccountBook next = test::ReadBack(t.home.data(kNext), t.home.folders.chart);
    EXPECT_EQ(closed.nextYearFile, kNext);
    EXPECT_EQ(closed.journal.size(), 2);
    EXPECT_EQ(next.chart.accounts[0].ZenKuri, u"120000");
    EXPECT_EQ(next.chart.accounts[85].ZenKuri, u"20000");
    EXPECT_TRUE(next.journal.isEmpty());
    EXPECT_EQ(ReadBytes(t.home.folders.appData + QStringLiteral("/bralfen.ini")).count("\r\n"),
              kClosingHandOffLineCount);
    const QString started = t.home.program + QStringLiteral("/started");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ReadBytes(started).isEmpty(); }, 5000));
    EXPECT_EQ(ReadBytes(started), QByteArray("rpapp\n"));
}

TEST(YearEndWindow, ConversionKeyOnlyOnTheTrialBalanceScreen) {
    test::Desk t;
    t.prepareFile(kClosed, test::Book().posting(Line("2024/04/01", "50000", 0, u"売上", 40)),
                  {1200, 800});
    MainWindow& w = t.startShown();
    const QKeyCombination key(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Slash);
    QTest::keyClick(&w, key.key(), key.keyboardModifiers());  // journal screen: nothing
    EXPECT_EQ(t.session.book().type, BusinessType::Corporate);

    w.screenSelector()->setCurrentIndex(2);
    t.prompter.answers.push_back(MessageAnswer::Yes);
    QTest::keyClick(&w, key.key(), key.keyboardModifiers());
    EXPECT_EQ(t.session.book().type, BusinessType::Individual);
    EXPECT_EQ(t.session.editState(), EditState::Modified);
    // The account lists show the sole proprietor's chart at once.
    EXPECT_EQ(w.accountSelector()->count(), 82);
    EXPECT_TRUE(w.accountSelector()->itemText(39).contains(QStringLiteral("元入金")));
    EXPECT_EQ(w.trialBalance().Zan[0], u"50000");
}

}  // namespace
}  // namespace tallimo
