// Reports written to PDF files, read back with the poppler tools.

#include "output/painterrenderer.h"
#include "output/reports.h"
#include "support/posting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tallimo {
namespace {

class PdfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tests_output";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    }

    // The standard output of a poppler tool, or nullopt when it is missing.
    static std::optional<QString> Tool(const char* tool, const QStringList& args) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return std::nullopt;
        QProcess process;
        process.start(QString::fromLatin1(tool), args);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir dir_;
};

Journal Sales(int n) {
    Journal journal;
    for (int i = 0; i < n; ++i) journal << test::Posting().amount(1000 + i).tekiyou(u"売上");
    return journal;
}

TEST_F(PdfTest, JournalPagesOnA4WithTheFontEmbedded) {
    const QString path = dir_.filePath(QStringLiteral("仕訳.pdf"));
    const Journal journal = Sales(61);
    PdfFileRenderer pdf(path);
    ASSERT_TRUE(RunPrintJob(pdf, [&](PageRenderer& r) {
        return ComposeJournal(journal, QStringLiteral("商店2024"), WholeJournalPeriod(journal), r);
    })) << pdf.errorString().toStdString();

    const auto info = Tool("pdfinfo", {path});
    const auto text = Tool("pdftotext", {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!info || !text) GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_TRUE(info->contains(QRegularExpression(u"Pages:\\s+2\n"_s))) << info->toStdString();
    EXPECT_TRUE(info->contains(u"(A4)")) << info->toStdString();
    const QStringList pages = text->split(QChar(0x0C));
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(pages[p].contains(u"商店2024")) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("%1 ページ").arg(p + 1))) << p;
    }
    EXPECT_TRUE(pages[1].contains(u"1060")) << pages[1].toStdString();  // the 61st sale

    if (!QFontDatabase::families().contains(u"IPAGothic"_s))
        GTEST_SKIP() << "IPAGothic is not installed";
    const auto fonts = Tool("pdffonts", {path});
    ASSERT_TRUE(fonts);
    // name, type..., then "emb sub uni": the font is embedded.
    EXPECT_TRUE(fonts->contains(QRegularExpression(u"IPAGothic.* yes +(yes|no) +(yes|no)"_s)))
        << fonts->toStdString();
}

TEST_F(PdfTest, FullWidthCharacterIsTwoCells) {
    if (!QFontDatabase::families().contains(u"IPAGothic"_s))
        GTEST_SKIP() << "IPAGothic is not installed";
    // Measured on the PDF device, as the renderer draws.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    for (const double size : {kReportPointSize, kSheetPointSize}) {
        const QFontMetricsF metrics(ReportFont(size), &writer);
        const qreal half = metrics.horizontalAdvance(u'0');
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(u'あ'), 2 * half);
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(u'ｱ'), half);
        // Half the font size: in points, 72 to the inch.
        EXPECT_NEAR(half * 72 / writer.resolution(), size / 2, 0.01);
    }
}

TEST_F(PdfTest, StoppedJobLeavesTheOldFileAlone) {
    const QString path = dir_.filePath(QStringLiteral("old.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    PdfFileRenderer pdf(path);
    int pages = 0;
    const Journal journal = Sales(200);
    // A job cancelled at its second page.
    EXPECT_FALSE(RunPrintJob(pdf, [&](PageRenderer& r) {
        struct Cancel : PageSink {
            PageRenderer& r;
            int& pages;
            Cancel(PageRenderer& r, int& pages) : r(r), pages(pages) {}
            bool addPage(const Page& page) override { return ++pages < 2 && r.addPage(page); }
        } cancel(r, pages);
        return ComposeJournal(journal, u"f"_s, WholeJournalPeriod(journal), cancel);
    }));
    EXPECT_EQ(pages, 2);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{u"old.pdf"_s});

    // A folder that does not exist: begin fails with a message.
    PdfFileRenderer nowhere(dir_.filePath(QStringLiteral("no/such.pdf")));
    EXPECT_FALSE(RunPrintJob(nowhere, [](PageRenderer&) { return true; }));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

}  // namespace
}  // namespace tallimo
