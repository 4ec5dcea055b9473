#include "session/handoff.h"
#include "model/cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tallimo {
namespace {

TEST(HandOff, RelayedTextsGiveKeysOrNothing) {
    struct Case {
        const char* text;
        std::optional<RelayedKey> key;
        RelayedCommand command;
    };
    using C = RelayedCommand;
    const Case cases[] = {
        {"123_1", RelayedKey{123, 1}, C::ReadHandOffFile},
        {"191_3", RelayedKey{191, 3}, C::ConvertBusinessType},
        // Only the exact shift state counts.
        {"123_0", RelayedKey{123, 0}, C::None},
        {"123_3", RelayedKey{123, 3}, C::None},
        {"191_1", RelayedKey{191, 1}, C::None},
        // Leading numbers: blanks skipped, what follows ignored, a fraction
        // rounded, a missing number is 0.
        {" 123 _1x", RelayedKey{123, 1}, C::ReadHandOffFile},
        {"123_1_9", RelayedKey{123, 1}, C::ReadHandOffFile},
        {"122.6_1", RelayedKey{123, 1}, C::ReadHandOffFile},
        {"_", RelayedKey{0, 0}, C::None},
        {"-32768_32767", RelayedKey{-32768, 32767}, C::None},
        // Nothing to parse.
        {"SEND", std::nullopt, C::None},
        {"1231", std::nullopt, C::None},
        {"", std::nullopt, C::None},
        {"32768_1", std::nullopt, C::None},
        {"123_-32769", std::nullopt, C::None},
        {"123_99999999999999999999", std::nullopt, C::None},
        {"65659_1", std::nullopt, C::None},  // 123 + 65536 must not wrap to F12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto key = ParseRelayedKey(QString::fromUtf8(c.text));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(key ? CommandForKey(*key) : C::None, c.command);
    }
}

QByteArray Sjis(const char* utf8) {
    return *cp932::encode(QString::fromUtf8(utf8));
}

TEST(HandOff, FiveLinesWithCommasStandingInForHashDollarPercentAmpersand) {
    const auto h =
        ParseHandOff(Sjis("2024/06/01\r\n8\r\n40\r\n商品代#$%&A社\r\n12#$%&000\r\n"
                          "余分な行\r\n"));
    ASSERT_TRUE(h);
    EXPECT_EQ(*h, (HandOff{QStringLiteral("2024/06/01"), 8, 40, QStringLiteral("商品代,A社"),
                           QStringLiteral("12,000")}));
    // The last line may end without a line break; lines 2 and 3 are numbers.
    const auto bare = ParseHandOff(Sjis("6#$%&1\r\n 8番\r\nx\r\n\r\n5"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, (HandOff{QStringLiteral("6,1"), 8, 0, {}, QStringLiteral("5")}));
    // Written with LF alone.
    ASSERT_TRUE(ParseHandOff("2024/06/01\n8\n40\nA\n1\n"));
    EXPECT_EQ(ParseHandOff("2024/06/01\n8\n40\nA\n1\n")->tekiyou, QStringLiteral("A"));
}

TEST(HandOff, LineBreaksAndControlsInsideALineNeverReachTheFields) {
    // Lines end with CR LF: a lone LF or CR is inside its line.
    const auto h = ParseHandOff("2024/\n06/01\r\n8\r\n40\r\nA\nB\rC\tD\x1b\r\n12\r000\r\n");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->day, QStringLiteral("2024/06/01"));
    EXPECT_EQ(h->tekiyou, QStringLiteral("A B C D "));
    EXPECT_EQ(h->kingaku, QStringLiteral("12000"));
}

TEST(HandOff, ShortMissingOrHugeFilesGiveNothing) {
    EXPECT_FALSE(ParseHandOff(""));
    EXPECT_FALSE(ParseHandOff("2024/06/01\r\n8\r\n40\r\nA\r\n"));

    QTemporaryDir dir;
    const QString path = HandOffFilePath(dir.path());
    EXPECT_EQ(path, dir.path() + QStringLiteral("/pvtz.sys"));
    EXPECT_FALSE(ReadHandOffFile(path));

    // Five whole lines within the limit are read, whatever follows them.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\r\n8\r\n40\r\nA\r\n1\r\n");
    f.write(QByteArray(4 * kMaxHandOffFileBytes, 'x'));
    f.close();
    ASSERT_TRUE(ReadHandOffFile(path));
    EXPECT_EQ(ReadHandOffFile(path)->kingaku, QStringLiteral("1"));
    // A line running past the limit is no whole line.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("1\r\n8\r\n40\r\n");
    f.write(QByteArray(4 * kMaxHandOffFileBytes, 'x'));
    f.write("\r\n1\r\n");
    f.close();
    EXPECT_FALSE(ReadHandOffFile(path));

    // A pipe in the file's place is not opened (it would wait for a writer).
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(ReadHandOffFile(path));
}

TEST(HandOff, AccountsSelectedByNumberOrLeftAsTheyWere) {
    const QStringList items = {QStringLiteral("0 現金"), QStringLiteral("8 売掛金"),
                               QStringLiteral("40売上")};
    EntryFields before{QStringLiteral("x"), QStringLiteral("0 現金"), QStringLiteral("0 現金"),
                       QStringLiteral("y"), QStringLiteral("z"),      3};
    const EntryFields after = FillEntryFromHandOff(
        HandOff{QStringLiteral("6/1"), 8, 99, QStringLiteral("t"), QStringLiteral("5")}, items,
        before);
    EXPECT_EQ(after,
              (EntryFields{QStringLiteral("6/1"), QStringLiteral("8 売掛金"),
                           QStringLiteral("0 現金"), QStringLiteral("t"), QStringLiteral("5"), 3}));
}

}  // namespace
}  // namespace tallimo
