/*
 * Runs the CSV export of the current screen. ExportCsv first asks whether to write, and whether to
 * overwrite a file already there. AskEncoding may then ask for the character code, keeping the
 * last answer as one word in a small file. Only after those answers does ExportCsv create the
 * desktop folder, fetch and encode the records, and write them through a regular-file check and an
 * atomic replace. Each failure is shown in an error box naming the file and leaves the outcome at
 * Failed; a No or Cancel gives Declined.
 */
#include "session/csvexport.h"

#include "model/cp932.h"
#include "output/csv.h"
#include "storage/atomicwrite.h"
#include "storage/fileerror.h"
#include "storage/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace tallimo {

namespace {

Message ErrorBox(const QString& text) {
    return Message{text, MessageIcon::Error, MessageButtons::Ok, kExportTitle};
}

QString CannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("CSVファイル「%1」を書き出せません。").arg(QFileInfo(path).fileName()) +
           kCrLf + reason + kCrLf + QStringLiteral("（%1）").arg(QDir::toNativeSeparators(path));
}

// The reason EncodeCsv gave, with the line of a character that cannot be held.
QString EncodingReason(const QStringList& records, const QString& message) {
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!cp932::firstUnencodable(records[i]).isEmpty())
            return QStringLiteral("%1行目：").arg(i + 1) + message;
    }
    return message;
}

// Nothing of a failed write is left.
Result<void> WriteWhole(const QString& path, const QByteArray& bytes) {
    // When CheckRegularFile rejects the path, its failure is returned and ReplaceFileAtomically is
    // never reached, so nothing is written.
    if (Result<void> usable = CheckRegularFile(path, FileUse::Write); !usable) return usable;
    return ReplaceFileAtomically(path, bytes);
}

const char kCp932Word[] = "cp932";
const char kUtf8BomWord[] = "utf8-bom";

// Which code to write: asked when a choice file is named, the last answer
// being the default. nullopt when the user cancelled.
std::optional<CsvEncoding> AskEncoding(const QString& choicePath, Prompter& prompter) {
    // Without a choice file there is no question: the export writes cp932.
    if (choicePath.isEmpty()) return CsvEncoding::Cp932;
    // The file opens in the desktop's spreadsheet at once, which reads UTF-8
    // after a byte-order mark; Shift_JIS once the user chose it.
    const CsvEncoding last = ReadCsvEncodingChoice(choicePath).value_or(CsvEncoding::Utf8Bom);
    Message question{
        QStringLiteral("CSVファイルの文字コードを選んでください") + kCrLf +
            QStringLiteral("（UTF-8 はBOM付きで書き出します。最近のExcelでも読めます）"),
        MessageIcon::Question, MessageButtons::YesNoCancel, kExportTitle};
    question.yesCaption = QStringLiteral("Shift_JIS（Excel・他の会計ソフト）");
    question.noCaption = QStringLiteral("UTF-8（LibreOffice など）");
    // Enter gives UTF-8 when that was the last answer, or when the choice file is missing or
    // unreadable; otherwise Enter gives Shift_JIS.
    question.noByDefault = last == CsvEncoding::Utf8Bom;
    CsvEncoding chosen;
    switch (prompter.ask(question)) {
        case MessageAnswer::Yes:
            chosen = CsvEncoding::Cp932;
            break;
        case MessageAnswer::No:
            chosen = CsvEncoding::Utf8Bom;
            break;
        // Cancel, or any answer other than Yes or No, ends the export as Declined, and nothing is
        // remembered.
        default:
            return std::nullopt;
    }
    // Not remembered is no reason to stop the export: the question comes
    // again next time.
    if (chosen != last || !QFileInfo::exists(choicePath))
        WriteCsvEncodingChoice(choicePath, chosen);
    return chosen;
}

}  // namespace

QString CsvEncodingChoicePath(const QString& appDataFolder) {
    return appDataFolder + QStringLiteral("/csvcode");
}

