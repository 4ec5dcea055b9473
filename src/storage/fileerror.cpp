#include "fileerror.h"

#include <QFile>
#include <QFileDevice>

#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>

namespace tallimo {

FileFault FaultOfErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileFault::DiskFull;
        case EACCES:
        case EPERM:
            return FileFault::PermissionDenied;
        case EROFS:
            return FileFault::ReadOnlyFileSystem;
        case ENOENT:
            return FileFault::NotFound;
        case ENOTDIR:
            return FileFault::NotAFolder;
        case ENAMETOOLONG:
            return FileFault::NameTooLong;
        case EIO:
            return FileFault::InputOutput;
        default:
            return FileFault::Other;
    }
}

QString FaultReason(FileFault fault) {
    switch (fault) {
        case FileFault::DiskFull:
            return QStringLiteral(
                "ディスクの空き容量が足りません。不要なファイルを削除してから"
                "もう一度保存して下さい");
        case FileFault::PermissionDenied:
            return QStringLiteral("書き込む権限がありません");
        case FileFault::ReadOnlyFileSystem:
            return QStringLiteral("保存先は読み取り専用です");
        case FileFault::NotFound:
            return QStringLiteral("保存先のフォルダが見つかりません");
        case FileFault::NotAFolder:
            return QStringLiteral("保存先の途中にフォルダではないファイルがあります");
        case FileFault::NameTooLong:
            return QStringLiteral("ファイル名が長すぎます");
        case FileFault::InputOutput:
            return QStringLiteral("ディスクの読み書きに失敗しました");
        case FileFault::Other:
            break;
    }
    return {};
}

namespace {

// What the folder says now, for a failure whose errno was lost on the way.
// A failed write may already have given its space back, so only a disk that
// is still full counts.
FileFault ProbeFolder(const QString& folder) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return FaultOfErrno(errno);
    if (fs.f_flag & ST_RDONLY) return FileFault::ReadOnlyFileSystem;
    const auto freeBlocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    if (freeBlocks == 0) return FileFault::DiskFull;
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) return FaultOfErrno(errno);
    return FileFault::Other;
}

}  // namespace

QString WriteFailureReason(int errnoAtFailure, const QFileDevice& file, const QString& folder) {
    FileFault fault = FaultOfErrno(errnoAtFailure);
    if (fault == FileFault::Other) fault = ProbeFolder(folder);
    if (fault != FileFault::Other) return FaultReason(fault);
    const QString qt = file.errorString();
    return qt.isEmpty() ? QStringLiteral("原因不明の書き込みエラー") : qt;
}

}  // namespace tallimo
