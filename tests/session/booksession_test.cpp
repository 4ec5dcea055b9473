#include "session/booksession.h"
#include "session/settings.h"
#include "storage/bookfile.h"
#include "support/book.h"
#include "support/readback.h"
#include "support/sessiondesk.h"
#include "support/sessionedits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace tallimo {
namespace {

using test::NameAttempt;
using test::ReadBytes;

const QString kYear = QString::number(PreselectedYear(QDate::currentDate()));

struct Fixture : test::SessionDesk {
    void addPosting(const QString& day, const QString& amount) {
        const AccountBook& b = session.book();
        const QString line = test::Posting().under(b.chart).on(day).amount(amount);
        session.apply(
            {QStringLiteral("記帳"),
             {JournalEdit::insert(DayInsertionRow(b.journal, LineDayKey(line), true), line)}});
    }
    // A file on disk written by the program itself.
    void writeFile(const QString& name, int postings) {
        ASSERT_TRUE(WriteBook(home.data(name), test::Book().sales(postings)).ok());
    }
};

TEST(Session, FirstStartWithEmptyDataFolderCreatesTheNamedFile) {
    Fixture f;
    f.dialogs.types.push_back(BusinessType::Individual);
    f.dialogs.names.push_back(NameAttempt{QStringLiteral(""), 2024});  // refused: empty
    f.dialogs.names.push_back(NameAttempt{QStringLiteral("A/B"), 2024});
    f.session.openBook();

    EXPECT_EQ(f.dialogs.offeredCompanies, QStringList{QStringLiteral("無題")});
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("空白です")});
    const QString name = QStringLiteral("Ａ□Ｂ2024");
    EXPECT_EQ(f.session.fileName(), name);
    EXPECT_TRUE(QFileInfo::exists(f.home.data(name)));
    EXPECT_EQ(f.session.book().type, BusinessType::Individual);
    EXPECT_TRUE(f.session.book().journal.isEmpty());
    EXPECT_EQ(f.session.taxItems().size(), 17);

    EXPECT_EQ(test::ReadBack(f.home.data(name), f.home.folders.chart).type,
              BusinessType::Individual);
}

TEST(Session, CancellingNewFileKeepsTheOpenBook) {
    Fixture f;
    f.writeFile(QStringLiteral("既存2022"), 2);
    f.session.setFileName(QStringLiteral("既存2022"));
    f.session.openBook();
    ASSERT_EQ(f.session.book().journal.size(), 2);

    f.dialogs.types.push_back(std::nullopt);
    EXPECT_FALSE(f.session.newBook());
    f.dialogs.types.push_back(BusinessType::NonProfit);
    f.dialogs.names.push_back(std::nullopt);
    EXPECT_FALSE(f.session.newBook());

    EXPECT_EQ(f.session.fileName(), QStringLiteral("既存2022"));
    EXPECT_EQ(f.session.book().type, BusinessType::Corporate);
    EXPECT_EQ(f.session.book().journal.size(), 2);
    EXPECT_EQ(f.session.dataFileNames(), QStringList{QStringLiteral("既存2022")});

    // A new file made: the tax list stays as it was until a file is opened.
    f.dialogs.types.push_back(BusinessType::Corporate);
    f.dialogs.names.push_back(NameAttempt{QStringLiteral("新会社"), 2025});
    EXPECT_TRUE(f.session.newBook());
    EXPECT_EQ(f.session.taxItems().size(), 13);
    f.session.openBook();
    EXPECT_EQ(f.session.taxItems().size(), 17);
}

