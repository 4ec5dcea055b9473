#include "app/print/printjob.h"

#include <QPrinter>
#include <QProgressDialog>

namespace tallimo {

namespace {

class CountingSink : public PageSink {
public:
    bool addPage(const Page&) override {
        ++pages;
        return true;
    }
    int pages = 0;
};

// Passes the pages on to the device, counting them on the progress dialog.
class ProgressSink : public PageSink {
public:
    ProgressSink(PageSink& target, QProgressDialog& progress)
        : target_(target), progress_(progress) {}

    bool addPage(const Page& page) override {
        if (progress_.wasCanceled()) {
            cancelled = true;
            return false;
        }
        if (!target_.addPage(page)) return false;
        ++done_;
        progress_.setLabelText(
            QStringLiteral("印刷しています（%1 / %2 ページ）").arg(done_).arg(progress_.maximum()));
        // A modal progress dialog lets the window repaint and the cancel
        // button be pressed while it is set.
        progress_.setValue(std::min(done_, progress_.maximum()));
        if (progress_.wasCanceled()) {
            cancelled = true;
            return false;
        }
        return true;
    }
    bool cancelled = false;

private:
    PageSink& target_;
    QProgressDialog& progress_;
    int done_ = 0;
};

}  // namespace

PrinterRenderer::PrinterRenderer(QPrinter& printer)
    : PainterPageRenderer(printer), printer_(printer) {}

void PrinterRenderer::abortDevice() {
    printer_.abort();
}

Result<int> CountPages(const Composer& compose) {
    CountingSink counter;
    if (const Composition composed = compose(counter, kA4WidthMm); !composed)
        return composed.failure();
    return counter.pages;
}

JobOutcome RunJob(PageRenderer& renderer, const Composer& compose, int totalPages,
                  QWidget* parent) {
    QProgressDialog progress(QStringLiteral("印刷しています"), QStringLiteral("中止"), 0,
                             std::max(totalPages, 1), parent);
    progress.setWindowTitle(QStringLiteral("印刷"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    ProgressSink sink(renderer, progress);
    const Composition done = RunPrintJob(
        renderer, [&](PageRenderer& device) { return compose(sink, device.printableWidthMm()); });
    progress.close();
    if (Done(done)) return JobOutcome::Done;
    return sink.cancelled ? JobOutcome::Cancelled : JobOutcome::Failed;
}

}  // namespace tallimo
