#include "session/csvexport.h"

#include "model/cp932.h"
#include "output/csv.h"
#include "storage/fileerror.h"
#include "storage/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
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
    if (Result<void> usable = CheckRegularFile(path, FileUse::Write); !usable) return usable;
    QSaveFile file(path);
    const QString folder = QFileInfo(path).absolutePath();
    // Unbuffered, so that errno still names the cause of a failing write.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failure{WriteFailureReason(errno, file, folder)};
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        file.cancelWriting();
        return Failure{WriteFailureReason(error, file, folder)};
    }
    errno = 0;
    if (!file.commit()) return Failure{WriteFailureReason(errno, file, folder)};
    return {};
}

}  // namespace

QString DesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString MakeDesktopFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return {};
    errno = 0;
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir()) return {};
    const QString reason = FaultReason(FaultOfErrno(errno));
    return QStringLiteral("デスクトップのフォルダを作れません") +
           (reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(reason));
}

CsvExportResult ExportCsv(const CsvExportRequest& request, Prompter& prompter) {
    CsvExportResult result;
    if (request.desktopFolder.isEmpty()) {
        prompter.ask(ErrorBox(
            QStringLiteral("デスクトップのフォルダが分からないため、CSVファイルを書き出せません")));
        return result;
    }
    result.path = CsvFileName(request.desktopFolder, request.ledgerFileName, request.screenItemText,
                              request.ledgerAccountText);

    QString question = QStringLiteral("デスクトップに ") + request.screenItemText +
                       QStringLiteral(" をCSV形式で出力します");
    if (QFileInfo::exists(result.path))
        question += kCrLf + QStringLiteral("すでに ") + request.screenItemText +
                    QStringLiteral(" は出力されています。上書きしますか？");
    if (prompter.ask(Message{question, MessageIcon::None, MessageButtons::YesNo, kExportTitle}) !=
        MessageAnswer::Yes) {
        result.outcome = CsvExportOutcome::Declined;
        return result;
    }

    if (const QString reason = MakeDesktopFolder(request.desktopFolder); !reason.isEmpty()) {
        prompter.ask(ErrorBox(CannotWrite(result.path, reason)));
        return result;
    }
    const QStringList records = request.records ? request.records() : QStringList();
    const Result<QByteArray> encoded = EncodeCsv(records);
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
    if (request.open && !request.open(result.path))
        prompter.ask(Message{
            QStringLiteral("CSVファイル「%1」を書き出しましたが、開くプログラムが見つかりません")
                .arg(QFileInfo(result.path).fileName()),
            MessageIcon::Exclamation, MessageButtons::Ok, kExportTitle});
    return result;
}

}  // namespace tallimo
