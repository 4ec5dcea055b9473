// Whole-file copies that replace their target only once complete.
#pragma once

#include "model/result.h"

#include <QString>

namespace tallimo {

// The backup copy after a clean read: a copy of the file is written beside
// backupFolder/<name> and replaces it only once complete, so a failed copy
// (a full disk) leaves the previous backup as it was.
Result<void> MakeBackupCopy(const QString& filePath, const QString& backupFolder);
// Copies source to target the same way: target is replaced only by a whole
// copy. Each copy gets the permissions of its source. Without followLinks, a
// source that is not itself a regular file (a symbolic link, a pipe) is not
// copied.
Result<void> ReplaceWithCopy(const QString& source, const QString& target, bool followLinks = true);

}  // namespace tallimo
