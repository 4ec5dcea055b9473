// Replacing the closed year and next year's file together: what a run cut
// short leaves is settled, and a failure halfway puts next year back.
#include "session/carryforward.h"

#include "storage/ledgerfile.h"
#include "support/apphome.h"
#include "support/book.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tallimo {
namespace {

using test::ReadBytes;

struct CarryForwardFiles : ::testing::Test {
    QTemporaryDir dir;
    QString closed = dir.filePath(QStringLiteral("商店2024"));
    QString next = dir.filePath(QStringLiteral("商店2025"));
    QString closedAside = dir.filePath(QStringLiteral(".商店2024.carry-closed"));
    QString nextAside = dir.filePath(QStringLiteral(".商店2024.carry-next"));

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList files() const {
        return QDir(dir.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(CarryForwardFiles, WhatARunCutShortLeftIsSettled) {
    const struct {
        const char* what;
        bool nextAsideLeft, closedAsideLeft, nextInPlace;
        SettledCarryForward settled;
        QByteArray closedAfter;
    } cases[] = {
        {"nothing left", false, false, false, SettledCarryForward::None, "old"},
        {"cut short writing next year aside", true, false, false, SettledCarryForward::Undone,
         "old"},
        {"cut short with both aside", true, true, false, SettledCarryForward::Undone, "old"},
        {"cut short once next year was in place", false, true, true, SettledCarryForward::Finished,
         "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(closed, "old");
        QFile::remove(next);
        if (c.nextAsideLeft) Write(nextAside, "next, half written");
        if (c.closedAsideLeft) Write(closedAside, "new");
        if (c.nextInPlace) Write(next, "next");
        const Result<SettledCarryForward> settled = SettleCarryForward(closed);
        ASSERT_TRUE(settled.ok()) << settled.message().toStdString();
        EXPECT_EQ(*settled, c.settled);
        EXPECT_EQ(ReadBytes(closed), c.closedAfter);
        QStringList expected{QStringLiteral("商店2024")};
        if (c.nextInPlace) expected << QStringLiteral("商店2025");
        EXPECT_EQ(files(), expected);
    }
}

TEST_F(CarryForwardFiles, BothOrNeither) {
    AccountBook closedBook = test::Book().opening(0, "100000");
    AccountBook nextBook = test::Book().opening(0, "120000");
    closedBook.nextYearFile = QStringLiteral("商店2025");
    Write(closed, "old closed year");

    // Both in place; nothing left beside them.
    ASSERT_TRUE(WriteCarryForward(closed, closedBook, next, nextBook).ok());
    EXPECT_EQ(ReadBytes(closed), *EncodeLedger(closedBook));
    EXPECT_EQ(ReadBytes(next), *EncodeLedger(nextBook));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("商店2024"), QStringLiteral("商店2025")}));

    // The closed year cannot be put in place (a folder stands at its name):
    // next year goes back to what it was, or away when it was new.
    const QString blocked = dir.filePath(QStringLiteral("塞がれた2024"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("塞がれた2024")));
    nextBook.chart.accounts[0].ZenKuri = QStringLiteral("130000");
    const QByteArray nextBefore = ReadBytes(next);
    for (const QString& target : {next, dir.filePath(QStringLiteral("新しい2025"))}) {
        SCOPED_TRACE(target.toStdString());
        const bool existed = QFile::exists(target);
        const Result<void> written = WriteCarryForward(blocked, closedBook, target, nextBook);
        ASSERT_FALSE(written.ok());
        EXPECT_TRUE(
            written.message().contains(QStringLiteral("どちらのファイルも変更していません")))
            << written.message().toStdString();
        if (existed)
            EXPECT_EQ(ReadBytes(target), nextBefore);
        else
            EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(SettleCarryForward(blocked).ok());
        EXPECT_EQ(*SettleCarryForward(blocked), SettledCarryForward::None);
    }

    // A book that cannot be written changes neither file.
    AccountBook unsavable = nextBook;
    unsavable.chart.accounts[0].KamoName = QStringLiteral("現\x01金");
    const QByteArray closedBefore = ReadBytes(closed);
    ASSERT_FALSE(WriteCarryForward(closed, closedBook, next, unsavable).ok());
    EXPECT_EQ(ReadBytes(closed), closedBefore);
    EXPECT_EQ(ReadBytes(next), nextBefore);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("商店2024"), QStringLiteral("商店2025"),
                                    QStringLiteral("塞がれた2024")}));
}

// Each file keeps its permissions; a new next year is as private as the
// year it follows.
TEST_F(CarryForwardFiles, EachFileKeepsItsModeAndANewNextYearTakesTheClosedYears) {
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    const ::mode_t wasUmask = ::umask(022);
    AccountBook closedBook = test::Book().opening(0, "100000");
    closedBook.nextYearFile = QStringLiteral("商店2025");
    const AccountBook nextBook = test::Book().opening(0, "120000");
    Write(closed, "old closed year");
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0600), 0);
    ASSERT_TRUE(WriteCarryForward(closed, closedBook, next, nextBook).ok());
    EXPECT_EQ(mode(closed), 0600u);
    EXPECT_EQ(mode(next), 0600u);

    ASSERT_EQ(::chmod(QFile::encodeName(next).constData(), 0640), 0);
    ASSERT_TRUE(WriteCarryForward(closed, closedBook, next, nextBook).ok());
    EXPECT_EQ(mode(closed), 0600u);
    EXPECT_EQ(mode(next), 0640u);
    ::umask(wasUmask);
}

}  // namespace
}  // namespace tallimo
