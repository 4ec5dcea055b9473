/*
 * Copies a file whole into a target by handing ReplaceFileAtomically a writer callback, a builder
 * for failure messages and the source's permission bits. The source is opened first, so a failure
 * to open it returns before the target is touched. Its mode is read from the open handle, so the
 * bits belong to the file actually being copied. MakeBackupCopy puts the copy in the backup folder
 * under the source's own file name.
 */
#include "backupcopy.h"

#include "bookformat.h"
#include "storage/atomicwrite.h"
#include "storage/regularfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace tallimo {

using bookformat::FileNameOf;

Result<void> ReplaceWithCopy(const QString& source, const QString& target, bool followLinks) {
    QFile in(source);
    if (!followLinks) {
        // This path reports errno, because the failure comes from OpenRegularWithoutLinks rather
        // than from QFile's own errorString.
        if (!OpenRegularWithoutLinks(in, source))
            return Failure{QStringLiteral("「%1」を開けません（%2）。")
                               .arg(FileNameOf(source), qt_error_string(errno))};
    } else if (!in.open(QIODevice::ReadOnly)) {
        return Failure{
            QStringLiteral("「%1」を開けません（%2）。").arg(FileNameOf(source), in.errorString())};
    }
    // The copy is as private as the file it copies, whatever an earlier
    // copy in its place allowed.
    struct stat st {};
    // If fstat fails, no mode is passed on. The 07777 mask keeps the permission, setuid, setgid
    // and sticky bits and drops the file-type bits.
    const FileMode mode =
        ::fstat(in.handle(), &st) == 0 ? FileMode(unsigned(st.st_mode & 07777)) : std::nullopt;
    return ReplaceFileAtomically(
        target,
        [&in, &source](QFileDevice& out) -> ContentOutcome {
            const auto copied = CopyFileContent(in, out);
            if (const auto* read = std::get_if<ReadError>(&copied))
                return Failure{QStringLiteral("「%1」を読めません（%2）。")
                                   .arg(FileNameOf(source), qt_error_string(read->errnoAtFailure))};
            // A write error is returned as it stands, while a read error is reworded to name the
            // source.
            if (const auto* written = std::get_if<WriteError>(&copied)) return *written;
            return {};
        },
        [&source](const QString& reason) {
            return QStringLiteral("「%1」の控えを作れません（%2）。")
                .arg(FileNameOf(source), reason);
        },
        mode);
}

Result<void> MakeBackupCopy(const QString& filePath, const QString& backupFolder) {
    // For example, "/a/b.dat" with folder "/bk" is copied to "/bk/b.dat", following links by
    // default.
    return ReplaceWithCopy(filePath, QDir(backupFolder).filePath(FileNameOf(filePath)));
}

}  // namespace tallimo
