#include "session/instance.h"

#include "model/cp932.h"
#include "model/log.h"
#include "storage/folders.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

namespace tallimo {

SingleInstance::SingleInstance(const QString& appDataFolder)
    : lock_(std::make_unique<QLockFile>(appDataFolder + QStringLiteral("/tallimo.lock"))) {
    // A lock left by a crashed run is taken over at once.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    return lock_->tryLock(0);
}

MessageRelay::MessageRelay(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), watchdog_(new QTimer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) accept(socket);
    });
    // The server closes itself when accepting fails (no file handles left,
    // say), or its file may be removed under it; it is started again rather
    // than left deaf for the rest of the run.
    watchdog_->setInterval(1000);
    connect(watchdog_, &QTimer::timeout, this, &MessageRelay::keepListening);
}

MessageRelay::~MessageRelay() = default;

void MessageRelay::accept(QLocalSocket* socket) {
    if (open_ >= kMaxConnections) {
        qCWarning(lcHandOff).noquote()
            << QStringLiteral("同時の接続が多すぎるため、一つを断りました");
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++open_;
    // The socket stops reading one byte past the limit, so a flood never
    // grows the buffer further.
    socket->setReadBufferSize(kMaxMessageBytes + 1);
    // Counted from the opening and never restarted: a sender that trickles
    // a byte now and then must not hold a slot for good.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    deadline->setInterval(deadlineMs_);
    auto done = std::make_shared<bool>(false);
    auto acknowledged = std::make_shared<bool>(false);
    // Ends the connection exactly once: delivers its text or drops it.
    auto finish = [this, socket, done](bool deliver) {
        if (*done) return;
        *done = true;
        --open_;
        const QByteArray bytes = socket->readAll();
        if (bytes.size() > kMaxMessageBytes) deliver = false;
        if (!deliver) socket->abort();
        socket->deleteLater();
        if (deliver)
            qCInfo(lcHandOff).noquote()
                << QStringLiteral("受け取りました: %1").arg(cp932::decode(bytes));
        else
            qCWarning(lcHandOff).noquote()
                << QStringLiteral("受け取らずに切りました（%1 バイト、長すぎるか時間切れ）")
                       .arg(bytes.size());
        if (deliver) Q_EMIT textReceived(cp932::decode(bytes));
    };
    connect(socket, &QLocalSocket::readyRead, this, [socket, finish, acknowledged] {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            finish(false);
            return;
        }
        if (*acknowledged) return;
        *acknowledged = true;
        socket->write(&kAck, 1);
    });
    connect(deadline, &QTimer::timeout, this, [finish] { finish(false); });
    // The text is complete when the sender closes; what arrived stays in the
    // socket's buffer until then.
    connect(socket, &QLocalSocket::disconnected, this, [finish] { finish(true); });
    if (socket->state() == QLocalSocket::UnconnectedState)
        finish(true);
    else
        deadline->start();
}

Result<void> MessageRelay::listen(const QString& path) {
    path_ = path;
    QLocalServer::removeServer(path);
    if (!server_->listen(path))
        return Failure{QStringLiteral("%1: %2").arg(path, server_->errorString())};
    watchdog_->start();
    return {};
}

void MessageRelay::keepListening() {
    if (path_.isEmpty()) return;
    // A socket whose file was removed (a cleaner of the runtime folder) still
    // listens, but nobody can reach it any more.
    if (server_->isListening() && QFileInfo::exists(server_->fullServerName())) return;
    server_->close();
    QLocalServer::removeServer(path_);
    server_->listen(path_);
}

bool MessageRelay::isListening() const {
    return server_->isListening();
}

Result<void> SendToRelay(const QString& path, const QByteArray& bytes, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return Failure{QStringLiteral("Tallimo が起動していないため、送れませんでした")};
    socket.write(bytes);
    socket.waitForBytesWritten(timeoutMs);
    // The acknowledgement says a slot holds the text; without it the program
    // is busy with other senders or not listening, and nothing arrives.
    QByteArray answer;
    QDeadlineTimer until(timeoutMs);
    while (answer.isEmpty() && !until.hasExpired() &&
           socket.state() == QLocalSocket::ConnectedState) {
        if (socket.bytesAvailable() == 0) socket.waitForReadyRead(int(until.remainingTime()));
        answer += socket.read(1);
    }
    const bool taken = answer == QByteArray(1, MessageRelay::kAck);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    if (!taken)
        return Failure{QStringLiteral("Tallimo が受け取りませんでした（応答がありません）。") +
                       QStringLiteral("しばらくしてから送り直して下さい")};
    return {};
}

bool StartHandOffRelay(MessageRelay& relay, Prompter& prompter) {
    const Result<QString> place = InstanceSocketPlace(true);
    const Result<void> listening = place ? relay.listen(*place) : Result<void>(place.failure());
    if (listening) return true;
    const QString problem = listening.message();
    prompter.ask(
        Message{QStringLiteral("他のプログラムから仕訳を受け取る準備ができませんでした。") + kCrLf +
                    QStringLiteral("受け取り以外はこのまま使えます。") + kCrLf + kCrLf + problem,
                MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
    return false;
}

}  // namespace tallimo