TEST(Session, SaveSaveAsOpenAndDelete) {
    Fixture f;
    f.writeFile(QStringLiteral("商店2024"), 1);
    f.session.setFileName(QStringLiteral("商店2024"));
    f.session.openBook();
    f.session.settleBackup();
    EXPECT_TRUE(QFileInfo::exists(f.home.backup(QStringLiteral("商店2024"))));
    f.addPosting(QStringLiteral("2024/05/01"), QStringLiteral("500"));

    ASSERT_TRUE(f.session.saveBook());
    EXPECT_EQ(f.prompter.last().text, QStringLiteral("商店2024 を保存しました"));
    EXPECT_EQ(f.prompter.last().title, QStringLiteral("保存"));
    EXPECT_EQ(f.session.editState(), EditState::Unchanged);

    // Save under a new name: the old file stays as it was.
    const QByteArray before = ReadBytes(f.home.data(QStringLiteral("商店2024")));
    f.addPosting(QStringLiteral("2024/06/01"), QStringLiteral("700"));
    f.dialogs.names.push_back(NameAttempt{QStringLiteral("支店"), 2025});
    ASSERT_TRUE(f.session.saveAs());
    EXPECT_EQ(f.dialogs.offeredCompanies.last(), QStringLiteral("商店"));
    EXPECT_EQ(f.session.fileName(), QStringLiteral("支店2025"));
    EXPECT_EQ(ReadBytes(f.home.data(QStringLiteral("商店2024"))), before);

    // Naming onto an existing file asks; No keeps the dialog open.
    f.dialogs.names.push_back(NameAttempt{QStringLiteral("商店"), 2024});
    f.dialogs.names.push_back(std::nullopt);
    f.prompter.answers.push_back(MessageAnswer::No);
    EXPECT_FALSE(f.session.saveAs());
    EXPECT_EQ(f.prompter.last().text,
              QStringLiteral("商店2024 は既に存在しています。上書き保存しますか？") + kCrLf +
                  QStringLiteral("上書きする前のファイルは Bak/商店2024.置換前 として残します"));
    EXPECT_TRUE(f.prompter.last().noByDefault);

    // Open the first file again from the list.
    EXPECT_EQ(f.session.openSelectedFile(QStringLiteral("商店2024")),
              BookSession::OpenOutcome::Opened);
    EXPECT_EQ(f.session.book().journal.size(), 2);
    EXPECT_EQ(f.session.taxItems().size(), 17);
    EXPECT_EQ(f.session.openSelectedFile(QStringLiteral("消えた2024")),
              BookSession::OpenOutcome::Refused);
    EXPECT_EQ(f.prompter.last().text, QStringLiteral("消えた2024 は存在しません"));
    EXPECT_EQ(f.session.openSelectedFile({}), BookSession::OpenOutcome::Refused);
    EXPECT_EQ(f.prompter.last().text, QStringLiteral("ファイルが選択されていません"));

    // Delete: No keeps it, Yes removes it; the open book and backup stay.
    f.prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(f.session.deleteSelectedFile(QStringLiteral("商店2024")));
    EXPECT_TRUE(f.session.deleteSelectedFile(QStringLiteral("商店2024")));
    EXPECT_EQ(f.session.dataFileNames(), QStringList{QStringLiteral("支店2025")});
    EXPECT_TRUE(QFileInfo::exists(f.home.backup(QStringLiteral("商店2024"))));
    EXPECT_EQ(f.session.book().journal.size(), 2);
}

