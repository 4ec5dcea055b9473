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
// decoded from code page 932, is emitted once the sender has closed it. The
// first bytes of a held connection are acknowledged with one byte (kAck), so
// a sender can tell a text taken from one dropped.
// Whatever other local processes do, the relay holds at most kMaxConnections
// at once (more are closed at once), drops a text longer than
// kMaxMessageBytes and a connection that has not delivered its whole text
// within the deadline of its opening (however it trickles bytes), and listens
// again when the server stops.
class MessageRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 32;
    static constexpr qint64 kMaxMessageBytes = qint64{64} * 1024;
    static constexpr int kDefaultDeadlineMs = 3000;
    static constexpr char kAck = '\x06';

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
    void setDeadline(int ms) { deadlineMs_ = ms; }

Q_SIGNALS:
    void textReceived(const QString& text);

private:
    void accept(QLocalSocket* socket);
    void keepListening();

    QLocalServer* server_;
    QTimer* watchdog_;
    QString path_;
    int open_ = 0;
    int deadlineMs_ = kDefaultDeadlineMs;
};

// The sending end: writes the bytes to the relay at the socket's path and
// waits for its acknowledgement. A failure says in Japanese why nothing
// arrived (no program running, or it did not take the text).
Result<void> SendToRelay(const QString& path, const QByteArray& bytes, int timeoutMs = 3000);

// Listens for hand-offs where InstanceSocketPlace says. When that fails the
// user is told through the prompter, and the program goes on without them.
bool StartHandOffRelay(MessageRelay& relay, Prompter& prompter);

}  // namespace tallimo
