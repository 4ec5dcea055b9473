#include "folders.h"

#include "model/chart.h"
#include "model/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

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
    QString line = cp932::decode(first);
    if (!line.isEmpty() && QFileInfo(line).isDir()) return line;
    return driveRoot;
}

QString InstalledFile(const QString& programFolder, const QString& name) {
    QString beside = programFolder + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside)) return beside;
    QString shared = QDir::cleanPath(programFolder + QStringLiteral("/../share/tallimo/") + name);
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

QString UserConfigFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tallimo");
}

namespace {

bool PrivateFolderStat(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700;
}

// A socket's path must fit the address of a local socket.
constexpr qsizetype kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

Result<QString> PlaceIn(const QString& folder) {
    const QString path = folder + QStringLiteral("/tallimo.sock");
    if (QFile::encodeName(path).size() > kMaxSocketPath)
        return Failure{
            QStringLiteral("フォルダ「%1」の名前が長すぎて、受け取り口を作れません").arg(folder)};
    return path;
}

}  // namespace

bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    // The folder itself, not what a link in its place points at.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && PrivateFolderStat(st);
}

bool MakeOwnFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
    // A link to a folder is used as the folder it points at.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid == ::getuid() && (st.st_mode & 07777) != 0700) ::chmod(native.constData(), 0700);
    return true;
}

Result<QString> InstanceSocketPlace(bool create) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        // The session sets it up for this user alone; a link to such a folder
        // is as good as the folder.
        struct stat st {};
        if (::stat(QFile::encodeName(runtime).constData(), &st) == 0 && PrivateFolderStat(st))
            return PlaceIn(runtime);
    }

    const QString folder = UserConfigFolder() + QStringLiteral("/socket");
    const QByteArray native = QFile::encodeName(folder);
    if (create) {
        MakeOwnFolder(UserConfigFolder());
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return Failure{QStringLiteral("フォルダ「%1」を作れません（%2）")
                               .arg(folder, QString::fromLocal8Bit(std::strerror(errno)))};
        struct stat st {};
        // A folder of ours that others could enter is closed to them again;
        // anything else in its place is not used.
        if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::getuid() && (st.st_mode & 07777) != 0700)
            ::chmod(native.constData(), 0700);
    }
    // A sender finds no folder when the program has never listened: the
    // connection then fails as for a program that is not running.
    if (!create && !QFileInfo::exists(folder)) return PlaceIn(folder);
    if (!IsPrivateFolder(folder))
        return Failure{
            QStringLiteral(
                "「%1」がこのユーザーだけが入れるフォルダではないため、受け取り口を置けません")
                .arg(folder)};
    return PlaceIn(folder);
}

}  // namespace tallimo
