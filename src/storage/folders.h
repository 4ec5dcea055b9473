// Where the program's files live: the home folder, the data root and its
// override, files installed beside the executable or in ../share/tallimo, and
// the per-user socket. The desktop program and the command-line tool
// must agree on all of these, so both take them from here.
#pragma once

#include "model/result.h"

#include <QString>

namespace tallimo {

// The home folder with a trailing "/".
QString DriveRoot();
// The first line of driveRoot + "rppath.txt" when it names an existing folder,
// taken exactly as written; driveRoot otherwise.
QString ResolveDataRoot(const QString& driveRoot);
// The data folder under a data root: the root followed directly by "会計_Data".
inline QString DataFolderIn(const QString& dataRoot) {
    return dataRoot + QStringLiteral("会計_Data");
}
// A file installed with the program: beside it, then in ../share/tallimo.
// The first candidate when neither exists.
QString InstalledFile(const QString& programFolder, const QString& name);
// The folder of the chart files, looked up like InstalledFile.
QString ChartFolder(const QString& programFolder);
// The per-user settings folder: $XDG_CONFIG_HOME/tallimo, by default
// ~/.config/tallimo. Only the path; nothing is created.
QString UserConfigFolder();

// True when the path is a folder owned by the current user that nobody else
// may enter (mode 0700).
bool IsPrivateFolder(const QString& path);
// A folder of the program's own (the settings folder, the recovery copies):
// made with its parents when missing, the last one for its owner alone
// (0700); one of this user's that others could enter is closed to them
// again. False when there is no folder there afterwards.
bool MakeOwnFolder(const QString& path);

// The socket's full path where the running desktop program listens for
// hand-offs and where a sender connects, or why there is none. A socket in a
// folder others can write to could be taken by another user first, so it
// lives in $XDG_RUNTIME_DIR when that is a private folder, else in the
// private folder "socket" under the settings folder.
// create: the listener makes the fallback folder (mode 0700) when it is
// missing, and takes back one of its own that others could enter; a sender
// only looks.
Result<QString> InstanceSocketPlace(bool create);

}  // namespace tallimo
