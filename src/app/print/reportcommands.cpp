#include "app/print/reportcommands.h"

#include "app/main/mainwindow.h"
#include "app/monthly/monthlycontroller.h"
#include "app/monthly/trendchart.h"
#include "app/platform/desktop.h"
#include "app/print/printdialog.h"
#include "app/trialbalance/taxwindow.h"
#include "entry/accountfield.h"
#include "output/csv.h"
#include "output/reports.h"
#include "session/csvexport.h"
#include "session/printerchoice.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace tallimo {

ReportCommands& ReportCommands::of(MainWindow& window, LedgerSession& session, Prompter& prompter) {
    if (auto* made = window.findChild<ReportCommands*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    return *new ReportCommands(window, session, prompter);
}

ReportCommands::ReportCommands(MainWindow& window, LedgerSession& session, Prompter& prompter)
    : QObject(&window),
      systemPrinters([] { return QPrinterInfo::availablePrinterNames(); }),
      defaultPrinter([] { return QPrinterInfo::defaultPrinterName(); }),
      desktopFolder([] { return DesktopFolder(); }),
      open([](const QString& path) { return OpenWithDesktop(path); }),
      window_(window),
      session_(session),
      prompter_(prompter) {}

ReportCommands::~ReportCommands() = default;

QString ReportCommands::currentPrinter() {
    if (!current_) current_ = InitialCurrentPrinter(defaultPrinter(), systemPrinters());
    return *current_;
}

void ReportCommands::print() {
    const Screen screen = window_.currentScreen();
    const Journal& journal = session_.book().journal;
    if (!dialog_) {
        dialog_ = new PrintDialog(
            prompter_,
            PrinterChoicePath(session_.folders().appData, QCoreApplication::applicationFilePath()),
            &window_);
        connect(dialog_, &PrintDialog::propertiesRequested, this, &ReportCommands::showProperties);
    }
    if (!dialog_->printersLoaded()) dialog_->loadPrinters(systemPrinters(), currentPrinter());
    // The monthly trend runs to the last posting, whatever the sheet's cut-off.
    const QString periodEnd =
        screen == Screen::Monthly ? LastPostingDay(journal) : window_.cutOffBox()->text();
    dialog_->prepare(screen, journal, periodEnd, QDate::currentDate());

    PeriodCheck period;
    for (;;) {
        const bool start = dialog_->run();
        current_ = CurrentPrinterAfterClose(currentPrinter(), dialog_->selectedPrinter(),
                                            systemPrinters());
        if (!start) return;
        if (screen == Screen::TrialBalance || screen == Screen::Monthly) break;
        period = CheckPrintPeriod(journal, dialog_->period(), QDate::currentDate());
        dialog_->setPeriod(period.boxes);
        if (period.ok) break;
        // The message asks for the dates again: the dialog comes back for them.
        prompter_.ask(*period.message);
        dialog_->focusStartDate();
    }
    printCurrentScreen(screen, period, dialog_->allAccounts());
}

void ReportCommands::printCurrentScreen(Screen screen, const PeriodCheck& period,
                                        bool allAccounts) {
    const AccountBook& book = session_.book();
    const QString fileName = window_.fileNameField()->text();
    const QString item = window_.screenSelector()->currentText();
    const PrintPeriod printed{period.from, period.to};
    const QString periodPart = PdfPeriodPart(period.from, period.to);
    switch (screen) {
        case Screen::Journal:
            runJob(item, {}, periodPart, [&](PageSink& sink, double printableWidthMm) {
                return ComposeJournal(book.journal, fileName, printed, sink, printableWidthMm);
            });
            return;
        case Screen::Ledger:
            if (allAccounts) {
                runJob(item, {}, periodPart, [&](PageSink& sink, double printableWidthMm) {
                    return ComposeAllLedgers(book, fileName, printed, sink, printableWidthMm);
                });
            } else {
                const QString account = window_.accountSelector()->currentText();
                const int slot = std::max(0, AccountNumberOf(account));
                runJob(item, account, periodPart, [&](PageSink& sink, double printableWidthMm) {
                    return ComposeLedger(book, slot, fileName, printed, sink, printableWidthMm);
                });
            }
            return;
        case Screen::TrialBalance: {
            const QString cutOff = sheetCutOff(window_.cutOffBox()->text());
            runJob(item, {}, PdfPeriodPart(cutOff), [&](PageSink& sink, double printableWidthMm) {
                return ComposeTrialBalance(book, window_.trialBalance(), fileName, cutOff,
                                           printableWidthMm, sink);
            });
            return;
        }
        case Screen::Monthly: {
            const MonthlyTrend& trend = window_.monthlyController()->trend();
            const PrintPeriod whole = WholeJournalPeriod(book.journal);
            // Across the paper, with the screen's chart on the first page.
            const auto setUp = [&trend](PainterPageRenderer& renderer) {
                renderer.setLandscape(true);
                renderer.drawFigure = [&trend](QPainter& painter, const QRectF& box) {
                    DrawTrendChart(trend, painter, box);
                };
            };
            runJob(
                item, {}, PdfPeriodPart(whole.from, whole.to),
                [&](PageSink& sink, double) {
                    return ComposeMonthlyTrend(trend, fileName, whole, sink, /*chart=*/true);
                },
                setUp);
            return;
        }
    }
}

QString ReportCommands::sheetCutOff(const QString& box) const {
    return box.trimmed().isEmpty() ? LastPostingDay(session_.book().journal) : box.trimmed();
}

void ReportCommands::printTaxSheet(const TaxSummary& summary, const QString& cutOff) {
    const QString fileName = window_.fileNameField()->text();
    const QString printed = sheetCutOff(cutOff);
    runJob(
        QStringLiteral("【　消費税関係計算　】"), {}, PdfPeriodPart(printed),
        [&](PageSink& sink, double) { return ComposeTaxSheet(summary, fileName, printed, sink); });
}

void ReportCommands::runJob(const QString& screenItemText, const QString& accountText,
                            const QString& periodPart, const Composer& compose,
                            const std::function<void(PainterPageRenderer&)>& setUp) {
    // A ledger of many postings can overflow while it is built.
    const Result<int> pages = CountPages(compose);
    if (!pages) {
        prompter_.ask(
            Message{pages.message(), MessageIcon::Error, MessageButtons::Ok, kMainCaption});
        return;
    }
    if (*pages == 0) {
        prompter_.ask(
            Message{kNothingToPrint, MessageIcon::Exclamation, MessageButtons::Ok, kPrintTitle});
        return;
    }
    // Over the tax window when the sheet is printed from it.
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = &window_;
    const QString name = currentPrinter();
    if (name != kPdfPrinterEntry) {
        // A printer removed since it was chosen: a QPrinter made for it would
        // silently print on the default printer instead.
        if (QPrinterInfo::printerInfo(name).isNull()) {
            prompter_.ask(
                PrintFailureMessage(QStringLiteral("プリンタ「%1」が見つかりません").arg(name)));
            return;
        }
        QPrinter& device = printer(name);
        // The job's name in the printer's queue: the PDF file's name.
        device.setDocName(QFileInfo(PdfFileName({}, window_.fileNameField()->text(), screenItemText,
                                                accountText, periodPart))
                              .completeBaseName());
        PrinterRenderer renderer(device);
        if (setUp) setUp(renderer);
        if (RunJob(renderer, compose, *pages, over) == JobOutcome::Failed)
            prompter_.ask(PrintFailureMessage(renderer.errorString()));
        return;
    }

    const QString desktop = desktopFolder();
    const QString path = PdfFileName(desktop, window_.fileNameField()->text(), screenItemText,
                                     accountText, periodPart);
    if (const Result<void> made =
            desktop.isEmpty()
                ? Result<void>(Failure{QStringLiteral("デスクトップのフォルダが分かりません")})
                : MakeDesktopFolder(desktop);
        !made) {
        prompter_.ask(PrintFailureMessage(made.message()));
        return;
    }
    if (QFileInfo::exists(path) && prompter_.ask(PdfOverwriteQuestion(path)) != MessageAnswer::Yes)
        return;
    PdfFileRenderer renderer(path);
    if (setUp) setUp(renderer);
    switch (RunJob(renderer, compose, *pages, over)) {
        case JobOutcome::Done:
            if (!open(path))
                prompter_.ask(Message{
                    QStringLiteral(
                        "PDFファイル「%1」を書き出しましたが、開くプログラムが見つかりません")
                        .arg(QFileInfo(path).fileName()),
                    MessageIcon::Exclamation, MessageButtons::Ok, kPrintTitle});
            return;
        case JobOutcome::Failed:
            prompter_.ask(PrintFailureMessage(renderer.errorString()));
            return;
        case JobOutcome::Cancelled:
            return;
    }
}

QPrinter& ReportCommands::printer(const QString& name) {
    std::unique_ptr<QPrinter>& made = printers_[name];
    if (!made) {
        made =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    }
    return *made;
}

void ReportCommands::showProperties(const QString& name) {
    if (name.isEmpty() || name == kPdfPrinterEntry) return;
    QPageSetupDialog properties(&printer(name), dialog_);
    properties.exec();
}

void ReportCommands::exportCsv() {
    const AccountBook& book = session_.book();
    const Screen screen = window_.currentScreen();
    CsvExportRequest request;
    request.desktopFolder = desktopFolder();
    request.ledgerFileName = window_.fileNameField()->text();
    request.screenItemText = window_.screenSelector()->currentText();
    request.ledgerAccountText = window_.accountSelector()->currentText();
    request.records = [this, &book, screen] {
        switch (screen) {
            case Screen::Journal:
                return JournalCsv(book.journal);
            case Screen::Ledger:
                return LedgerCsv(window_.ledgerLines());
            case Screen::Monthly:
                return MonthlyTrendCsv(window_.monthlyController()->trend());
            case Screen::TrialBalance:
                break;
        }
        return TrialBalanceCsv(book, window_.trialBalance());
    };
    request.open = open;
    request.encodingChoicePath = CsvEncodingChoicePath(session_.folders().appData);
    ExportCsv(request, prompter_);
}

void ReportCommands::summariseTax() {
    const Journal& journal = session_.book().journal;
    if (journal.isEmpty()) return;
    const QString cutOff = window_.cutOffBox()->text();
    if (const std::optional<Message> problem = TaxCutOffProblem(cutOff)) {
        prompter_.ask(*problem);
        window_.cutOffBox()->setFocus();
        return;
    }
    const Result<TaxSummary> summary = SummariseTax(journal, cutOff);
    if (!summary) {
        prompter_.ask(
            Message{summary.message(), MessageIcon::Error, MessageButtons::Ok, kMainCaption});
        return;
    }
    TaxWindow taxWindow(*summary, &window_);
    connect(&taxWindow, &TaxWindow::printRequested, this,
            [this, &taxWindow, cutOff] { printTaxSheet(taxWindow.summary(), cutOff); });
    taxWindow.exec();
}

}  // namespace tallimo
