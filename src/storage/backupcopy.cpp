#include "backupcopy.h"

#include "ledgerformat.h"
#include "storage/atomicwrite.h"
#include "storage/regularfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace tallimo {

using ledgerformat::FileNameOf;

Result<void> ReplaceWithCopy(const QString& source, const QString& target, bool followLinks) {
    QFile in(source);
    if (!followLinks) {
        if (!OpenRegularWithoutLinks(in, source))
            return Failure{QStringLiteral("「%1」を開けません（%2）。")
                               .arg(FileNameOf(source), qt_error_string(errno))};
    } else if (!in.open(QIODevice::ReadOnly)) {
        return Failure{
            QStringLiteral("「%1」を開けません（%2）。").arg(FileNameOf(source), in.errorString())};
    }
    return ReplaceFileAtomically(
        target,
        [&in, &source](QFileDevice& out) -> ContentOutcome {
            const auto copied = CopyFileContent(in, out);
            if (const auto* read = std::get_if<ReadError>(&copied))
                return Failure{QStringLiteral("「%1」を読めません（%2）。")
                                   .arg(FileNameOf(source), qt_error_string(read->errnoAtFailure))};
            if (const auto* written = std::get_if<WriteError>(&copied)) return *written;
            return {};
        },
        [&source](const QString& reason) {
            return QStringLiteral("「%1」の控えを作れません（%2）。")
                .arg(FileNameOf(source), reason);
        });
}

Result<void> MakeBackupCopy(const QString& filePath, const QString& backupFolder) {
    return ReplaceWithCopy(filePath, QDir(backupFolder).filePath(FileNameOf(filePath)));
}

}  // namespace tallimo
