// The CSV export of the current screen to the desktop: the question, the
// file written whole or not at all, and the file handed to the desktop's
// default handler. No widgets: the question and the messages go through the
// Prompter, opening the file through a callback.
#pragma once

#include "model/result.h"
#include "output/csv.h"
#include "session/prompter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallimo {

inline const QString kExportTitle = QStringLiteral("エクスポート");

struct CsvExportRequest {
    QString desktopFolder;      // empty when the desktop cannot tell it
    QString bookFileName;       // the file-name field
    QString screenItemText;     // the screen as the selector shows it
    QString ledgerAccountText;  // the ledger screen's account, as listed
    // The header and the records; asked for only after the user said Yes.
    std::function<QStringList()> records;
    // Hands the written file to the desktop; false when nothing took it.
    std::function<bool(const QString& path)> open;
    // The file that remembers the code the user chose last
    // (CsvEncodingChoicePath). When set, the export asks for the code after
    // the user said Yes, the remembered one (else UTF-8 with BOM) being the answer
    // Enter gives, and remembers the answer; when empty it writes Shift_JIS
    // without asking.
    QString encodingChoicePath;
};

enum class CsvExportOutcome { Declined, Written, Failed };

struct CsvExportResult {
    CsvExportOutcome outcome = CsvExportOutcome::Failed;
    QString path;  // the export file, once known
};

// Asks, creates the desktop folder when it is missing, writes the records in
// the chosen code with CR LF through a temporary file that replaces the old
// file only when complete, then opens it. A file that cannot be written (a
// character that cannot be held, a folder that refuses it) is told with the
// file's name and the reason; an old file of that name is then left as it was.
CsvExportResult ExportCsv(const CsvExportRequest& request, Prompter& prompter);

// appDataFolder + "/csvcode": the CSV code the user chose last, a line of
// its own beside the settings file.
QString CsvEncodingChoicePath(const QString& appDataFolder);
// nullopt when the file is missing or holds no known code.
std::optional<CsvEncoding> ReadCsvEncodingChoice(const QString& path);
// Replaces the file whole; false when it cannot be written.
bool WriteCsvEncodingChoice(const QString& path, CsvEncoding encoding);

// The desktop folder of this user (QStandardPaths), empty when there is none.
QString DesktopFolder();

// Creates the desktop folder when it is missing; the failure says why it
// could not be made.
Result<void> MakeDesktopFolder(const QString& folder);

}  // namespace tallimo
