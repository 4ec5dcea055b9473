#include "session/settings.h"
#include "model/cp932.h"
#include "support/apphome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>

#include <sys/stat.h>

namespace tallimo {
namespace {

using test::ReadBytes;

QString WriteRaw(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("zubrika.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray Lines(const QStringList& lines) {
    return *cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(Settings, ReadAppliesMinimumsAndMissingValues) {
    QTemporaryDir dir;
    struct Case {
        QStringList lines;
        int spacing, state;
        std::optional<int> width, height, left, top;
    };
    const Case cases[] = {
        {{"会社2024", "x", "0", "0", "8000", "5000", "-200", "30"}, 0, 0, 10000, 6300, 0, 30},
        {{"会社2024", "", "*****", "*****", "*****", "*****", "*****", "*****"},
         1,
         2,
         {},
         {},
         {},
         {}},
        {{"会社2024", "", "1", "1", "15000", "9000", "150", "-1"}, 1, 1, 15000, 9000, 150, 0},
        // Numbers beyond their field are held at its edge rather than wrapped;
        // a spacing other than 0 or 1 is kept as stored.
        {{"会社2024", "", "7", "99999", "99999999999", "9000", "0", "0"},
         7,
         32767,
         2147483647,
         9000,
         0,
         0},
    };
    for (const Case& c : cases) {
        const auto s = ReadSettings(WriteRaw(dir, Lines(c.lines)));
        ASSERT_TRUE(s);
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        EXPECT_EQ(s->lastFileName, QStringLiteral("会社2024"));
        EXPECT_EQ(s->listLineSpacing, c.spacing);
        EXPECT_EQ(int(s->windowState), c.state);
        EXPECT_EQ(s->windowWidth, c.width);
        EXPECT_EQ(s->windowHeight, c.height);
        EXPECT_EQ(s->windowLeft, c.left);
        EXPECT_EQ(s->windowTop, c.top);
    }
}

TEST(Settings, ShortFileKeepsDefaultsForMissingLines) {
    QTemporaryDir dir;
    const auto s = ReadSettings(WriteRaw(dir, *cp932::encode(u"ＡＢ2023\r\nr\r\n0")));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lastFileName, QStringLiteral("ＡＢ2023"));
    EXPECT_EQ(s->reservedLine, QStringLiteral("r"));
    EXPECT_EQ(s->listLineSpacing, 0);
    EXPECT_EQ(s->windowState, WindowState::Maximised);
    EXPECT_FALSE(s->windowWidth);
    EXPECT_FALSE(ReadSettings(dir.filePath(QStringLiteral("missing.ini"))));
}

TEST(Settings, EmptyLastFileIsTheUntitledFile) {
    QTemporaryDir dir;
    // Control characters alone clean into blanks: no name either.
    for (const char16_t* first : {u"", u"  ", u"　", u"\x01\x18"}) {
        const auto s =
            ReadSettings(WriteRaw(dir, Lines({QString::fromUtf16(first), "", "1", "2"})));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->lastFileName, QStringLiteral("無題"));
    }
}

TEST(Settings, WritesTwentyTwoCp932Lines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zubrika.ini"));
    AppSettings s;
    s.lastFileName = QStringLiteral("山田商店2024");
    s.reservedLine = QStringLiteral("keep");
    s.listLineSpacing = 0;
    s.windowState = WindowState::Maximised;
    s.windowWidth = 20000;
    s.windowHeight = 12000;
    s.windowLeft = -120;  // written as the window had it; raised only when read
    ASSERT_TRUE(WriteSettings(path, s));
    QStringList expected{
        QStringLiteral("山田商店2024"), "keep", "0", "2", "20000", "12000", "-120", "0"};
    for (int i = 0; i < 14; ++i) expected << QStringLiteral("*****");
    EXPECT_EQ(ReadBytes(path), Lines(expected));

    s.lastFileName.clear();
    ASSERT_TRUE(WriteSettings(path, s));
    EXPECT_EQ(ReadSettings(path)->lastFileName, QStringLiteral("無題"));
}

TEST(Settings, WhatIsReadIsWrittenBack) {
    QTemporaryDir dir;
    QStringList lines{"会社2024", "res", "7", "0", "15000", "9000", "150", "30"};
    for (int i = 0; i < 14; ++i) lines << QStringLiteral("*****");
    const QString path = WriteRaw(dir, Lines(lines));
    const auto s = ReadSettings(path);
    ASSERT_TRUE(s);
    ASSERT_TRUE(WriteSettings(path, *s));
    EXPECT_EQ(ReadBytes(path), Lines(lines));
}

TEST(Settings, ControlCharactersAreCleanedOnReadingAndRefusedOnWriting) {
    QTemporaryDir dir;
    // A lone CR and a tab stay inside a line when it is read.
    const auto read = ReadSettings(WriteRaw(dir, *cp932::encode(u"会社\r2024\r\nr\tx\r\n0")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lastFileName, QStringLiteral("会社 2024"));
    EXPECT_EQ(read->reservedLine, QStringLiteral("r x"));

    const QString path = WriteRaw(dir, "old\r\n");
    for (auto spoil : {+[](AppSettings& s) { s.lastFileName = QStringLiteral("会社\n2024"); },
                       +[](AppSettings& s) { s.reservedLine = QStringLiteral("\r"); }}) {
        AppSettings s;
        spoil(s);
        const Result<void> written = WriteSettings(path, s);
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.message().contains(QStringLiteral("制御文字")))
            << written.message().toStdString();
        EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
    }
}

TEST(Settings, FailedWriteLeavesFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = WriteRaw(dir, "old\r\n");
    AppSettings s;
    s.lastFileName = QStringLiteral("絵文字\U0001F600");
    const Result<void> refused = WriteSettings(path, s);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.message().isEmpty());
    EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
    s.lastFileName = QStringLiteral("会社");
    const Result<void> nowhere =
        WriteSettings(dir.filePath(QStringLiteral("no/such/zubrika.ini")), s);
    EXPECT_FALSE(nowhere.ok());
    EXPECT_TRUE(nowhere.message().contains(QStringLiteral("書き込めませんでした")))
        << nowhere.message().toStdString();
}

TEST(Settings, AFileThatCannotBeUsedIsSetAsideAndTheStartGoesOnWithDefaults) {
    struct Case {
        const char* what;
        std::function<QString(const QTemporaryDir&)> make;
    };
    const Case cases[] = {
        // A FIFO would block the start for as long as nobody writes to it.
        {"fifo",
         [](const QTemporaryDir& dir) {
             const QString path = dir.filePath(QStringLiteral("zubrika.ini"));
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         }},
        // Bytes that are no code page 932 text could never be written back.
        {"random bytes",
         [](const QTemporaryDir& dir) {
             return WriteRaw(dir, QByteArray::fromHex("85fe00ff9f1bfd0d0a80a0fe"));
         }},
        {"a folder",
         [](const QTemporaryDir& dir) {
             const QString path = dir.filePath(QStringLiteral("zubrika.ini"));
             QDir().mkpath(path);
             return path;
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = c.make(dir);
        EXPECT_FALSE(ReadSettings(path)) << c.what;
        const StartSettings start = LoadStartSettings(path);
        EXPECT_FALSE(start.settings) << c.what;
        EXPECT_TRUE(start.setAsideMessage.contains(path + kUnusableSettingsSuffix)) << c.what;
        EXPECT_TRUE(QFileInfo::exists(path + kUnusableSettingsSuffix)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
        // The defaults are written in its place at the next write.
        EXPECT_TRUE(WriteSettings(path, AppSettings{})) << c.what;
        EXPECT_TRUE(ReadSettings(path)) << c.what;
    }
    // No file at all is a first start, not a fault; a good one is read.
    QTemporaryDir dir;
    const QString none = dir.filePath(QStringLiteral("zubrika.ini"));
    EXPECT_TRUE(LoadStartSettings(none).setAsideMessage.isEmpty());
    EXPECT_FALSE(LoadStartSettings(none).settings);
    const StartSettings good = LoadStartSettings(WriteRaw(dir, Lines({"会社2024"})));
    ASSERT_TRUE(good.settings);
    EXPECT_EQ(good.settings->lastFileName, QStringLiteral("会社2024"));
}

}  // namespace
}  // namespace tallimo
