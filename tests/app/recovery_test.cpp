// Nothing recorded is lost however the program ends: the recovery copy, the
// start after an unclean end, the settings written as the file changes, and
// a new book that meets an existing file.
#include "session/recovery.h"
#include "app/journal/entrybar.h"
#include "app/main/mainwindow.h"
#include "app/main/uncleanend.h"
#include "session/endsignals.h"
#include "support/book.h"
#include "support/desk.h"
#include "support/readback.h"
#include "support/sessionedits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace tallimo {
namespace {

using test::ReadBytes;

const QString kFile = QStringLiteral("商店2024");

struct Desk : test::Desk {
    using test::Desk::Desk;
    // The file with one posting, named in the settings.
    void prepare() { prepareFile(kFile, test::Book().sales(1), {900, 600}); }
    void addPosting() {
        test::AppendPosting(session, test::Book().sales(1).build().journal.first());
    }
    QStringList recoveryCopies() const {
        return QDir(RecoveryStore::in(home.folders.appData).folder()).entryList(QDir::Files);
    }
};

TEST(Recovery, UnsavedChangesAreOfferedAtTheNextStartAndRestoredAsModified) {
    test::TempHome home;
    QByteArray onDisk;
    {
        Desk d(home);
        d.prepare();
        onDisk = ReadBytes(home.data(kFile));
        d.start();
        EXPECT_TRUE(d.recoveryCopies().isEmpty());
        d.addPosting();
        d.addPosting();
        // The copy follows within the delay, without anything else happening.
        ASSERT_TRUE(d.window->recoveryKeeper()->writePending());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.recoveryCopies().isEmpty(); }, 5000));
        EXPECT_EQ(d.recoveryCopies(), QStringList{kFile});
        // Ended here without a close, as by a signal.
    }
    EXPECT_EQ(ReadBytes(home.data(kFile)), onDisk);

    Desk d(home);
    d.prompter.answers.push_back(MessageAnswer::Yes);
    d.start();
    ASSERT_FALSE(d.prompter.asked.isEmpty());
    EXPECT_TRUE(d.prompter.asked.first().text.startsWith(kRecoveryQuestion));
    EXPECT_FALSE(d.prompter.asked.first().noByDefault);
    EXPECT_EQ(d.session.fileName(), kFile);
    EXPECT_EQ(d.session.book().journal.size(), 3);
    EXPECT_EQ(d.session.editState(), EditState::Modified);
    EXPECT_EQ(ReadBytes(home.data(kFile)), onDisk);

    // Saved as usual, the copy is gone.
    d.window->action(Command::Save)->trigger();
    EXPECT_TRUE(d.recoveryCopies().isEmpty());
    EXPECT_EQ(test::ReadBack(home.data(kFile), home.folders.chart).journal.size(), 3);
}

TEST(Recovery, DeclinedCopyIsKeptInTheBackupFolderAndACloseLeavesNone) {
    test::TempHome home;
    {
        Desk d(home);
        d.prepare();
        d.start();
        d.addPosting();
        d.window->keepForUncleanEnd();
    }
    {
        Desk d(home);
        d.prompter.answers.push_back(MessageAnswer::No);
        d.start();
        EXPECT_EQ(d.session.book().journal.size(), 1);
        EXPECT_TRUE(d.recoveryCopies().isEmpty());
        EXPECT_EQ(test::ReadBack(home.backup(kFile + kUnsavedCopySuffix), home.folders.chart)
                      .journal.size(),
                  2);

        // A normal close where the user declines to save: nothing to offer.
        d.addPosting();
        d.window->keepForUncleanEnd();
        d.prompter.answers.push_back(MessageAnswer::No);
        EXPECT_TRUE(d.window->close());
        EXPECT_TRUE(d.recoveryCopies().isEmpty());
    }
    {
        // A copy older than its file (saved since by other means) is not
        // offered either.
        Desk d(home);
        RecoveryStore store = RecoveryStore::in(home.folders.appData);
        ASSERT_TRUE(store.keep(test::Book().sales(5).build(), kFile));
        QFile file(home.data(kFile));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                         QFileDevice::FileModificationTime);
        file.close();
        d.start();
        EXPECT_TRUE(d.prompter.asked.isEmpty());
        EXPECT_EQ(d.session.book().journal.size(), 1);
        EXPECT_TRUE(d.recoveryCopies().isEmpty());
    }
}

TEST(Recovery, WithoutSettingsTheStartShowsTheBooksInsteadOfMakingANewOne) {
    Desk d;
    const AccountBook book = test::Book().sales(2);
    ASSERT_TRUE(WriteBook(d.home.data(kFile), book).ok());
    const QByteArray onDisk = ReadBytes(d.home.data(kFile));
    ASSERT_FALSE(QFileInfo::exists(d.home.folders.settings));
    MainWindow& w = d.startShown();
    EXPECT_EQ(d.dialogs.typeQuestions, 0);
    EXPECT_TRUE(w.fileListPanel()->isVisible());
    EXPECT_EQ(w.fileList()->currentItem()->text(), kFile);
    // Ended here, the next start would still find no settings naming a book
    // that is not there.
    EXPECT_FALSE(QFileInfo::exists(d.home.folders.settings));

    // Enter opens it; the settings name it at once, not only at the close.
    QTest::keyClick(w.fileList(), Qt::Key_Return);
    EXPECT_EQ(d.session.fileName(), kFile);
    EXPECT_EQ(d.session.book().journal.size(), 2);
    EXPECT_EQ(ReadSettings(d.home.folders.settings)->lastFileName, kFile);
    EXPECT_EQ(ReadBytes(d.home.data(kFile)), onDisk);
}

