#include "storage/atomicwrite.h"

#include "model/log.h"

#include "storage/fileerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallimo {

std::variant<std::monostate, ReadError, WriteError> CopyFileContent(QFileDevice& from,
                                                                    QFileDevice& to) {
    const int in = from.handle(), out = to.handle();
    if (in < 0 || out < 0) return ReadError{EBADF};
    if (::lseek(in, 0, SEEK_SET) != 0) return ReadError{errno};
    bool copied = false;
    for (;;) {
        errno = 0;
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(1) << 30, 0);
        if (n == 0 && copied) return {};
        if (n > 0) {
            copied = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing copied yet: the kernel may not copy between these two
        // (another file system, an older kernel, a file that only reads as
        // empty), so the plain way decides, from the start.
        if (!copied) break;
        return WriteError{errno};
    }
    if (::lseek(in, 0, SEEK_SET) != 0 || ::lseek(out, 0, SEEK_SET) != 0 || ::ftruncate(out, 0) != 0)
        return WriteError{errno};
    std::vector<char> buffer(std::size_t(1) << 20);
    for (;;) {
        errno = 0;
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadError{errno};
        if (n == 0) return {};
        for (ssize_t written = 0; written < n;) {
            errno = 0;
            const ssize_t w = ::write(out, buffer.data() + written, std::size_t(n - written));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return WriteError{errno};
            written += w;
        }
    }
}

FileMode ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return unsigned(st.st_mode & 07777);
}

namespace {
std::function<void(const QString&)>& FolderSyncWatcher() {
    static std::function<void(const QString&)> watcher;
    return watcher;
}
}  // namespace

void WatchFolderSyncs(std::function<void(const QString& folder)> watcher) {
    FolderSyncWatcher() = std::move(watcher);
}

bool SyncFolder(const QString& folder) {
    if (FolderSyncWatcher()) FolderSyncWatcher()(folder);
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool WriteAside(const QString& path, const QByteArray& bytes, FileMode mode) {
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());  // a leftover of an earlier run cut short
    // Private until given its permissions.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd < 0) return false;
    bool ok = !mode || ::fchmod(fd, mode_t(*mode)) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = false;
        } else {
            done += n;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(name.constData());
        errno = error;
    }
    return ok;
}

bool Rename(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

namespace {

Result<void> Replace(const QString& path, const ContentWriter& write,
                     const DescribeWriteFailure& describe, FileMode mode) {
    QSaveFile file(path);
    const auto failure = [&](int error) {
        const QString reason = WriteFailureReason(error, file, QFileInfo(path).absolutePath());
        return Failure{describe ? describe(reason) : reason};
    };
    // Unbuffered, so that a failing write reports at once and errno still
    // says why (a full disk, a read-only file system).
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure(errno);
    // Before the first byte: the content is never readable by more than the
    // finished file will be.
    errno = 0;
    if (mode && ::fchmod(file.handle(), mode_t(*mode)) != 0) {
        Failure result = failure(errno);
        file.cancelWriting();
        return result;
    }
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
    // The file is in place; only its name could still be lost. A folder that
    // cannot be synced changes nothing the user could do about it.
    SyncFolder(QFileInfo(path).absolutePath());
    return {};
}

}  // namespace

Result<void> ReplaceFileAtomically(const QString& path, const ContentWriter& write,
                                   const DescribeWriteFailure& describe, FileMode mode) {
    Result<void> replaced = Replace(path, write, describe, mode);
    if (replaced)
        qCInfo(lcFile).noquote() << QStringLiteral("保存しました: %1").arg(path);
    else
        qCWarning(lcFile).noquote()
            << QStringLiteral("保存できませんでした: %1: %2").arg(path, replaced.message());
    return replaced;
}

Result<void> ReplaceFileAtomically(const QString& path, QByteArrayView bytes,
                                   const DescribeWriteFailure& describe, FileMode mode) {
    return ReplaceFileAtomically(
        path,
        [bytes](QFileDevice& file) -> ContentOutcome {
            errno = 0;
            if (file.write(bytes.data(), bytes.size()) != bytes.size()) return WriteError{errno};
            return {};
        },
        describe, mode);
}

}  // namespace tallimo
