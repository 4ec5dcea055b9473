// The main window's report commands: printing the current screen through the
// print dialog, the consumption-tax window and its sheet, and the CSV export.
// One per main window, made at the first command, so that the print dialog,
// the current printer and each printer's settings last for the run.
#pragma once

#include "app/print/printjob.h"
#include "ledger/taxsummary.h"
#include "output/printperiod.h"
#include "session/ledgersession.h"
#include "session/windowrules.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QPrinter;

namespace tallimo {

class MainWindow;
class PrintDialog;

class ReportCommands : public QObject {
    Q_OBJECT
public:
    // The window's commands, made on first use.
    static ReportCommands& of(MainWindow& window, LedgerSession& session, Prompter& prompter);
    ReportCommands(MainWindow& window, LedgerSession& session, Prompter& prompter);
    ~ReportCommands() override;

    void print();         // the print button
    void exportCsv();     // the CSV button
    void summariseTax();  // the sheet's tax button
    // The tax window's print button: the sheet of its figures, at once, on
    // the current printer.
    void printTaxSheet(const TaxSummary& summary, const QString& cutOff);

    // The printer every report goes to; the system's default at first.
    QString currentPrinter();
    PrintDialog* printDialog() const { return dialog_; }

    // What the commands ask of the system; tests put their own.
    std::function<QStringList()> systemPrinters;
    std::function<QString()> defaultPrinter;
    std::function<QString()> desktopFolder;
    std::function<bool(const QString&)> open;

private:
    void printCurrentScreen(Screen screen, const PeriodCheck& period, bool allAccounts);
    // One job on the current printer; the PDF entry names its file after the
    // screen (and the ledger's account) as the CSV export does, and its period
    // (PdfPeriodPart), asking before it replaces a file of that name.
    // `setUp` prepares the device before the job (orientation, pictures).
    void runJob(const QString& screenItemText, const QString& accountText,
                const QString& periodPart, const Composer& compose,
                const std::function<void(PainterPageRenderer&)>& setUp = {});
    // The cut-off the sheets print: the box's date, the last posting's day
    // when it is empty.
    QString sheetCutOff(const QString& box) const;
    // The run's printer object of a device, so that what the user set in its
    // properties holds for the jobs that follow.
    QPrinter& printer(const QString& name);
    void showProperties(const QString& name);

    MainWindow& window_;
    LedgerSession& session_;
    Prompter& prompter_;
    PrintDialog* dialog_ = nullptr;
    std::optional<QString> current_;
    std::map<QString, std::unique_ptr<QPrinter>> printers_;
};

}  // namespace tallimo
