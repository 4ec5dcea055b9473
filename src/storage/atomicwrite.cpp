#include "storage/atomicwrite.h"

#include "storage/fileerror.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace tallimo {

Result<void> ReplaceFileAtomically(const QString& path, const ContentWriter& write,
                                   const DescribeWriteFailure& describe) {
    QSaveFile file(path);
    const auto failure = [&](int error) {
        const QString reason = WriteFailureReason(error, file, QFileInfo(path).absolutePath());
        return Failure{describe ? describe(reason) : reason};
    };
    // Unbuffered, so that a failing write reports at once and errno still
    // says why (a full disk, a read-only file system).
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure(errno);
    const ContentOutcome outcome = write(file);
    if (const auto* refused = std::get_if<Failure>(&outcome)) {
        file.cancelWriting();
        return *refused;
    }
    if (const auto* failed = std::get_if<WriteError>(&outcome)) {
        Failure result = failure(failed->errnoAtFailure);
        file.cancelWriting();
        return result;
    }
    errno = 0;
    if (!file.commit()) return failure(errno);
    return {};
}

Result<void> ReplaceFileAtomically(const QString& path, QByteArrayView bytes,
                                   const DescribeWriteFailure& describe) {
    return ReplaceFileAtomically(
        path,
        [bytes](QFileDevice& file) -> ContentOutcome {
            errno = 0;
            if (file.write(bytes.data(), bytes.size()) != bytes.size()) return WriteError{errno};
            return {};
        },
        describe);
}

}  // namespace tallimo
