// Reports written to PDF files, read back with the poppler tools.

#include "accounts/monthlytrend.h"
#include "accounts/taxsummary.h"
#include "accounts/trialbalance.h"
#include "output/painterrenderer.h"
#include "output/pdfwriter.h"
#include "output/reports.h"
#include "support/posting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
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

    // The words of each page as pdftotext -bbox finds them, in points from
    // the page's top-left corner; nullopt without poppler-utils.
    struct Word {
        QString text;
        double xMin, yMin, xMax, yMax;
    };
    static std::optional<QList<QList<Word>>> Words(const QString& path) {
        const auto html = Tool("pdftotext", {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        if (!html) return std::nullopt;
        QList<QList<Word>> pages;
        static const QRegularExpression tag(
            uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
        for (const QRegularExpressionMatch& m : tag.globalMatch(*html)) {
            if (m.captured(0).startsWith(u"<page")) {
                pages.append(QList<Word>());
                continue;
            }
            if (pages.isEmpty()) continue;
            pages.last().append(Word{m.captured(5), m.captured(1).toDouble(),
                                     m.captured(2).toDouble(), m.captured(3).toDouble(),
                                     m.captured(4).toDouble()});
        }
        return pages;
    }

    // The dark pixels of every page at 100 dpi; nullopt without poppler-utils.
    static std::optional<int> Ink(const QString& path) {
        if (!Tool("pdftoppm", {u"-gray"_s, u"-r"_s, u"100"_s, path, path})) return std::nullopt;
        int dark = 0;
        const QFileInfo file(path);
        for (const QFileInfo& page :
             QDir(file.path()).entryInfoList({file.fileName() + u"*.pgm"_s}, QDir::Files)) {
            const QImage image(page.filePath());
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
            QFile::remove(page.filePath());
        }
        return dark;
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
    ASSERT_TRUE(Done(RunPrintJob(pdf, [&](PageRenderer& r) {
        return ComposeJournal(journal, QStringLiteral("商店2024"), WholeJournalPeriod(journal), r);
    }))) << pdf.errorString().toStdString();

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
    // Every page says the period (the font's wave dash reads back as either
    // code point); the sum of the 61 sales closes the last.
    const QRegularExpression period(u"期間\\s+2024/04/01 [～〜] 2024/04/01"_s);
    for (int p = 0; p < 2; ++p) EXPECT_TRUE(pages[p].contains(period)) << pages[p].toStdString();
    EXPECT_EQ(pages[1].count(u"62830"), 2) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(u"合計"));

    if (!QFontDatabase::families().contains(u"IPAGothic"_s))
        GTEST_SKIP() << "IPAGothic is not installed";
    const auto fonts = Tool("pdffonts", {path});
    ASSERT_TRUE(fonts);
    // name, type..., then "emb sub uni": the font is embedded.
    EXPECT_TRUE(fonts->contains(QRegularExpression(u"IPAGothic.* yes +(yes|no) +(yes|no)"_s)))
        << fonts->toStdString();
}

// A PDF reader shows the document's title instead of the file's name: the
// report's name, the book and the period, from either writer.
TEST_F(PdfTest, TitleIsTheReportAndItsPeriod) {
    const Journal journal = Sales(1);
    const QString title = ReportTitle(kJournalScreenName, {}, u"山田商店2026",
                                      TitlePeriod(WholeJournalPeriod(journal)));
    EXPECT_EQ(title, u"仕訳日記帳 山田商店2026 2024/04/01～2024/04/01"_s);
    EXPECT_EQ(ReportTitle(kLedgerScreenName, u"00現金　　　", u"山田商店2026",
                          TitlePeriod(u"2026/11/30")),
              u"総勘定元帳 00現金 山田商店2026 期首～2026/11/30"_s);

    PdfFileRenderer written(dir_.filePath(u"written.pdf"_s));
    PainterPdfFileRenderer painted(dir_.filePath(u"painted.pdf"_s));
    for (PageRenderer* renderer :
         {static_cast<PageRenderer*>(&written), static_cast<PageRenderer*>(&painted)}) {
        if (renderer == &written && !written.embedsReportFont()) continue;
        renderer->setTitle(title);
        ASSERT_TRUE(Done(RunPrintJob(*renderer, [&](PageRenderer& r) {
            return ComposeJournal(journal, u"山田商店2026"_s, WholeJournalPeriod(journal), r);
        })));
    }
    for (const char* name : {"written.pdf", "painted.pdf"}) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path)) continue;
        const auto info = Tool("pdfinfo", {u"-enc"_s, u"UTF-8"_s, path});
        if (!info) GTEST_SKIP() << "poppler-utils is not installed";
        EXPECT_TRUE(info->contains(QRegularExpression(u"Title: +"_s + title + u"\n"_s)))
            << name << "\n"
            << info->toStdString();
    }
}

