// Replacing a file whole: the new content goes to a temporary file beside it
// that takes the file's place only once it is complete. A refusal or a failed
// write discards the temporary file, and the old file stays as it was.
#pragma once

#include "model/result.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

class QFileDevice;

namespace tallimo {

// A write into the temporary file that the device refused, with errno taken
// right after it.
struct WriteError {
    int errnoAtFailure = 0;
};

// What a content writer says: all written, a write that failed, or a refusal
// of its own (a character the file cannot hold), handed back unchanged.
using ContentOutcome = std::variant<std::monostate, WriteError, Failure>;
using ContentWriter = std::function<ContentOutcome(QFileDevice& file)>;

// Turns the Japanese reason of a failed open, write or commit (a full disk,
// a folder the user may not write into) into the message the user is shown;
// without one, the reason alone is the message.
using DescribeWriteFailure = std::function<QString(const QString& reason)>;

// Copies `from`, from its start, into `to`: inside the kernel where the two
// files allow it (no pass through this process's memory), else through a
// buffer. Either file is read or written through its descriptor, so `to`
// is to be unbuffered. A failed read gives ReadError, any other failure
// WriteError, each with errno taken right after the failing call.
struct ReadError {
    int errnoAtFailure = 0;
};
std::variant<std::monostate, ReadError, WriteError> CopyFileContent(QFileDevice& from,
                                                                    QFileDevice& to);

// The permission bits (07777) a written file is given. Without them it has
// those of the file it replaces, or a new file's usual ones; a copy of a book
// gives the book's, so that a book only its owner may read is not copied
// into one that others may.
using FileMode = std::optional<unsigned>;
// The permission bits of the file at path (a link's target), or nothing
// when there is no such file.
FileMode ModeOf(const QString& path);

// Makes a rename or a removal in the folder last through a power cut: the
// file's data alone, synced, would be lost with the name that points to it.
bool SyncFolder(const QString& folder);
// Tests watch every folder synced through this (none watches by default).
void WatchFolderSyncs(std::function<void(const QString& folder)> watcher);

// Writes bytes to path (which must not exist yet) and syncs them; the file
// gets the permissions `mode`, when given. errno is set on failure, and
// nothing is left behind. With Rename and SyncFolder it serves writes of
// several files that are put in place together.
bool WriteAside(const QString& path, const QByteArray& bytes, FileMode mode);
bool Rename(const QString& from, const QString& to);

// The content is written to a temporary file beside path and synced, renamed
// over path, and the folder synced, so that a power cut leaves the old file
// or the new one.
Result<void> ReplaceFileAtomically(const QString& path, const ContentWriter& write,
                                   const DescribeWriteFailure& describe = {}, FileMode mode = {});
Result<void> ReplaceFileAtomically(const QString& path, QByteArrayView bytes,
                                   const DescribeWriteFailure& describe = {}, FileMode mode = {});

}  // namespace tallimo
