#include "folders.h"

#include "model/chart.h"
#include "model/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tallimo {

QString DriveRoot() {
    QString home = QDir::homePath();
    if (!home.endsWith(QLatin1Char('/'))) home += QLatin1Char('/');
    return home;
}

QString ResolveDataRoot(const QString& driveRoot) {
    QFile file(driveRoot + QStringLiteral("rppath.txt"));
    if (!file.open(QIODevice::ReadOnly)) return driveRoot;
    QByteArray first = file.readLine();
    while (first.endsWith('\n') || first.endsWith('\r')) first.chop(1);
    const QString line = cp932::decode(first);
    if (!line.isEmpty() && QFileInfo(line).isDir()) return line;
    return driveRoot;
}

QString InstalledFile(const QString& programFolder, const QString& name) {
    const QString beside = programFolder + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside)) return beside;
    const QString shared =
        QDir::cleanPath(programFolder + QStringLiteral("/../share/tallimo/") + name);
    if (QFileInfo::exists(shared)) return shared;
    return beside;
}

QString ChartFolder(const QString& programFolder) {
    for (BusinessType type :
         {BusinessType::Corporate, BusinessType::Individual, BusinessType::NonProfit}) {
        const QString path = InstalledFile(programFolder, ChartFileName(type));
        if (QFileInfo::exists(path)) return QFileInfo(path).absolutePath();
    }
    return programFolder;
}

QString InstanceSocketName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
    // Without a user name in the environment the numeric user id still keeps
    // two users on one machine apart.
    if (user.isEmpty()) user = QString::number(::getuid());
    return QStringLiteral("tallimo-%1").arg(user);
}

}  // namespace tallimo