// On QPainter's path (the printer's) the text of a page goes out as one run:
// what the device spends on each drawn text (its own text object with colour
// and font set again) is spent once a page, not once a line. Its PDF output
// shows it.
TEST_F(PdfTest, PageTextGoesOutAsOneTextObject) {
    const QString path = dir_.filePath(QStringLiteral("仕訳.pdf"));
    const Journal journal = Sales(61);
    PainterPdfFileRenderer pdf(path);
    ASSERT_TRUE(RunPrintJob(pdf, [&](PageRenderer& r) {
        return ComposeJournal(journal, QStringLiteral("商店2024"), WholeJournalPeriod(journal), r);
    })) << pdf.errorString().toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QList<qsizetype> textObjects;  // per stream that shows glyphs
    for (qsizetype at = bytes.indexOf("stream\n"); at >= 0; at = bytes.indexOf("stream\n", at)) {
        at += 7;
        const qsizetype end = bytes.indexOf("endstream", at);
        ASSERT_GT(end, at);
        // qUncompress takes the zlib data after its expected size, which
        // it grows past when short.
        QByteArray packed(4, 0);
        packed += bytes.mid(at, end - at);
        const QByteArray content = qUncompress(packed);
        if (content.contains(" Tj\n")) textObjects.append(content.count("BT\n"));
        at = end + 9;
    }
    EXPECT_EQ(textObjects, (QList<qsizetype>{1, 1}));
}

TEST_F(PdfTest, WideTrialBalanceFiguresStaySeparate) {
    // An opening balance of 12345678 and a debit of 199999999.8 on cash.
    AccountBook book;
    book.chart.accounts[0].ZenKuri = u"12345678"_s;
    book.journal << test::Posting().amount(u"99999999.9") << test::Posting().amount(u"99999999.9");
    const QString path = dir_.filePath(QStringLiteral("試算表.pdf"));
    PdfFileRenderer pdf(path);
    ASSERT_TRUE(Done(RunPrintJob(pdf, [&](PageRenderer& r) {
        return ComposeTrialBalance(book, *RecomputeTrialBalance(book, u""), u"f"_s, u"2024/04/30",
                                   r.printableWidthMm(), r);
    }))) << pdf.errorString().toStdString();
    const auto pages = Words(path);
    if (!pages) GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_EQ(pages->size(), 1);
    const auto find = [&](const QString& text) -> std::optional<Word> {
        for (const Word& w : pages->first())
            if (w.text == text) return w;
        return std::nullopt;
    };
    const auto opening = find(u"12345678"_s), debit = find(u"199999999.8"_s);
    ASSERT_TRUE(opening && debit);
    EXPECT_FALSE(find(u"12345678199999999.8"_s));
    // On one baseline (the smaller figure's box ends a little higher), a
    // space of the smaller size (3.5 points) between them.
    EXPECT_NEAR(opening->yMax, debit->yMax, 0.3);
    EXPECT_GT(debit->xMin - opening->xMax, 3.4);
}

