// Where the program's files live: the home folder, the data root and its
// override, files installed beside the executable or in ../share/tallimo, and
// the per-user socket name. The desktop program and the command-line tool
// must agree on all of these, so both take them from here.
#pragma once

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
// The name of the per-user local socket the running desktop program listens on.
QString InstanceSocketName();

}  // namespace tallimo
