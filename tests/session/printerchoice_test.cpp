#include "session/printerchoice.h"

#include "model/cp932.h"
#include "support/apphome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace tallimo {
namespace {

using test::ReadBytes;

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(PrinterChoiceFile, NamedAfterTheExecutableAndWrittenAsFiveLines) {
    EXPECT_EQ(PrinterChoicePath(QStringLiteral("/cfg"), QStringLiteral("/opt/bin/tallimo")),
              QStringLiteral("/cfg/rpprttallimo"));
    EXPECT_EQ(PrinterChoicePath(QStringLiteral("/cfg"), QStringLiteral("C:/x/mirnov.exe")),
              QStringLiteral("/cfg/rpprtmirnov"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rpprttallimo"));
    for (const QString& name : {QStringLiteral("事務所_複合機"), kPdfPrinterEntry}) {
        ASSERT_TRUE(WritePrinterChoice(path, name).ok());
        EXPECT_EQ(ReadBytes(path), *cp932::encode(name + QStringLiteral("\r\n\r\n\r\n\r\n\r\n")));
        EXPECT_EQ(ReadPrinterChoice(path), name);
    }
}

TEST(PrinterChoiceFile, ReadTakesTheFirstLineUpToItsComma) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rpprttallimo"));
    EXPECT_EQ(ReadPrinterChoice(path), std::nullopt);  // missing
    struct Case {
        QByteArray bytes;
        QString name;
    };
    const Case cases[] = {
        {"HP,LaserJet\r\nother\r\n", QStringLiteral("HP")},
        {"Office", QStringLiteral("Office")},  // no line end
        {"Office\n\n", QStringLiteral("Office")},
        {"", QString()},
        {*cp932::encode(QStringLiteral("経理室\r\n")), QStringLiteral("経理室")},
    };
    for (const Case& c : cases) {
        Put(path, c.bytes);
        EXPECT_EQ(ReadPrinterChoice(path), c.name) << c.bytes.toStdString();
    }
}

TEST(PrinterChoiceFile, ANameTheFileCannotHoldLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rpprttallimo"));
    ASSERT_TRUE(WritePrinterChoice(path, QStringLiteral("Office")).ok());
    const QByteArray before = ReadBytes(path);
    for (const QString& name : {QStringLiteral("Printer😀"), QStringLiteral("a\nb")}) {
        const Result<void> written = WritePrinterChoice(path, name);
        EXPECT_FALSE(written.ok());
        EXPECT_FALSE(written.message().isEmpty());
        EXPECT_EQ(ReadBytes(path), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rpprttallimo")});
}

TEST(PrinterList, RemembersTheChoiceAndFallsBackToTheCurrentPrinter) {
    const QStringList two = {QStringLiteral("Office"), QStringLiteral("Label")};
    struct Case {
        const char* name;
        QStringList printers;
        QString current;
        std::optional<QString> remembered;
        int selected;
    };
    const Case cases[] = {
        {"remembered printer", two, QStringLiteral("Office"), QStringLiteral("Label"), 1},
        {"no file", two, QStringLiteral("Label"), std::nullopt, 1},
        {"removed printer", two, QStringLiteral("Label"), QStringLiteral("Gone"), 1},
        {"damaged file", two, QStringLiteral("Office"), QStringLiteral("\uFFFD\uFFFD"), 0},
        {"names compare exactly", two, QStringLiteral("Office"), QStringLiteral("label"), 0},
        {"the PDF entry is remembered like a printer", two, QStringLiteral("Office"),
         kPdfPrinterEntry, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrinterList list = BuildPrinterList(c.printers, c.current, c.remembered);
        EXPECT_EQ(list.entries, c.printers + QStringList{kPdfPrinterEntry});
        EXPECT_EQ(list.selected, c.selected);
        EXPECT_TRUE(list.remember);
        EXPECT_FALSE(list.message);
    }
}

TEST(PrinterList, WithoutPrintersTheMessageComesAndThePdfEntryStandsAlone) {
    const QString current = InitialCurrentPrinter(QString(), {});
    EXPECT_EQ(current, kPdfPrinterEntry);
    const QStringList two = {QStringLiteral("Office"), QStringLiteral("Label")};
    EXPECT_EQ(InitialCurrentPrinter(QStringLiteral("Label"), two), QStringLiteral("Label"));
    EXPECT_EQ(InitialCurrentPrinter(QString(), two), QStringLiteral("Office"));

    const PrinterList list = BuildPrinterList({}, current, QStringLiteral("Office"));
    EXPECT_EQ(list.entries, QStringList{kPdfPrinterEntry});
    EXPECT_EQ(list.selected, 0);
    // The remembered printer stays remembered until the printers are back.
    EXPECT_FALSE(list.remember);
    ASSERT_TRUE(list.message);
    EXPECT_EQ(list.message->text,
              QStringLiteral(
                  "プリンタが接続されていないか、プリンタドライバがインストールされていません"));
    EXPECT_EQ(list.message->title, QStringLiteral("印刷"));
    EXPECT_EQ(list.message->icon, MessageIcon::Error);
}

TEST(PrinterList, ClosingMakesAnInstalledChoiceCurrent) {
    const QStringList installed = {QStringLiteral("Office"), QStringLiteral("Label")};
    const QString office = QStringLiteral("Office");
    EXPECT_EQ(CurrentPrinterAfterClose(office, QStringLiteral("Label"), installed),
              QStringLiteral("Label"));
    EXPECT_EQ(CurrentPrinterAfterClose(office, kPdfPrinterEntry, installed), kPdfPrinterEntry);
    EXPECT_EQ(CurrentPrinterAfterClose(office, QStringLiteral("Gone"), installed), office);
    EXPECT_EQ(CurrentPrinterAfterClose(kPdfPrinterEntry, office, {}), kPdfPrinterEntry);
}

}  // namespace
}  // namespace tallimo
