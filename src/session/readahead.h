// A book read on a thread of its own while the window is being built, so that
// the start waits for one read, not for the window and then the read. The read
// stands in only for the one it was started as: the same file, unchanged on
// disk since, read with the same options from the same starting book.
// Anything else reads the file again.
#pragma once

#include "model/book.h"
#include "storage/bookfile.h"

#include <QString>
#include <future>
#include <optional>

namespace tallimo {

class ReadAhead {
public:
    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() { drop(); }

    // Starts reading the file at path; nothing happens when no thread can be
    // had (the open then reads it as always).
    void start(const QString& path, const ReadOptions& options, AccountBook start);
    // The read started for exactly this, when the file is still as it was
    // read; nullopt otherwise. Either way the read ahead is over.
    std::optional<BookRead> take(const QString& path, const ReadOptions& options,
                                 const AccountBook& start);
    // Gives the read up (waiting for its thread).
    void drop();

private:
    // What tells a changed file: where it lies, its size and its times.
    struct FileStamp {
        quint64 device = 0, inode = 0;
        qint64 size = 0, modifiedNs = 0, changedNs = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    static std::optional<FileStamp> StampOf(const QString& path);

    struct Started {
        QString path;
        ReadOptions options;
        AccountBook start;
        FileStamp stamp;
    };
    std::optional<Started> started_;
    std::future<BookRead> read_;
};

}  // namespace tallimo
