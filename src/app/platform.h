// Everything the desktop program asks of the operating system: its folders,
// the single-instance rule, the per-user message socket and the desktop's
// default handler. The rest of the program never asks the system directly.
#pragma once

#include "app/prompter.h"
#include "storage/folders.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace tallimo {

// The folders fixed at start-up.
struct Folders {
    QString program;    // ProgramFolder, no trailing "/"
    QString driveRoot;  // the home folder, ending with "/"
    QString dataRoot;   // put directly in front of "会計_Data"
    QString appData;    // AppDataFolder
    QString settings;   // SettingsPath
    QString chart;      // the folder that holds kamo000.dat .. kamo002.dat
    QString data() const { return DataFolderIn(dataRoot); }
    QString backup() const { return data() + QStringLiteral("/Bak"); }
};

// The folder of the running executable.
QString ProgramFolder();
// $XDG_CONFIG_HOME/tallimo (default ~/.config/tallimo); created when missing.
// Empty when it cannot be created.
QString AppDataFolder();
// programFolder + "/zubrika.ini" when that file exists, else the per-user one.
QString SettingsPath(const QString& programFolder, const QString& appDataFolder);
// All of the above for this process.
Folders ResolveFolders(const QString& programFolder);
// Creates the data folder, then its backup folder (one level each).
void CreateDataFolders(const Folders& folders);

// Hands a file or an address to the desktop's default handler.
bool OpenWithDesktop(const QString& fileOrUrl);

// Holds the per-user lock while the program runs.
class SingleInstance {
public:
    explicit SingleInstance(const QString& appDataFolder);
    // False when another instance holds the lock.
    bool acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};

// The receiving end of the per-user local socket: every connection's text,
// decoded from code page 932, is emitted once the sender has closed it.
// Whatever other local processes do, the relay holds at most kMaxConnections
// at once (more are closed at once), drops a text longer than
// kMaxMessageBytes and a connection idle for the idle timeout, and listens
// again when the server stops.
class MessageRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 32;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr int kDefaultIdleTimeoutMs = 5000;

    explicit MessageRelay(QObject* parent = nullptr);
    ~MessageRelay() override;
    // Listens at the socket's full path, accessible to the current user only.
    // A stale socket of a crashed run is removed first: the single-instance
    // lock already tells that no other instance is listening.
    bool listen(const QString& path);
    QString errorString() const;
    bool isListening() const;
    // The connections held now.
    int connectionCount() const { return open_; }
    void setIdleTimeout(int ms) { idleTimeoutMs_ = ms; }

Q_SIGNALS:
    void textReceived(const QString& text);

private:
    void accept(QLocalSocket* socket);
    void keepListening();

    QLocalServer* server_;
    QTimer* watchdog_;
    QString path_;
    int open_ = 0;
    int idleTimeoutMs_ = kDefaultIdleTimeoutMs;
};

// Listens for hand-offs where InstanceSocketPlace says. When that fails the
// user is told through the prompter, and the program goes on without them.
bool StartHandOffRelay(MessageRelay& relay, Prompter& prompter);

}  // namespace tallimo
