#include "app/platform.h"
#include "apptestsupport.h"
#include "model/cp932.h"

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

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

}  // namespace
}  // namespace tallimo