std::optional<CsvEncoding> ReadCsvEncodingChoice(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reads at most 64 bytes and trims them, which drops the CR LF that WriteCsvEncodingChoice
    // appends. An empty file or an unknown word gives nullopt, so the caller falls back to its
    // default.
    const QByteArray word = file.read(64).trimmed();
    if (word == kCp932Word) return CsvEncoding::Cp932;
    if (word == kUtf8BomWord) return CsvEncoding::Utf8Bom;
    return std::nullopt;
}

bool WriteCsvEncodingChoice(const QString& path, CsvEncoding encoding) {
    // The word is written with CR LF after it; ReadCsvEncodingChoice trims that away when it reads
    // the word back.
    const QByteArray word = encoding == CsvEncoding::Utf8Bom ? kUtf8BomWord : kCp932Word;
    return ReplaceFileAtomically(path, word + "\r\n").ok();
}

QString DesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

Result<void> MakeDesktopFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return {};
    // errno is cleared first so that a failure that sets no errno yields an empty reason rather
    // than a stale one; the message then carries no parenthesis. isDir is checked after mkpath so
    // that a path that still is not a folder counts as a failure.
    errno = 0;
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir()) return {};
    const QString reason = FaultReason(FaultOfErrno(errno));
    return Failure{QStringLiteral("デスクトップのフォルダを作れません") +
                   (reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(reason))};
}

CsvExportResult ExportCsv(const CsvExportRequest& request, Prompter& prompter) {
    CsvExportResult result;
    // With no desktop folder no file name can be formed, so the error comes before any question
    // and the outcome stays Failed.
    if (request.desktopFolder.isEmpty()) {
        prompter.ask(ErrorBox(
            QStringLiteral("デスクトップのフォルダが分からないため、CSVファイルを書き出せません")));
        return result;
    }
    result.path = CsvFileName(request.desktopFolder, request.bookFileName, request.screenItemText,
                              request.ledgerAccountText);

    Message question{QStringLiteral("デスクトップに ") + request.screenItemText +
                         QStringLiteral(" をCSV形式で出力します"),
                     MessageIcon::None, MessageButtons::YesNo, kExportTitle};
    if (QFileInfo::exists(result.path)) {
        question.text += kCrLf + QStringLiteral("すでに ") + request.screenItemText +
                         QStringLiteral(" は出力されています。上書きしますか？");
        // Replacing the file written before is never what Enter alone does.
        question.noByDefault = true;
    }
    if (prompter.ask(question) != MessageAnswer::Yes) {
        result.outcome = CsvExportOutcome::Declined;
        return result;
    }
    const std::optional<CsvEncoding> encoding = AskEncoding(request.encodingChoicePath, prompter);
    if (!encoding) {
        result.outcome = CsvExportOutcome::Declined;
        return result;
    }

    // The folder is made only after both answers, so declining creates nothing on disk.
    if (const Result<void> made = MakeDesktopFolder(request.desktopFolder); !made) {
        prompter.ask(ErrorBox(CannotWrite(result.path, made.message())));
        return result;
    }
    // The records are built only at this point. A request with no callback writes an empty list.
    const QStringList records = request.records ? request.records() : QStringList();
    const Result<QByteArray> encoded = EncodeCsv(records, *encoding);
    if (!encoded) {
        prompter.ask(
            ErrorBox(CannotWrite(result.path, EncodingReason(records, encoded.message()))));
        return result;
    }
    if (const Result<void> written = WriteWhole(result.path, *encoded); !written) {
        prompter.ask(ErrorBox(CannotWrite(result.path, written.message())));
        return result;
    }
    result.outcome = CsvExportOutcome::Written;
    // A file that nothing could open still counts as Written; the user only gets a warning.
    if (request.open && !request.open(result.path))
        prompter.ask(Message{
            QStringLiteral("CSVファイル「%1」を書き出しましたが、開くプログラムが見つかりません")
                .arg(QFileInfo(result.path).fileName()),
            MessageIcon::Exclamation, MessageButtons::Ok, kExportTitle});
    return result;
}

}  // namespace tallimo