TEST(Recovery, ANewBookNeverReplacesAnExistingFileWithoutACopy) {
    Desk d;
    d.prepare();
    d.start();
    const QByteArray old = ReadBytes(d.home.data(kFile));
    d.dialogs.types.push_back(BusinessType::Corporate);
    d.dialogs.names.push_back(test::NameAttempt{QStringLiteral("商店"), 2024});
    d.prompter.answers.push_back(MessageAnswer::No);
    d.dialogs.names.push_back(std::nullopt);
    EXPECT_FALSE(d.session.newBook());
    const Message& question = d.prompter.asked.last();
    EXPECT_TRUE(question.noByDefault);
    EXPECT_TRUE(question.text.contains(QStringLiteral("Bak/商店2024.置換前")))
        << question.text.toStdString();
    EXPECT_EQ(ReadBytes(d.home.data(kFile)), old);

    d.dialogs.types.push_back(BusinessType::Corporate);
    d.dialogs.names.push_back(test::NameAttempt{QStringLiteral("商店"), 2024});
    d.prompter.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(d.session.newBook());
    EXPECT_TRUE(d.session.book().journal.isEmpty());
    EXPECT_EQ(ReadBytes(d.home.backup(kFile + kReplacedCopySuffix)), old);
}

// Run by the kill test below as a program of its own: opens the book and
// records a posting every few milliseconds, saying each on standard output,
// until a signal ends it.
TEST(RecoveryKill, Child) {
    const QString program = qEnvironmentVariable("TALLIMO_KILL_CHILD_PROGRAM");
    if (program.isEmpty()) GTEST_SKIP() << "run by the kill test";
    // The home of the run, which the tests' start-up replaced with its own.
    const QByteArray home = qgetenv("TALLIMO_KILL_CHILD_HOME");
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    const Folders folders = ResolveFolders(program);
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs(prompter);
    BookSession session(folders, prompter, dialogs);
    MainWindow window(session, prompter);
    EndSignals endSignals;
    KeepBookAtUncleanEnd(*qGuiApp, endSignals, window);
    window.startUp(false);
    window.show();
    EntryBar& bar = *window.entryBar();
    for (int i = 1;; ++i) {
        EntryFields fields = bar.fields();
        fields.day = QStringLiteral("2024/06/01");
        fields.kingaku = QString::number(i);
        bar.setFields(fields);
        Q_EMIT bar.recordRequested(EntryMode::Normal);
        if (session.book().journal.size() == qsizetype(i) + 1) {
            std::printf("recorded %d\n", i);
            std::fflush(stdout);
        }
        QTest::qWait(QRandomGenerator::global()->bounded(20));
    }
}

// Ended by SIGTERM at random moments, the program keeps every posting it had
// recorded, and the user's file is never touched. TALLIMO_KILL_RUNS sets the
// number of runs (50 for the full check).
TEST(RecoveryKill, EndedAtRandomMomentsKeepsEveryRecordedPosting) {
    const int runs = qEnvironmentVariableIsSet("TALLIMO_KILL_RUNS")
                         ? qEnvironmentVariableIntValue("TALLIMO_KILL_RUNS")
                         : 3;
    int restored = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        test::TempHome home;
        Desk(home).prepare();
        const QByteArray onDisk = ReadBytes(home.data(kFile));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TALLIMO_KILL_CHILD_HOME"), home.home);
        env.insert(QStringLiteral("TALLIMO_KILL_CHILD_PROGRAM"), home.program);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RecoveryKill.Child")});
        ASSERT_TRUE(child.waitForStarted());
        QTest::qWait(300 + QRandomGenerator::global()->bounded(1500));
        ::kill(pid_t(child.processId()), SIGTERM);
        ASSERT_TRUE(child.waitForFinished(20000));

        int recorded = 0;
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("recorded (\\d+)")).globalMatch(out))
            recorded = m.captured(1).toInt();
        EXPECT_EQ(ReadBytes(home.data(kFile)), onDisk);
        if (recorded == 0) continue;  // ended before its first posting
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);

        Desk d(home);
        d.prompter.answers.push_back(MessageAnswer::Yes);
        d.start();
        EXPECT_GE(d.session.book().journal.size(), 1 + recorded);
        EXPECT_EQ(d.session.editState(), EditState::Modified);
        ++restored;
    }
    std::printf("%d of %d runs restored a recovery copy\n", restored, runs);
}

}  // namespace
}  // namespace tallimo
