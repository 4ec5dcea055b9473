#include "session/readahead.h"

#include <QFile>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace tallimo {

std::optional<ReadAhead::FileStamp> ReadAhead::StampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim),
                     ns(st.st_ctim)};
}

void ReadAhead::start(const QString& path, const ReadOptions& options, AccountBook start) {
    drop();
    // Stamped before the read: a file changed after this point never passes
    // for the one read, even when the change came before the read began.
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) return;
    try {
        read_ = std::async(std::launch::async, [path, options, start]() mutable {
            return ReadBook(path, options, std::move(start));
        });
    } catch (const std::system_error&) {
        return;
    }
    started_ = Started{path, options, std::move(start), *stamp};
}

std::optional<BookRead> ReadAhead::take(const QString& path, const ReadOptions& options,
                                        const AccountBook& start) {
    if (!started_) return std::nullopt;
    const Started started = *std::exchange(started_, std::nullopt);
    if (started.path != path || started.options != options || started.start != start) {
        drop();
        return std::nullopt;
    }
    BookRead read = read_.get();
    // Stamped again once the read is done: a file changed at any time after
    // the first stamp is read again.
    if (StampOf(path) != started.stamp) return std::nullopt;
    return read;
}

void ReadAhead::drop() {
    started_.reset();
    if (read_.valid()) read_.wait();
    read_ = {};
}

}  // namespace tallimo