TEST_F(PdfTest, EveryLineEndsInsideThePrintableArea) {
    // The widest lines: an 80% tag in the journal and in a ledger, and a
    // ledger balance of 19 characters followed by the same tag.
    AccountBook book;
    book.chart.accounts[61].ZenKuri = u"-12345678901234.567"_s;
    book.journal << test::Posting().amount(5500).debit(61).credit(0).tag(u"課仕10(80%)")
                 << test::Posting().amount(1000).debit(61).credit(0).tag(u"課仕 8(50%)");
    const struct {
        const char* file;
        std::function<Composition(PageSink&, double)> compose;
    } reports[] = {
        {"仕訳.pdf",
         [&](PageSink& sink, double width) {
             return ComposeJournal(book.journal, u"f"_s, WholeJournalPeriod(book.journal), sink,
                                   width);
         }},
        {"元帳.pdf",
         [&](PageSink& sink, double width) {
             return ComposeAllLedgers(book, u"f"_s, WholeJournalPeriod(book.journal), sink, width);
         }},
    };
    // A4 less the 5 mm a printer keeps at least, in points, and a hundredth
    // of a point for the rounding of the file's positions.
    const double right = (kA4WidthMm - 5) / kPointMm + 0.01;
    for (const auto& report : reports) {
        SCOPED_TRACE(report.file);
        const QString path = dir_.filePath(QString::fromUtf8(report.file));
        PdfFileRenderer pdf(path);
        ASSERT_TRUE(Done(RunPrintJob(
            pdf, [&](PageRenderer& r) { return report.compose(r, r.printableWidthMm()); })));
        const auto pages = Words(path);
        if (!pages) GTEST_SKIP() << "poppler-utils is not installed";
        bool tagSeen = false;
        for (const QList<Word>& page : *pages) {
            for (const Word& w : page) {
                EXPECT_LE(w.xMax, right) << w.text.toStdString();
                tagSeen = tagSeen || w.text.contains(u"(80%)");
            }
        }
        EXPECT_TRUE(tagSeen);  // narrowed, not dropped
    }
}

// Fourteen months go across two column pages of A4 landscape, each with the
// account column; nothing passes the printable area, and the device is
// given back its own orientation.
TEST_F(PdfTest, MonthlyTrendOnLandscapeInTwelveMonthPages) {
    AccountBook book;
    for (int m = 0; m < 14; ++m)
        book.journal << test::Posting()
                            .on(QDate(2024, 4, 10).addMonths(m).toString(u"yyyy/MM/dd"))
                            .amount(123456789 + m)
                            .debit(0)
                            .credit(40);
    const Result<MonthlyTrend> trend = ComputeMonthlyTrend(book);
    ASSERT_TRUE(trend);
    const QString path = dir_.filePath(QStringLiteral("月次.pdf"));
    PainterPdfFileRenderer pdf(path);
    pdf.setLandscape(true);
    int figures = 0;
    pdf.drawFigure = [&figures](QPainter&, const QRectF& box) {
        ++figures;
        EXPECT_GT(box.width(), box.height());
    };
    ASSERT_TRUE(Done(RunPrintJob(pdf, [&](PageRenderer& r) {
        return ComposeMonthlyTrend(*trend, u"商店2024"_s, WholeJournalPeriod(book.journal), r,
                                   /*chart=*/true);
    }))) << pdf.errorString().toStdString();
    EXPECT_EQ(figures, 1);
    const auto info = Tool("pdfinfo", {path});
    const auto pages = Words(path);
    if (!info || !pages) GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_TRUE(info->contains(QRegularExpression(u"Pages:\\s+2\n"_s))) << info->toStdString();
    EXPECT_TRUE(info->contains(
        QRegularExpression(u"Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts \\(A4\\)"_s)))
        << info->toStdString();
    const double right = (297 - kLeastMarginMm) / kPointMm;
    QList<QStringList> texts;
    for (const QList<Word>& page : *pages) {
        QStringList words;
        for (const Word& w : page) {
            words << w.text;
            EXPECT_LE(w.xMax, right) << w.text.toStdString();
        }
        texts << words;
    }
    ASSERT_EQ(texts.size(), 2);
    for (const QStringList& words : texts) {
        EXPECT_TRUE(words.contains(u"00現金"_s));
        EXPECT_TRUE(words.contains(u"勘定科目"_s));
    }
    EXPECT_TRUE(texts[0].contains(u"2025/03"_s));
    EXPECT_FALSE(texts[0].contains(u"2025/04"_s));
    EXPECT_TRUE(texts[1].contains(u"2025/05"_s));
    EXPECT_TRUE(texts[1].contains(u"合計"_s));
    EXPECT_FALSE(texts[1].contains(u"前期繰越"_s));
    // A heading of full-width characters ends where its figures end (the
    // rightmost of a figure that a balance row also shows for its last month).
    const auto rightOf = [&](const QString& text) {
        double right = -1;
        for (const Word& w : (*pages)[1])
            if (w.text == text) right = std::max(right, w.xMax);
        return right;
    };
    EXPECT_NEAR(rightOf(u"合計"_s), rightOf(u"1728395137"_s), 1.0);

    // The same writer prints the next report upright again.
    QPdfWriter writer(dir_.filePath(QStringLiteral("次.pdf")));
    PainterPageRenderer again(writer);
    again.setLandscape(true);
    ASSERT_TRUE(Done(RunPrintJob(again, [](PageRenderer&) { return Ended(true); })));
    EXPECT_EQ(writer.pageLayout().orientation(), QPageLayout::Portrait);
}