// The last file read ahead stands in for the start's open only when it is
// the file opened, unchanged since; the total read with it is given once,
// and only for the journal as read.
TEST(Session, ReadAheadCountsOnlyForTheSameUnchangedFile) {
    const QString name = QStringLiteral("先読み2024");
    AppSettings settings;
    settings.lastFileName = name;
    const FixedAmount threeSales = SumKingaku(test::Book().sales(3).build().journal, 0, 3);
    struct Case {
        const char* what;
        int postingsAfter;  // the file written again after the read began (0: not)
        QString opened;
        qsizetype expected;
    };
    for (const Case& c : {Case{"as read", 0, name, 3}, Case{"rewritten", 5, name, 5},
                          Case{"another file", 0, QStringLiteral("別2024"), 2}}) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.writeFile(name, 3);
        f.writeFile(QStringLiteral("別2024"), 2);
        ASSERT_TRUE(WriteSettings(f.home.folders.settings, settings).ok());
        f.session.readAheadLastFile();
        if (c.postingsAfter) f.writeFile(name, c.postingsAfter);
        f.session.setFileName(c.opened);
        f.session.openBook();
        EXPECT_EQ(f.session.book().journal.size(), c.expected);
        EXPECT_EQ(f.session.book().journal, test::Book().sales(int(c.expected)).build().journal);
        EXPECT_EQ(f.session.takeJournalTotalAsRead(),
                  SumKingaku(f.session.book().journal, 0, c.expected));
        EXPECT_EQ(f.session.takeJournalTotalAsRead(), std::nullopt);
    }

    // Changed since it was read: the total would be wrong, so there is none.
    Fixture f;
    f.writeFile(name, 3);
    f.session.setFileName(name);
    f.session.openBook();
    f.addPosting(QStringLiteral("2024/05/01"), QStringLiteral("500"));
    EXPECT_EQ(f.session.takeJournalTotalAsRead(), std::nullopt);
    f.session.undo();
    EXPECT_EQ(f.session.takeJournalTotalAsRead(), std::nullopt);
    EXPECT_EQ(SumKingaku(f.session.book().journal, 0, 3), threeSales);
}

TEST(Session, NameCleanedByTheWriterIsFollowedFromThenOn) {
    // A file copied in from elsewhere under a name the writer does not keep.
    Fixture f;
    const QString raw = QStringLiteral("a,b;c2024");
    const QString clean = CleanBookFileName(raw);
    ASSERT_NE(clean, raw);
    f.writeFile(raw, 1);
    const QByteArray original = ReadBytes(f.home.data(raw));
    ASSERT_EQ(f.session.openSelectedFile(raw), BookSession::OpenOutcome::Opened);

    f.addPosting(QStringLiteral("2024/05/01"), QStringLiteral("500"));
    ASSERT_TRUE(f.session.saveBook());
    EXPECT_EQ(f.session.fileName(), clean);
    EXPECT_EQ(f.prompter.asked.size(), 1);  // one message says both
    EXPECT_TRUE(f.prompter.last().text.contains(clean));
    EXPECT_TRUE(f.prompter.last().text.endsWith(QStringLiteral("という名前で保存しました")));

    // Every later save goes to the new file; the old one stays as it was.
    f.addPosting(QStringLiteral("2024/05/02"), QStringLiteral("600"));
    f.prompter.answers.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(f.session.promptSave());
    EXPECT_EQ(test::ReadBack(f.home.data(clean), f.home.folders.chart).journal.size(), 3);
    EXPECT_EQ(ReadBytes(f.home.data(raw)), original);
    EXPECT_EQ(f.prompter.asked.size(), 2);  // the question only: no new name this time

    // Opened again under the old name, its save would now meet the new file:
    // that is replaced only after asking.
    ASSERT_EQ(f.session.openSelectedFile(raw), BookSession::OpenOutcome::Opened);
    f.addPosting(QStringLiteral("2024/05/03"), QStringLiteral("700"));
    const QByteArray newer = ReadBytes(f.home.data(clean));
    f.prompter.answers = {MessageAnswer::Yes, MessageAnswer::No};
    EXPECT_FALSE(f.session.promptSave());
    EXPECT_TRUE(f.prompter.last().text.endsWith(
        clean + QStringLiteral(" は既に存在しています。上書き保存しますか？")));
    EXPECT_EQ(ReadBytes(f.home.data(clean)), newer);
    EXPECT_EQ(f.session.fileName(), raw);

    f.prompter.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    ASSERT_TRUE(f.session.promptSave());
    EXPECT_EQ(f.session.fileName(), clean);
    EXPECT_EQ(f.prompter.last().icon, MessageIcon::Information);
    EXPECT_TRUE(f.prompter.last().text.contains(clean));
    EXPECT_NE(ReadBytes(f.home.data(clean)), newer);
}

