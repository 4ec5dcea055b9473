// Accounting files are regular files. A device node, a named pipe or a socket
// given in their place would block a reader forever (a pipe without a
// writer), feed it without end (/dev/zero), or be replaced by a regular file
// when written; so a path is looked at before anything opens it.
#pragma once

#include "model/result.h"

#include <QFile>
#include <QString>

namespace tallimo {

enum class FileUse { Read, Write };

// Succeeds when the path may be used: a regular file (also through a symbolic
// link), or a path where nothing exists yet (reading then reports the missing
// file itself; writing creates it). Otherwise fails naming the path and what
// lies there. Never opens the path.
Result<void> CheckRegularFile(const QString& path, FileUse use);

// Opens path for reading only when it is itself a regular file: a symbolic
// link there is not followed, and a pipe or a device is not waited on. False
// (with errno set) otherwise.
bool OpenRegularWithoutLinks(QFile& file, const QString& path);

}  // namespace tallimo
