#include "backupcopy.h"

#include "ledgerformat.h"
#include "storage/atomicwrite.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace tallimo {

using ledgerformat::FileNameOf;

Result<void> ReplaceWithCopy(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Failure{
            QStringLiteral("「%1」を開けません（%2）。").arg(FileNameOf(source), in.errorString())};
    return ReplaceFileAtomically(
        target,
        [&in, &source](QFileDevice& out) -> ContentOutcome {
            while (!in.atEnd()) {
                const QByteArray block = in.read(1 << 20);
                if (block.isEmpty() && in.error() != QFileDevice::NoError)
                    return Failure{QStringLiteral("「%1」を読めません（%2）。")
                                       .arg(FileNameOf(source), in.errorString())};
                errno = 0;
                if (out.write(block) != block.size()) return WriteError{errno};
            }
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