// The file written page by page shows every report as QPainter draws it on
// a PDF device: the same words at the same places, the narrowed tags, the
// smaller figures on their row's baseline, the landscape pages. (QPainter
// rounds the margins to whole device pixels, which moves its words by up to
// a third of a point; a cell is four.)
TEST_F(PdfTest, WrittenFileShowsWhatThePainterDraws) {
    if (!PdfFileRenderer(dir_.filePath(u"probe.pdf"_s)).embedsReportFont())
        GTEST_SKIP() << "no TrueType report font";
    AccountBook book;
    book.chart.accounts[0].ZenKuri = u"12345678"_s;
    book.chart.accounts[61].ZenKuri = u"-12345678901234.567"_s;
    book.journal
        << test::Posting().amount(u"99999999.9").tekiyou(u"（株）ｱｲｳ　売上 (3)")
        << test::Posting().amount(5500).debit(61).credit(0).tag(u"課仕10(80%)")
        << test::Posting().on(u"2024/05/02").amount(1000).debit(61).credit(0).tag(u"課仕 8(50%)");
    const TrialBalance tb = *RecomputeTrialBalance(book, u"");
    const TaxSummary tax = *SummariseTax(book.journal, u"2024/05/31");
    const MonthlyTrend trend = *ComputeMonthlyTrend(book);
    const PrintPeriod whole = WholeJournalPeriod(book.journal);
    const struct {
        const char* name;
        bool landscape;
        std::function<Composition(PageSink&, double)> compose;
    } reports[] = {
        {"journal", false,
         [&](PageSink& s, double w) { return ComposeJournal(book.journal, u"f"_s, whole, s, w); }},
        {"ledgers", false,
         [&](PageSink& s, double w) { return ComposeAllLedgers(book, u"f"_s, whole, s, w); }},
        {"trial balance", false,
         [&](PageSink& s, double w) {
             return ComposeTrialBalance(book, tb, u"f"_s, u"2024/05/31", w, s);
         }},
        {"tax", false,
         [&](PageSink& s, double) { return ComposeTaxSheet(tax, u"f"_s, u"2024/05/31", s); }},
        {"monthly", true,
         [&](PageSink& s, double) {
             return ComposeMonthlyTrend(trend, u"f"_s, whole, s, /*chart=*/false);
         }},
    };
    // The font's wave dash reads back from QPainter's file as U+301C, from
    // the written one as the character drawn.
    const auto same = [](QString text) { return text.replace(u'\u301C', u'\uFF5E'); };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.name);
        const QString written = dir_.filePath(u"written.pdf"_s),
                      painted = dir_.filePath(u"painted.pdf"_s);
        PdfFileRenderer writer(written);
        PainterPdfFileRenderer painter(painted);
        QList<double> widths;
        for (PageRenderer* device : std::initializer_list<PageRenderer*>{&writer, &painter}) {
            device->setLandscape(report.landscape);
            ASSERT_TRUE(Done(RunPrintJob(*device, [&](PageRenderer& r) {
                widths << r.printableWidthMm();
                return report.compose(r, r.printableWidthMm());
            }))) << device->errorString().toStdString();
        }
        EXPECT_EQ(widths[0], widths[1]);
        // The embedded glyphs draw as much ink as the painter's.
        const auto writtenInk = Ink(written), paintedInk = Ink(painted);
        if (!writtenInk || !paintedInk) GTEST_SKIP() << "poppler-utils is not installed";
        EXPECT_GT(*paintedInk, 1000);
        EXPECT_NEAR(*writtenInk, *paintedInk, *paintedInk / 50.0);
        const auto got = Words(written), want = Words(painted);
        if (!got || !want) GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_EQ(got->size(), want->size());
        for (qsizetype p = 0; p < got->size(); ++p) {
            const QList<Word>& a = (*got)[p];
            const QList<Word>& b = (*want)[p];
            ASSERT_EQ(a.size(), b.size()) << "page " << p;
            for (qsizetype w = 0; w < a.size(); ++w) {
                SCOPED_TRACE(a[w].text.toStdString());
                EXPECT_EQ(a[w].text, same(b[w].text));
                EXPECT_NEAR(a[w].xMin, b[w].xMin, 0.4);
                EXPECT_NEAR(a[w].yMin, b[w].yMin, 0.4);
                EXPECT_NEAR(a[w].yMax, b[w].yMax, 0.4);
                // QPainter's file keeps positions to 1/64 of a device pixel,
                // which makes a long word up to half a percent shorter.
                const double width = b[w].xMax - b[w].xMin;
                EXPECT_NEAR(a[w].xMax - a[w].xMin, width, 0.1 + width / 200);
            }
        }
    }
}

