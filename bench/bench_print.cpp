// The journal report of a generated book composed and written to a PDF file:
// pages per second, and the peak memory before the job, after its first tenth
// of pages and at its end. Pages are streamed, so the last two stay close
// whatever the page count.
//
// Usage: bench_print [POSTINGS] [OUT.pdf]   (default 100000, a temporary file)

#include "bookgen.h"
#include "output/pdfwriter.h"
#include "output/reports.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <malloc.h>
#include <sys/resource.h>

namespace {

using namespace tallimo;

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the pages on their way to the PDF file and notes the peak memory
// when the first tenth of them is written.
class Counting : public PageSink {
public:
    Counting(PageSink& to, int expected) : to_(to), tenth_(std::max(1, expected / 10)) {}
    bool addPage(const Page& page) override {
        if (++pages == tenth_) peakAtTenth = PeakKiB();
        return to_.addPage(page);
    }
    int pages = 0;
    long peakAtTenth = 0;

private:
    PageSink& to_;
    int tenth_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // As tallimo-cli print --pdf: the compression state of each page stays in the heap.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const qsizetype postings = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    QTemporaryDir dir;
    const QString out =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("journal.pdf"));

    const AccountBook book = bench::GenerateBook(postings);
    const long before = PeakKiB();
    const int expected = int((book.journal.size() + kBodyLinesPerPage - 1) / kBodyLinesPerPage);

    QElapsedTimer timer;
    timer.start();
    // The writer tallimo-cli print --pdf takes.
    const std::unique_ptr<PageRenderer> device = MakePdfFileRenderer(out);
    PageRenderer& pdf = *device;
    Counting counting(pdf, expected);
    const bool ok = Done(RunPrintJob(pdf, [&](PageRenderer&) {
        return ComposeJournal(book.journal, QStringLiteral("bench"),
                              WholeJournalPeriod(book.journal), counting);
    }));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ok) {
        std::fprintf(stderr, "bench_print: %s\n", qPrintable(pdf.errorString()));
        return 1;
    }
    std::printf("postings            %lld\n", static_cast<long long>(postings));
    std::printf("pages               %d\n", counting.pages);
    std::printf("seconds             %.2f\n", seconds);
    std::printf("pages per second    %.0f\n", counting.pages / seconds);
    std::printf("PDF size            %.1f MiB\n", QFileInfo(out).size() / 1048576.0);
    std::printf(
        "peak memory, KiB    book in memory %ld, after 1/10 of the pages %ld, at the end %ld\n",
        before, counting.peakAtTenth, PeakKiB());
    std::printf(
        "{\"benchmark\": \"print_journal_pdf\", \"postings\": %lld, \"pages\": %d, "
        "\"seconds\": %.3f, \"peak_kib_before\": %ld, \"peak_kib_tenth\": %ld, "
        "\"peak_kib_end\": %ld}\n",
        static_cast<long long>(postings), counting.pages, seconds, before, counting.peakAtTenth,
        PeakKiB());
    return 0;
}
