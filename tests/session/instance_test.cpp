#include "session/instance.h"
#include "model/cp932.h"
#include "session/appfolders.h"
#include "support/apphome.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace tallimo {
namespace {

TEST(Platform, FoldersLiveUnderHomeAndConfig) {
    test::TempHome t;
    EXPECT_EQ(t.folders.driveRoot, t.home + QLatin1Char('/'));
    EXPECT_EQ(t.folders.data(), t.home + QStringLiteral("/会計_Data"));
    EXPECT_EQ(t.folders.backup(), t.home + QStringLiteral("/会計_Data/Bak"));
    EXPECT_EQ(t.folders.appData, t.home + QStringLiteral("/.config/tallimo"));
    EXPECT_TRUE(QFileInfo(t.folders.appData).isDir());
    EXPECT_TRUE(QFileInfo(t.folders.backup()).isDir());
    EXPECT_EQ(t.folders.settings, t.folders.appData + QStringLiteral("/zubrika.ini"));
    EXPECT_EQ(t.folders.chart, t.program);

    // A settings file beside the program wins.
    QFile(t.program + QStringLiteral("/zubrika.ini")).open(QIODevice::WriteOnly);
    EXPECT_EQ(SettingsPath(t.program, t.folders.appData),
              t.program + QStringLiteral("/zubrika.ini"));
}

TEST(Platform, ChartFilesFromTheSharedFolder) {
    test::TempHome t{QStringList{}};
    const QString shared = t.dir.path() + QStringLiteral("/share/tallimo");
    QDir().mkpath(shared);
    QFile::copy(QStringLiteral(TALLIMO_DATA_DIR "/kamo001.dat"), shared + "/kamo001.dat");
    EXPECT_EQ(ChartFolder(t.program), shared);
}

TEST(Platform, DataRootOverrideIsTakenAsWritten) {
    test::TempHome t;
    const QString other = t.dir.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(other);
    const auto writeOverride = [&](const QString& line) {
        QFile f(t.home + QStringLiteral("/rppath.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(*cp932::encode(line + QStringLiteral("\r\nignored\r\n")));
    };
    // No trailing "/": the data folder name follows the line directly.
    writeOverride(other);
    EXPECT_EQ(ResolveFolders(t.program).data(), other + QStringLiteral("会計_Data"));
    writeOverride(other + QStringLiteral("/"));
    EXPECT_EQ(ResolveFolders(t.program).data(), other + QStringLiteral("/会計_Data"));
    writeOverride(t.dir.path() + QStringLiteral("/missing/"));
    EXPECT_EQ(ResolveFolders(t.program).dataRoot, t.folders.driveRoot);
}

TEST(Platform, SecondInstanceIsRefused) {
    test::TempHome t;
    SingleInstance first(t.folders.appData);
    SingleInstance second(t.folders.appData);
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
}

TEST(Platform, RelayEmitsTheTextOfEachSender) {
    test::TempHome t;
    MessageRelay relay;
    const QString name = QStringLiteral("tallimo-test-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(relay.listen(name));
    QSignalSpy spy(&relay, &MessageRelay::textReceived);

    for (const QString& text : {QStringLiteral("123_1"), QStringLiteral("伝票～456")}) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(*cp932::encode(text));
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        ASSERT_TRUE(spy.wait(2000) || !spy.isEmpty());
        EXPECT_EQ(spy.takeLast().at(0).toString(), text);
    }
}

TEST(Platform, ASenderLearnsWhetherItsTextWasTakenAndTricklersAreDropped) {
    test::TempHome t;
    const QString path = t.folders.appData + QStringLiteral("/relay.sock");
    EXPECT_FALSE(SendToRelay(path, "123_1", 500));  // nobody listening
    MessageRelay relay;
    relay.setDeadline(400);
    ASSERT_TRUE(relay.listen(path));
    QSignalSpy spy(&relay, &MessageRelay::textReceived);

    // The sending runs beside the relay's event loop, as another process's.
    const auto send = [&] {
        auto sent = std::make_shared<std::optional<Result<void>>>();
        std::thread sender([&path, sent] { *sent = SendToRelay(path, "123_1", 1500); });
        while (!sent->has_value()) QTest::qWait(10);
        sender.join();
        return **sent;
    };
    EXPECT_TRUE(send());
    EXPECT_TRUE(spy.wait(2000) || !spy.isEmpty());
    EXPECT_EQ(spy.takeLast().at(0).toString(), QStringLiteral("123_1"));

    // Every slot held by senders that trickle a byte more often than the
    // deadline: the text of a real sender is refused in words, not lost in
    // silence, and the slots are free again once the deadline has passed.
    std::vector<std::unique_ptr<QLocalSocket>> tricklers;
    for (int i = 0; i < MessageRelay::kMaxConnections; ++i) {
        tricklers.push_back(std::make_unique<QLocalSocket>());
        tricklers.back()->connectToServer(path);
        ASSERT_TRUE(tricklers.back()->waitForConnected(2000));
    }
    // The relay takes one waiting connection per pass of the event loop: no
    // pause between the passes, or the first are dropped before the last
    // are taken.
    QDeadlineTimer allTaken(5000);
    while (relay.connectionCount() < MessageRelay::kMaxConnections && !allTaken.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(relay.connectionCount(), MessageRelay::kMaxConnections);
    const Result<void> refused = send();
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("受け取りませんでした")));
    // A byte from each every 100 ms, until the relay has dropped them all.
    QDeadlineTimer allDropped(10000);
    while (relay.connectionCount() > 0 && !allDropped.hasExpired()) {
        for (auto& s : tricklers)
            if (s->state() == QLocalSocket::ConnectedState) s->write("x");
        QTest::qWait(100);
    }
    EXPECT_EQ(relay.connectionCount(), 0);
    EXPECT_TRUE(send());
    EXPECT_TRUE(spy.wait(2000) || !spy.isEmpty());
    EXPECT_EQ(spy.takeLast().at(0).toString(), QStringLiteral("123_1"));
}

const QFileDevice::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString MakeFolder(const QString& path, QFileDevice::Permissions permissions) {
    QDir().mkpath(path);
    QFile::setPermissions(path, permissions);
    return path;
}

TEST(Platform, SocketLivesInAFolderOnlyTheUserCanEnter) {
    test::TempHome t;
    const QString fallback = t.folders.appData + QStringLiteral("/socket");
    const QString privateRuntime = MakeFolder(t.dir.path() + QStringLiteral("/run"), kOwnerOnly);
    const QString openRuntime =
        MakeFolder(t.dir.path() + QStringLiteral("/open"), QFileDevice::Permissions(0x7777));
    struct Case {
        const char* what;
        QString runtime;  // XDG_RUNTIME_DIR; empty: unset
        QString folder;
    };
    const Case cases[] = {
        {"the session's folder", privateRuntime, privateRuntime},
        {"a session folder others may enter", openRuntime, fallback},
        {"no session folder", {}, fallback},
        {"a relative session folder", QStringLiteral("run"), fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        const Result<QString> place = InstanceSocketPlace(true);
        ASSERT_TRUE(place.ok()) << place.message().toStdString();
        EXPECT_EQ(*place, c.folder + QStringLiteral("/tallimo.sock"));
        EXPECT_TRUE(IsPrivateFolder(c.folder));
    }

    // A fallback folder of the user's that others could enter is closed again.
    qunsetenv("XDG_RUNTIME_DIR");
    QFile::setPermissions(fallback, QFileDevice::Permissions(0x7777));
    EXPECT_FALSE(IsPrivateFolder(fallback));
    EXPECT_EQ(InstanceSocketPlace(true).value(), fallback + QStringLiteral("/tallimo.sock"));
    EXPECT_TRUE(IsPrivateFolder(fallback));

    // A link in the folder's place is not used, not even by a sender.
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    ASSERT_TRUE(QFile::link(openRuntime, fallback));
    EXPECT_FALSE(InstanceSocketPlace(true).ok());
    const Result<QString> sender = InstanceSocketPlace(false);
    EXPECT_FALSE(sender.ok());
    EXPECT_TRUE(sender.message().contains(fallback)) << sender.message().toStdString();
}

TEST(Platform, HandOffsStartOrTheUserIsTold) {
    test::TempHome t;
    qunsetenv("XDG_RUNTIME_DIR");
    {
        test::ScriptedPrompter prompter;
        MessageRelay relay;
        EXPECT_TRUE(StartHandOffRelay(relay, prompter));
        EXPECT_TRUE(prompter.asked.isEmpty());
        QLocalSocket socket;
        socket.connectToServer(InstanceSocketPlace(false).value());
        EXPECT_TRUE(socket.waitForConnected(2000));
    }
    // Something else where the folder should be: the program goes on, and
    // says that hand-offs will not arrive.
    const QString fallback = t.folders.appData + QStringLiteral("/socket");
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    QFile(fallback).open(QIODevice::WriteOnly);
    test::ScriptedPrompter prompter;
    MessageRelay relay;
    EXPECT_FALSE(StartHandOffRelay(relay, prompter));
    EXPECT_FALSE(relay.isListening());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.last().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(prompter.last().text.contains(fallback)) << prompter.last().text.toStdString();

    // Listening itself can fail too; the failure names the place.
    const QString nowhere = t.folders.appData + QStringLiteral("/none/relay.sock");
    const Result<void> listening = relay.listen(nowhere);
    EXPECT_FALSE(listening.ok());
    EXPECT_TRUE(listening.message().startsWith(nowhere + QStringLiteral(": ")))
        << listening.message().toStdString();
}

// The handles this process has open now.
int OpenFileHandles() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// A flood needs a handle per sender in this process; the usual soft limit of
// 1024 is raised as far as the hard limit lets it.
void RaiseOpenFileLimit(rlim_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

TEST(Platform, RelayOutlastsAFloodOfConnections) {
    test::TempHome t;
    const QString path = t.folders.appData + QStringLiteral("/relay.sock");
    MessageRelay relay;
    relay.setDeadline(300);
    ASSERT_TRUE(relay.listen(path));
    QSignalSpy spy(&relay, &MessageRelay::textReceived);

    // A message over the limit is dropped and its connection closed.
    {
        QLocalSocket big;
        big.connectToServer(path);
        ASSERT_TRUE(big.waitForConnected(2000));
        big.write(QByteArray(MessageRelay::kMaxMessageBytes + 1, 'x'));
        for (int i = 0; i < 100 && big.state() == QLocalSocket::ConnectedState; ++i) {
            big.waitForBytesWritten(20);
            QTest::qWait(20);
        }
        EXPECT_EQ(big.state(), QLocalSocket::UnconnectedState);
    }

    // A thousand connections at once that never send: the relay holds a few
    // and closes the rest at once, lets the idle ones go after a while, and
    // keeps no file handle of any of them.
    const int kFlood = 1000;
    RaiseOpenFileLimit(2 * kFlood + 100);
    const int handlesBefore = OpenFileHandles();
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    int held = 0;
    for (int i = 0; i < kFlood; ++i) {
        flood.push_back(std::make_unique<QLocalSocket>());
        flood.back()->connectToServer(path);
        QCoreApplication::processEvents();
        held = std::max(held, relay.connectionCount());
    }
    QTest::qWait(50);
    held = std::max(held, relay.connectionCount());
    EXPECT_GT(held, 0);
    EXPECT_LE(held, MessageRelay::kMaxConnections);
    for (int i = 0; i < 100 && relay.connectionCount() > 0; ++i) QTest::qWait(20);
    EXPECT_EQ(relay.connectionCount(), 0);
    EXPECT_TRUE(relay.isListening());
    EXPECT_TRUE(spy.isEmpty());
    flood.clear();
    QTest::qWait(50);
    EXPECT_LE(OpenFileHandles(), handlesBefore);

    // A normal hand-off still arrives.
    QLocalSocket socket;
    socket.connectToServer(path);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("123_1");
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    ASSERT_TRUE(spy.wait(2000) || !spy.isEmpty());
    EXPECT_EQ(spy.takeLast().at(0).toString(), QStringLiteral("123_1"));

    // The socket's file removed under it: the relay listens again.
    ASSERT_TRUE(QFile::remove(path));
    for (int i = 0; i < 150 && !QFileInfo::exists(path); ++i) QTest::qWait(20);
    QLocalSocket again;
    again.connectToServer(path);
    EXPECT_TRUE(again.waitForConnected(2000));
}

}  // namespace
}  // namespace tallimo