TEST(Session, ShortNameGetsBlanksAndKeepsThemOnCancel) {
    Fixture f;
    f.dialogs.names.push_back(std::nullopt);
    EXPECT_FALSE(f.session.saveAs());
    EXPECT_EQ(f.dialogs.offeredCompanies, QStringList{QStringLiteral("無題")});
    EXPECT_EQ(f.session.fileName(), QStringLiteral("無題　　　　"));
}

TEST(Session, FailedSaveSaysSoAndLeavesTheFile) {
    Fixture f;
    f.writeFile(QStringLiteral("商店2024"), 1);
    f.session.setFileName(QStringLiteral("商店2024"));
    f.session.openBook();
    f.session.finishLoading();  // start-up is over
    const QByteArray before = ReadBytes(f.home.data(QStringLiteral("商店2024")));

    // A description code page 932 cannot hold.
    test::AppendPosting(f.session,
                        test::Posting().on("2024/07/01").amount("1").tekiyou(u"\U0001F600"));
    EXPECT_FALSE(f.session.saveBook());
    EXPECT_EQ(f.prompter.last().title, QStringLiteral("保存"));
    EXPECT_EQ(f.prompter.last().icon, MessageIcon::Error);
    EXPECT_TRUE(
        f.prompter.last().text.startsWith(QStringLiteral("商店2024 を保存できませんでした")));
    EXPECT_FALSE(f.prompter.texts().join(u'\n').contains(QStringLiteral("保存しました")));
    EXPECT_EQ(ReadBytes(f.home.data(QStringLiteral("商店2024"))), before);
    EXPECT_EQ(f.session.editState(), EditState::Modified);

    // The save question: Yes with a failing write stops the caller.
    f.prompter.answers.push_back(MessageAnswer::Yes);
    EXPECT_FALSE(f.session.promptSave());

    // A data folder that has gone away: the name is kept, nothing is claimed.
    f.session.undo();
    QDir(f.home.folders.data()).removeRecursively();
    f.dialogs.names.push_back(NameAttempt{QStringLiteral("別名"), 2024});
    EXPECT_FALSE(f.session.saveAs());
    EXPECT_EQ(f.session.fileName(), QStringLiteral("商店2024"));
    EXPECT_EQ(f.prompter.last().title, QStringLiteral("保存"));
}

