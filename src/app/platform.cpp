#include "app/platform.h"

#include "model/chart.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

#include "model/cp932.h"

namespace tallimo {

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString AppDataFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = config + QStringLiteral("/tallimo");
    if (!QDir().mkpath(folder)) return {};
    return folder;
}

QString SettingsPath(const QString& programFolder, const QString& appDataFolder) {
    const QString beside = programFolder + QStringLiteral("/zubrika.ini");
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

bool OpenWithDesktop(const QString& fileOrUrl) {
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl(fileOrUrl, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

SingleInstance::SingleInstance(const QString& appDataFolder)
    : lock_(std::make_unique<QLockFile>(appDataFolder + QStringLiteral("/tallimo.lock"))) {
    // A lock left by a crashed run is taken over at once.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    return lock_->tryLock(0);
}

MessageRelay::MessageRelay(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // The text is complete when the sender closes; what arrived stays
            // in the socket's buffer until then.
            auto finish = [this, socket] {
                const QString text = cp932::decode(socket->readAll());
                socket->deleteLater();
                Q_EMIT textReceived(text);
            };
            if (socket->state() == QLocalSocket::UnconnectedState)
                finish();
            else
                connect(socket, &QLocalSocket::disconnected, this, finish);
        }
    });
}

MessageRelay::~MessageRelay() = default;

bool MessageRelay::listen(const QString& name) {
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

}  // namespace tallimo
