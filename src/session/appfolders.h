// The folders of a desktop session, fixed at start-up: the program folder,
// the home and data folders, the per-user settings and the chart files.
#pragma once

#include "storage/folders.h"

#include <QString>

namespace tallimo {

// The folders fixed at start-up.
struct Folders {
    QString program;    // ProgramFolder, no trailing "/"
    QString driveRoot;  // the home folder, ending with "/"
    QString dataRoot;   // put directly in front of "会計_Data"
    QString appData;    // AppDataFolder
    QString settings;   // SettingsPath
    QString chart;      // the folder that holds kamo000.dat .. kamo002.dat
    // Set for a session over the books of another folder (the command-line
    // tool works where its file is): that folder instead of the data folder.
    QString dataFolder;
    QString data() const { return dataFolder.isEmpty() ? DataFolderIn(dataRoot) : dataFolder; }
    QString backup() const { return data() + QStringLiteral("/Bak"); }
};

// The folder of the running executable.
QString ProgramFolder();
// $XDG_CONFIG_HOME/tallimo (default ~/.config/tallimo); created when missing,
// for the user alone (MakeOwnFolder). Empty when it cannot be created.
QString AppDataFolder();
// programFolder + "/zubrika.ini" when that file exists, else the per-user one.
QString SettingsPath(const QString& programFolder, const QString& appDataFolder);
// All of the above for this process.
Folders ResolveFolders(const QString& programFolder);
// Creates the data folder, then its backup folder (one level each).
void CreateDataFolders(const Folders& folders);

}  // namespace tallimo
