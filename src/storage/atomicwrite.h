// Replacing a file whole: the new content goes to a temporary file beside it
// that takes the file's place only once it is complete. A refusal or a failed
// write discards the temporary file, and the old file stays as it was.
#pragma once

#include "model/result.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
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

Result<void> ReplaceFileAtomically(const QString& path, const ContentWriter& write,
                                   const DescribeWriteFailure& describe = {});
Result<void> ReplaceFileAtomically(const QString& path, QByteArrayView bytes,
                                   const DescribeWriteFailure& describe = {});

}  // namespace tallimo
