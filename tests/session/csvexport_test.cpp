/*
 * Drives ExportCsv against a temporary desktop folder, with a scripted prompter supplying answers
 * and a fake opener recording what it is handed. A run asks whether to export and, when a file for
 * remembering the code is given, which encoding to use. It then writes the records with CRLF line
 * ends, as CP932 or as UTF-8 after a byte-order mark, and passes the path to the opener. Failures
 * must name the file and leave an earlier export as it was.
 */
#include "session/csvexport.h"

#include "model/cp932.h"
#include "support/apphome.h"
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace tallimo {
namespace {

using test::ReadBytes;
using test::ScriptedPrompter;

const QString kJournalItem = QStringLiteral("【　仕　訳　日　記　帳　】");

struct ExportDesk {
    QTemporaryDir dir;
    QString desktop = dir.filePath(QStringLiteral("デスクトップ"));
    QString path = desktop + QStringLiteral("/商店2024-仕訳日記帳.csv");
    ScriptedPrompter prompter;
    // Header plus one entry, both encodable in CP932; tests append rows to change the content.
    QStringList records = {QStringLiteral("日付,借方金額,借方科目,摘要,貸方科目,貸方金額"),
                           QStringLiteral("2024/04/01,1000,1現金,売上,40売上,1000,課売10")};
    QStringList opened;
    // What the fake opener returns; false exercises a written file that nothing could open.
    bool openerWorks = true;

    QString choice;  // the remembered code's file; none: no question of the code

    // `answer` to the export's question, before any answer queued for the code.
    CsvExportResult run(MessageAnswer answer) {
        prompter.answers.push_front(answer);
        // The records lambda captures this, so rows appended between runs are what the next run
        // writes.
        return ExportCsv({desktop, QStringLiteral("商店2024"), kJournalItem, QString(),
                          [this] { return records; },
                          [this](const QString& p) {
                              opened.append(p);
                              return openerWorks;
                          },
                          choice},
                         prompter);
    }
    // Hidden files are listed too, so a temporary file left by a write would show up.
    QStringList files() const { return QDir(desktop).entryList(QDir::Files | QDir::Hidden); }
};

// Records joined by CRLF plus a final CRLF, so two rows give row1, CRLF, row2, CRLF, encoded as
// CP932.
QByteArray Expected(const QStringList& records) {
    return *cp932::encode(records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(CsvExport, AsksCreatesTheDesktopWritesAndOpens) {
    ExportDesk d;
    // No: nothing is written, not even the missing desktop folder.
    EXPECT_EQ(d.run(MessageAnswer::No).outcome, CsvExportOutcome::Declined);
    EXPECT_FALSE(QFileInfo::exists(d.desktop));
    const Message& question = d.prompter.last();
    EXPECT_EQ(question.text,
              QStringLiteral("デスクトップに 【　仕　訳　日　記　帳　】 をCSV形式で出力します"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::None);
    EXPECT_EQ(question.title, QStringLiteral("エクスポート"));
    EXPECT_FALSE(question.noByDefault);

    const CsvExportResult written = d.run(MessageAnswer::Yes);
    EXPECT_EQ(written.outcome, CsvExportOutcome::Written);
    EXPECT_EQ(written.path, d.path);
    EXPECT_EQ(ReadBytes(d.path), Expected(d.records));
    EXPECT_EQ(d.opened, QStringList{d.path});
    // One message per run: with no choice path there is no encoding question, and success adds no
    // further message.
    EXPECT_EQ(d.prompter.asked.size(), 2);

    // The second export asks the overwrite line too; No keeps the file, Yes replaces it.
    d.records.append(QStringLiteral("2024/04/02,500,1現金,雑費,70雑費,500,"));
    EXPECT_EQ(d.run(MessageAnswer::No).outcome, CsvExportOutcome::Declined);
    EXPECT_EQ(
        d.prompter.last().text,
        QStringLiteral("デスクトップに 【　仕　訳　日　記　帳　】 をCSV形式で出力します\r\n"
                       "すでに 【　仕　訳　日　記　帳　】 は出力されています。上書きしますか？"));
    // Replacing the file is never what Enter alone does.
    EXPECT_TRUE(d.prompter.last().noByDefault);
    // Still the first two rows: the declined overwrite left the file alone.
    EXPECT_EQ(ReadBytes(d.path), Expected(d.records.mid(0, 2)));
    EXPECT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Written);
    EXPECT_EQ(ReadBytes(d.path), Expected(d.records));
    // Replacing leaves no temporary or backup file beside the export.
    EXPECT_EQ(d.files(), QStringList{QFileInfo(d.path).fileName()});
}

TEST(CsvExport, TheCodeIsAskedAndRemembered) {
    ExportDesk d;
    // A choice path turns on the encoding question and stores the answer there.
    d.choice = CsvEncodingChoicePath(d.dir.path());
    const QByteArray bom("\xef\xbb\xbf");
    // No to the code: UTF-8 after a byte-order mark, remembered.
    d.prompter.answers.push_back(MessageAnswer::No);
    ASSERT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Written);
    const Message& question = d.prompter.asked.at(1);
    EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
    // The buttons say what each code is for.
    EXPECT_EQ(question.yesCaption, QStringLiteral("Shift_JIS（Excel・他の会計ソフト）"));
    EXPECT_EQ(question.noCaption, QStringLiteral("UTF-8（LibreOffice など）"));
    // UTF-8, which the desktop's spreadsheet opens, until the user chose.
    EXPECT_TRUE(question.noByDefault);
    EXPECT_EQ(ReadBytes(d.path),
              bom + (d.records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(ReadCsvEncodingChoice(d.choice), CsvEncoding::Utf8Bom);

    // The next export offers it as the default; Cancel writes nothing.
    d.prompter.answers.push_back(MessageAnswer::Cancel);
    // Cancel at the encoding question declines the whole export; the file and the remembered
    // choice stay as they were.
    EXPECT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Declined);
    EXPECT_TRUE(d.prompter.last().noByDefault);
    EXPECT_TRUE(ReadBytes(d.path).startsWith(bom));
    EXPECT_EQ(ReadCsvEncodingChoice(d.choice), CsvEncoding::Utf8Bom);

    // Yes: Shift_JIS, remembered too and offered next time.
    d.prompter.answers.push_back(MessageAnswer::Yes);
    ASSERT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Written);
    // Shift_JIS output is byte for byte the CP932 encoding that Expected builds.
    EXPECT_EQ(ReadBytes(d.path), Expected(d.records));
    EXPECT_EQ(ReadCsvEncodingChoice(d.choice), CsvEncoding::Cp932);
    d.prompter.answers.push_back(MessageAnswer::Cancel);
    EXPECT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Declined);
    // With Cp932 remembered, Yes becomes the default.
    EXPECT_FALSE(d.prompter.last().noByDefault);

    // A file holding something else remembers nothing.
    ASSERT_TRUE(WriteCsvEncodingChoice(d.choice, CsvEncoding::Utf8Bom));
    QFile garbled(d.choice);
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    garbled.write("utf-16\r\n");
    garbled.close();
    EXPECT_EQ(ReadCsvEncodingChoice(d.choice), std::nullopt);
}

TEST(CsvExport, AFileThatCannotBeWrittenIsNamedAndTheOldOneStays) {
    ExportDesk d;
    ASSERT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Written);
    const QByteArray old = ReadBytes(d.path);
    // Cleared so the failing export below can be shown to open nothing.
    d.opened.clear();

    // A character the file cannot hold, on the third line.
    d.records.append(QStringLiteral("2024/04/02,500,1現金,お祝い🎉,70雑費,500,"));
    EXPECT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Failed);
    const Message& failure = d.prompter.last();
    EXPECT_EQ(failure.icon, MessageIcon::Error);
    EXPECT_EQ(failure.title, QStringLiteral("エクスポート"));
    for (const QString& part : {QStringLiteral("商店2024-仕訳日記帳.csv"), QStringLiteral("3行目"),
                                QStringLiteral("「🎉」")})
        EXPECT_TRUE(failure.text.contains(part)) << failure.text.toStdString();
    // The failed write leaves the earlier export untouched and no temporary file behind.
    EXPECT_EQ(ReadBytes(d.path), old);
    EXPECT_EQ(d.files(), QStringList{QFileInfo(d.path).fileName()});
    EXPECT_TRUE(d.opened.isEmpty());

    // The desktop is read-only.
    d.records.removeLast();
    d.records.append(QStringLiteral("2024/04/02,500,1現金,雑費,70雑費,500,"));
    // The temporary folder is opened to 0755 so another user id can reach the desktop, which alone
    // is made read-only.
    ASSERT_EQ(::chmod(QFile::encodeName(d.dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(d.desktop).constData(), 0555), 0);
    CsvExportResult result;
    // Root is not held back by permission bits, so the export runs under id 65534 and the
    // effective id returns to 0 right after.
    if (::geteuid() == 0) {
        // Root writes anywhere; an ordinary user's id for the export.
        if (::seteuid(65534) != 0)
            GTEST_SKIP() << "cannot take an ordinary user's id: " << std::strerror(errno);
        result = d.run(MessageAnswer::Yes);
        ASSERT_EQ(::seteuid(0), 0);
    } else {
        result = d.run(MessageAnswer::Yes);
    }
    ::chmod(QFile::encodeName(d.desktop).constData(), 0755);
    EXPECT_EQ(result.outcome, CsvExportOutcome::Failed);
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("商店2024-仕訳日記帳.csv")));
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("書き込む権限がありません")))
        << d.prompter.last().text.toStdString();
    EXPECT_EQ(ReadBytes(d.path), old);
    EXPECT_EQ(d.files(), QStringList{QFileInfo(d.path).fileName()});
}

TEST(CsvExport, ADesktopThatCannotBeMadeOrAFileNothingOpensIsSaid) {
    ExportDesk d;
    // A file where the desktop folder should be.
    {
        // An empty file takes the desktop's name, so the folder cannot be created.
        QFile blocker(d.desktop);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Failed);
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("商店2024-仕訳日記帳.csv")));
    EXPECT_EQ(d.prompter.last().icon, MessageIcon::Error);

    ASSERT_TRUE(QFile::remove(d.desktop));
    // With the blocker gone the write succeeds; a failing opener still gives Written, with an
    // Exclamation message naming the file.
    d.openerWorks = false;
    EXPECT_EQ(d.run(MessageAnswer::Yes).outcome, CsvExportOutcome::Written);
    EXPECT_EQ(d.prompter.last().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("商店2024-仕訳日記帳.csv")));
}

}  // namespace
}  // namespace tallimo
