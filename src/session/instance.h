// The single-instance rule and the receiving end of the per-user message
// socket, through which other programs hand work to the running program.
#pragma once

#include "model/result.h"
#include "session/prompter.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace tallimo {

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
    // A failure names the path and why.
    Result<void> listen(const QString& path);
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
