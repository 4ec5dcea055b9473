#include "session/appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tallimo {

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString AppDataFolder() {
    const QString folder = UserConfigFolder();
    if (!MakeOwnFolder(folder)) return {};
    return folder;
}

QString SettingsPath(const QString& programFolder, const QString& appDataFolder) {
    QString beside = programFolder + QStringLiteral("/zubrika.ini");
    if (QFileInfo::exists(beside)) return beside;
    return appDataFolder + QStringLiteral("/zubrika.ini");
}

Folders ResolveFolders(const QString& programFolder) {
    Folders f;
    f.program = programFolder;
    f.driveRoot = DriveRoot();
    f.appData = AppDataFolder();
    // Without a per-user folder the settings still have a place: the home
    // folder's hidden file, so a run never fails for want of a folder.
    if (f.appData.isEmpty()) f.appData = QDir::homePath();
    f.dataRoot = ResolveDataRoot(f.driveRoot);
    f.settings = SettingsPath(programFolder, f.appData);
    f.chart = ChartFolder(programFolder);
    return f;
}

void CreateDataFolders(const Folders& folders) {
    QDir().mkdir(folders.data());
    QDir().mkdir(folders.backup());
}

}  // namespace tallimo