// A character the report font lacks (∑ of the NEC row) is drawn from the
// font QPainter takes it from, as much of it as the painter draws.
TEST_F(PdfTest, CharacterTheFontLacksIsDrawnFromAnother) {
    if (!PdfFileRenderer(dir_.filePath(u"probe.pdf"_s)).embedsReportFont())
        GTEST_SKIP() << "no TrueType report font";
    if (QRawFont::fromFont(ReportFont(kReportPointSize)).supportsCharacter(QChar(0x2211)))
        GTEST_SKIP() << "the report font has ∑";
    const auto ink = [&](bool painter, const QString& tekiyou) -> std::optional<int> {
        Journal journal;
        journal << test::Posting().tekiyou(tekiyou);
        const QString path = dir_.filePath(u"sum.pdf"_s);
        std::unique_ptr<PageRenderer> device;
        if (painter)
            device = std::make_unique<PainterPdfFileRenderer>(path);
        else
            device = std::make_unique<PdfFileRenderer>(path);
        EXPECT_TRUE(Done(RunPrintJob(*device, [&](PageRenderer& r) {
            return ComposeJournal(journal, u"f"_s, WholeJournalPeriod(journal), r);
        })));
        return Ink(path);
    };
    const auto written = ink(false, u"合計∑"_s), writtenWithout = ink(false, u"合計"_s);
    const auto painted = ink(true, u"合計∑"_s), paintedWithout = ink(true, u"合計"_s);
    if (!written || !painted) GTEST_SKIP() << "poppler-utils is not installed";
    const int sum = *written - *writtenWithout, paintedSum = *painted - *paintedWithout;
    // A filled outline is smoothed otherwise than a glyph: about as much ink.
    EXPECT_GT(paintedSum, 10);
    EXPECT_NEAR(sum, paintedSum, paintedSum / 2.0);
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
    EXPECT_FALSE(Done(RunPrintJob(pdf, [&](PageRenderer& r) {
        struct Cancel : PageSink {
            PageRenderer& r;
            int& pages;
            Cancel(PageRenderer& r, int& pages) : r(r), pages(pages) {}
            bool addPage(const Page& page) override { return ++pages < 2 && r.addPage(page); }
        } cancel(r, pages);
        return ComposeJournal(journal, u"f"_s, WholeJournalPeriod(journal), cancel);
    })));
    EXPECT_EQ(pages, 2);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{u"old.pdf"_s});

    // A folder that does not exist: begin fails with a message.
    PdfFileRenderer nowhere(dir_.filePath(QStringLiteral("no/such.pdf")));
    EXPECT_FALSE(Done(RunPrintJob(nowhere, [](PageRenderer&) { return Ended(true); })));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

}  // namespace
}  // namespace tallimo
