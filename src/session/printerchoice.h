// The printer the reports go to, without widgets: the entries of the print
// dialog's printer list, the small file that remembers the user's choice
// between runs, and the current printer of a run.
#pragma once

#include "model/message.h"
#include "model/result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tallimo {

// Offered after the system's printers, and alone when there is none, so that
// a user without a printer can always print: the job becomes a PDF file on
// the desktop.
inline const QString kPdfPrinterEntry = QStringLiteral("PDFファイル（デスクトップに保存）");
inline const QString kPrintTitle = QStringLiteral("印刷");

// appDataFolder + "/rpprt" + the executable's name without its extension.
QString PrinterChoicePath(const QString& appDataFolder, const QString& executablePath);

// The remembered device name: line 1 up to its first comma. nullopt when the
// file is missing or cannot be read.
std::optional<QString> ReadPrinterChoice(const QString& path);

// Replaces the file atomically with the name and four empty lines, in code
// page 932 with CR LF. Fails with the Japanese reason when the name cannot be
// held in the file (a line break, a character code page 932 does not have)
// or the file cannot be written; the old file then stays.
Result<void> WritePrinterChoice(const QString& path, const QString& deviceName);

// The current printer at the start of a run: the system's default printer;
// without one the first printer the system lists, and the PDF entry when it
// lists none.
QString InitialCurrentPrinter(const QString& systemDefault, const QStringList& systemPrinters);

// The printer list as the dialog shows it when it is first opened in a run.
struct PrinterList {
    QStringList entries;  // the system's printers in its order, then the PDF entry
    int selected = 0;     // the remembered printer, else the current one
    // Whether the selection is to be written to the choice file. Not while the
    // system lists no printer: a printing system that is down for a moment
    // must not make the program forget the user's printer.
    bool remember = false;
    std::optional<Message> message;  // the system has no printer
};
PrinterList BuildPrinterList(const QStringList& systemPrinters, const QString& currentPrinter,
                             const std::optional<QString>& remembered);

// The current printer after the dialog closed with `selected` chosen (for
// either outcome): that printer when it is installed or is the PDF entry,
// otherwise the current one stays.
QString CurrentPrinterAfterClose(const QString& current, const QString& selected,
                                 const QStringList& installed);

// Where the PDF entry writes a job: named as the CSV export names its file,
// then "-" and the period (`periodPart`, PdfPeriodPart), with ".pdf"
// (ledgerAccountText empty for the ledgers of every account). Monthly prints
// of one report so get files of their own.
QString PdfFileName(const QString& desktopFolder, const QString& bookFileName,
                    const QString& screenItemText, const QString& ledgerAccountText,
                    const QString& periodPart = {});
// The period in a PDF file's name: "yyyymmdd-yyyymmdd" for a period (an
// invalid date left out), the cut-off's "yyyymmdd" for the two sheets.
QString PdfPeriodPart(QDate from, QDate to);
QString PdfPeriodPart(QStringView cutOff);

// The question before a PDF file replaces one of the same name.
Message PdfOverwriteQuestion(const QString& path);

// The message of every printer failure; `detail` (what the device said, for
// a PDF file the file and the reason) is added as a line of its own.
Message PrintFailureMessage(const QString& detail = {});

}  // namespace tallimo
