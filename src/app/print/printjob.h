// One print job from the desktop: composed pages drawn on the system printer
// or into a PDF file, with a progress dialog and its cancel button while a
// long job runs.
#pragma once

#include "output/painterrenderer.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace tallimo {

// The system printer as a page renderer. A job that stops is aborted, so
// that no part of it reaches the printer.
class PrinterRenderer : public PainterPageRenderer {
public:
    explicit PrinterRenderer(QPrinter& printer);

protected:
    void abortDevice() override;

private:
    QPrinter& printer_;
};

// Hands the pages of one report to `sink`; the printable width (known once
// the device is set up) places the trial-balance sheet.
using Composer = std::function<Composition(PageSink& sink, double printableWidthMm)>;

// The number of pages a report composes into (composed once without a
// device), or why it cannot be composed.
Result<int> CountPages(const Composer& compose);

enum class JobOutcome { Done, Cancelled, Failed };

// Runs the job on `renderer`: begin, the pages, finish. While the pages go
// out, a progress dialog over `parent` counts them ("n / total") once the job
// takes longer than a moment; its cancel button stops the job. A job that
// stops for any reason is discarded.
JobOutcome RunJob(PageRenderer& renderer, const Composer& compose, int totalPages, QWidget* parent);

}  // namespace tallimo
