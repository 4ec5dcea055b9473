// Why a file could not be written, in words the user can act on: a full
// disk, a folder the user may not write into, a read-only file system.
#pragma once

#include <QString>

class QFileDevice;

namespace tallimo {

enum class FileFault {
    Other,
    DiskFull,
    PermissionDenied,
    ReadOnlyFileSystem,
    NotFound,
    NotAFolder,
    NameTooLong,
    InputOutput,
};

// The fault an errno value stands for; Other for 0 and for the rest.
FileFault FaultOfErrno(int error);

// The Japanese reason for a fault; empty for Other.
QString FaultReason(FileFault fault);

// The reason a write through file into folder failed. errnoAtFailure is errno
// taken right after the failing call; when it names no known cause, the
// folder itself is asked (read-only file system, no space left), and Qt's own
// text is the last resort.
QString WriteFailureReason(int errnoAtFailure, const QFileDevice& file, const QString& folder);

}  // namespace tallimo