TEST(Session, SaveQuestionYesNoCancel) {
    struct Case {
        MessageAnswer answer;
        bool goesOn;
        bool written;
    };
    for (const Case c : {Case{MessageAnswer::Yes, true, true}, Case{MessageAnswer::No, true, false},
                         Case{MessageAnswer::Cancel, false, false}}) {
        Fixture f;
        f.writeFile(QStringLiteral("商店2024"), 1);
        f.session.setFileName(QStringLiteral("商店2024"));
        f.session.openBook();
        f.session.finishLoading();            // start-up is over
        EXPECT_TRUE(f.session.promptSave());  // nothing to ask while unchanged
        EXPECT_TRUE(f.prompter.asked.isEmpty());

        f.addPosting(QStringLiteral("2024/05/01"), QStringLiteral("500"));
        const QByteArray before = ReadBytes(f.home.data(QStringLiteral("商店2024")));
        f.prompter.answers.push_back(c.answer);
        EXPECT_EQ(f.session.promptSave(), c.goesOn);
        EXPECT_EQ(f.prompter.last().text, QStringLiteral("商店2024　を保存しますか？"));
        EXPECT_EQ(f.prompter.last().buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(ReadBytes(f.home.data(QStringLiteral("商店2024"))) != before, c.written);
    }
}

TEST(Session, DamagedFileIsRecoveredFromItsBackup) {
    Fixture f;
    f.writeFile(QStringLiteral("商店2024"), 3);
    f.session.setFileName(QStringLiteral("商店2024"));
    f.session.openBook();  // makes the backup
    f.session.settleBackup();
    const QByteArray good = ReadBytes(f.home.data(QStringLiteral("商店2024")));
    QFile damaged(f.home.data(QStringLiteral("商店2024")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(good.left(good.size() / 3));
    damaged.close();

    f.session.openBook();
    // What is wrong, and where the damaged file is kept.
    const QString kept = f.home.backup(QStringLiteral("商店2024") + kDamagedCopySuffix);
    ASSERT_EQ(f.prompter.asked.size(), 1);
    const QStringList said = f.prompter.last().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(said.size(), 5) << f.prompter.last().text.toStdString();
    EXPECT_EQ(said.mid(0, 2),
              (QStringList{QStringLiteral("データファイルが破損しています"),
                           QStringLiteral("直近のバックアップファイルから読み込みます")}));
    EXPECT_TRUE(said[2].contains(QStringLiteral("行目："))) << said[2].toStdString();
    EXPECT_EQ(said[4], kept);
    EXPECT_EQ(f.session.book().journal.size(), 3);
    EXPECT_EQ(ReadBytes(f.home.data(QStringLiteral("商店2024"))), good);
    EXPECT_EQ(f.session.fileName(), QStringLiteral("商店2024"));
    // What the damaged file held is not thrown away.
    EXPECT_EQ(ReadBytes(kept), good.left(good.size() / 3));
}

TEST(Session, DamagedFileWithoutBackupIsReported) {
    Fixture f;
    QFile damaged(f.home.data(QStringLiteral("壊れ2024")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.close();  // empty: not an accounting file
    f.session.setFileName(QStringLiteral("壊れ2024"));
    f.session.openBook();
    const QString kept = f.home.backup(QStringLiteral("壊れ2024") + kDamagedCopySuffix);
    ASSERT_EQ(f.prompter.asked.size(), 1);
    EXPECT_TRUE(f.prompter.last().text.startsWith(
        QStringLiteral("データファイルが破損しています\r\n1行目：")))
        << f.prompter.last().text.toStdString();
    EXPECT_TRUE(f.prompter.last().text.endsWith(kept));
    EXPECT_EQ(f.prompter.last().icon, MessageIcon::Exclamation);
    EXPECT_EQ(f.session.fileName(), QStringLiteral("壊れ2024"));
    // The next save writes what could be read; the damaged file stays aside.
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A damaged backup too: the system error.
    QFile::copy(f.home.data(QStringLiteral("壊れ2024")), f.home.backup(QStringLiteral("壊れ2024")));
    f.session.openBook();
    EXPECT_EQ(f.prompter.last().text, QStringLiteral("*** シ ス テ ム エ ラ ー で す ***"));
    EXPECT_EQ(f.prompter.last().icon, MessageIcon::Error);
}

// A missing or short chart file is a fault of the installation: the file is
// neither replaced by its older backup nor written over, and the message
// says which chart file is missing and where it was looked for.
TEST(Session, MissingChartLeavesTheFileAndItsBackupAlone) {
    for (const bool shortChart : {false, true}) {
        SCOPED_TRACE(shortChart ? "short chart" : "missing chart");
        Fixture f;
        f.writeFile(QStringLiteral("商店2024"), 2);
        f.session.setFileName(QStringLiteral("商店2024"));
        f.session.openBook();  // the backup holds two postings
        f.session.settleBackup();
        f.writeFile(QStringLiteral("商店2024"), 3);
        const QByteArray file = ReadBytes(f.home.data(QStringLiteral("商店2024")));
        const QByteArray backup = ReadBytes(f.home.backup(QStringLiteral("商店2024")));
        ASSERT_NE(file, backup);

        const QString chart = f.home.program + QStringLiteral("/kamo000.dat");
        if (shortChart) {
            QFile c(chart);
            ASSERT_TRUE(c.open(QIODevice::WriteOnly));
            c.write("現金\r\n");
        } else {
            ASSERT_TRUE(QFile::remove(chart));
        }
        f.session.finishLoading();
        f.session.openBook();
        ASSERT_EQ(f.prompter.asked.size(), 1);
        const Message& said = f.prompter.last();
        EXPECT_EQ(said.icon, MessageIcon::Error);
        EXPECT_TRUE(said.text.contains(QStringLiteral("kamo000.dat"))) << said.text.toStdString();
        EXPECT_TRUE(said.text.contains(QDir(f.home.program).absolutePath()));
        EXPECT_FALSE(said.text.contains(QStringLiteral("破損")));

        // Saving would write an empty journal over the three postings: refused.
        EXPECT_FALSE(f.session.saveBook());
        EXPECT_EQ(ReadBytes(f.home.data(QStringLiteral("商店2024"))), file);
        EXPECT_EQ(ReadBytes(f.home.backup(QStringLiteral("商店2024"))), backup);
        EXPECT_FALSE(
            QFileInfo::exists(f.home.backup(QStringLiteral("商店2024") + kDamagedCopySuffix)));
    }
}

TEST(Session, WarningsAreShownAndTheBackupIsNotRefreshedFromTheFile) {
    Fixture f;
    f.writeFile(QStringLiteral("商店2024"), 3);
    f.session.setFileName(QStringLiteral("商店2024"));
    f.session.openBook();
    f.session.settleBackup();
    EXPECT_TRUE(f.prompter.asked.isEmpty());
    const QByteArray good = ReadBytes(f.home.backup(QStringLiteral("商店2024")));
    ASSERT_EQ(good, ReadBytes(f.home.data(QStringLiteral("商店2024"))));

    // An empty line after the first posting (line 176).
    QByteArray bytes = good;
    qsizetype at = 0;
    for (int line = 0; line < 176; ++line) at = bytes.indexOf("\r\n", at) + 2;
    bytes.insert(at, "\r\n");
    QFile file(f.home.data(QStringLiteral("商店2024")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    f.session.openBook();
    ASSERT_EQ(f.prompter.asked.size(), 1);
    EXPECT_EQ(f.prompter.last().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(f.prompter.last().text.contains(QStringLiteral("177行目：")))
        << f.prompter.last().text.toStdString();
    EXPECT_EQ(f.session.book().journal.size(), 3);
    EXPECT_EQ(ReadBytes(f.home.backup(QStringLiteral("商店2024"))), good);
}

// A posting outside the book's year is told at opening, but is no damage:
// the backup is refreshed from the file.
TEST(Session, PostingsOutsideTheYearAreToldAndTheBackupIsRefreshed) {
    Fixture f;
    const QString name = QStringLiteral("山田商店2026");
    AccountBook book = test::Book()
                           .type(BusinessType::Individual)
                           .postings({test::Posting().on(u"2026/01/05").amount(100),
                                      test::Posting().on(u"2025/12/28").amount(200)});
    ASSERT_TRUE(WriteBook(f.home.data(name), book).ok());
    f.session.setFileName(name);
    f.session.openBook();
    f.session.settleBackup();
    ASSERT_EQ(f.prompter.asked.size(), 1);
    EXPECT_TRUE(f.prompter.last().text.contains(
        QStringLiteral("本年度（2026/01/01～2026/12/31）の外の日付の仕訳が 1 件")))
        << f.prompter.last().text.toStdString();
    EXPECT_EQ(f.session.book().journal.size(), 2);
    EXPECT_EQ(ReadBytes(f.home.backup(name)), ReadBytes(f.home.data(name)));
}

// The backup copy of an opened file is made aside, and a copy that fails is
// reported as an open always reported it: once the copy ends (from the event
// loop, nothing else asked), and at the latest before a save could replace
// the file it was being copied from.
TEST(Session, FailedBackupCopyIsReportedOnceItEndsOrBeforeTheNextSave) {
    for (const bool byTheEventLoop : {true, false}) {
        SCOPED_TRACE(byTheEventLoop ? "event loop" : "save");
        Fixture f;
        f.writeFile(QStringLiteral("商店2024"), 2);
        // A folder where the copy goes cannot be replaced by it.
        ASSERT_TRUE(QDir().mkpath(f.home.backup(QStringLiteral("商店2024/中身"))));
        f.session.setFileName(QStringLiteral("商店2024"));
        f.session.openBook();
        EXPECT_EQ(f.session.book().journal.size(), 2);
        if (byTheEventLoop) {
            const QDeadlineTimer deadline(10'000);
            while (f.prompter.asked.isEmpty() && !deadline.hasExpired()) {
                QCoreApplication::processEvents();
                QThread::msleep(1);
            }
        } else {
            f.addPosting(QStringLiteral("2024/05/01"), QStringLiteral("500"));
            EXPECT_TRUE(f.session.saveBook());
        }
        ASSERT_EQ(f.prompter.asked.size(), byTheEventLoop ? 1 : 2)
            << f.prompter.texts().join(u'|').toStdString();
        const Message& said = f.prompter.asked.first();
        EXPECT_EQ(said.icon, MessageIcon::Exclamation);
        EXPECT_TRUE(said.text.startsWith(
            QStringLiteral("バックアップファイルを更新できませんでした") + kCrLf))
            << said.text.toStdString();
        EXPECT_EQ(said.title, kMainCaption);
        if (!byTheEventLoop) {
            EXPECT_EQ(f.prompter.last().text, QStringLiteral("商店2024 を保存しました"));
        }
        // Told once: a later ending says nothing more.
        const qsizetype told = f.prompter.asked.size();
        f.session.settleBackup();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.prompter.asked.size(), told);
    }
}

// A last-file name that is empty or names a folder is no file at all: "無題"
// is opened instead, without a word about damage.
TEST(Session, EmptyOrFolderNameOpensTheUntitledFile) {
    for (const char16_t* name : {u"", u"　", u"Bak", u"."}) {
        Fixture f;
        f.writeFile(QStringLiteral("無題"), 1);
        f.session.setFileName(QString::fromUtf16(name));
        f.session.openBook();
        EXPECT_EQ(f.prompter.texts(), QStringList()) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(f.session.fileName(), QStringLiteral("無題"));
        EXPECT_EQ(f.session.book().journal.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(f.home.backup(QStringLiteral("Bak") + kDamagedCopySuffix)));
    }
}

TEST(Session, TaxItemsFollowTheYearOfTheName) {
    const std::pair<const char16_t*, int> cases[] = {
        {u"商店2025", 17}, {u"商店2022", 13}, {u"商店2029", 17}, {u"商店2030", 13}, {u"無題", 13}};
    for (auto [name, count] : cases)
        EXPECT_EQ(TaxCategoryItems(QString::fromUtf16(name)).size(), count);
    EXPECT_EQ(TaxCategoryItems(QStringLiteral("x2023")).last(), QStringLiteral("課仕 8(50%)"));
}

TEST(Session, FileNameDialogRules) {
    test::TempHome t;
    test::ScriptedPrompter p;
    EXPECT_EQ(CleanCompanyName(u"A/B:c\"ｶﾞ"), QStringLiteral("Ａ□Ｂ□ｃ□ガ"));
    EXPECT_EQ(CleanCompanyName(u"山田\r\n商店\t"), QStringLiteral("山田　商店　"));
    EXPECT_EQ(PreselectedYear(QDate(1999, 5, 1)), 2000);
    EXPECT_EQ(PreselectedYear(QDate(2051, 5, 1)), 2050);

    QFile(t.data(QStringLiteral("Ｘ2024"))).open(QIODevice::WriteOnly);
    QString company = QStringLiteral("X");
    EXPECT_FALSE(AcceptFileName(company, 2024, t.folders.data(), FileNameMode::NextYear, p));
    EXPECT_EQ(p.last().text,
              QStringLiteral("Ｘ2024 は既に存在しています\r\n他のファイル名に変更して下さい"));
    p.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(AcceptFileName(company, 2024, t.folders.data(), FileNameMode::Naming, p));
    QString emoji = QStringLiteral("店\U0001F600");
    EXPECT_FALSE(AcceptFileName(emoji, 2024, t.folders.data(), FileNameMode::Naming, p));
}

}  // namespace
}  // namespace tallimo
