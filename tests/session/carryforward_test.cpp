// Replacing the closed year and next year's file together: what a run cut
// short leaves is settled, and a failure halfway puts next year back.
#include "session/carryforward.h"

#include "accounts/yearend.h"
#include "storage/bookfile.h"
#include "support/apphome.h"
#include "support/book.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tallimo {
namespace {

using test::ReadBytes;

// Passed as the second argument of every SettleCarryForward call below; its value comes from the
// build.
const QString kCharts = QStringLiteral(TALLIMO_DATA_DIR);

struct CarryForwardFiles : ::testing::Test {
    // Declared before the paths so it is constructed first, because their initializers call
    // dir.filePath.
    QTemporaryDir dir;
    QString closed = dir.filePath(QStringLiteral("商店2024"));
    QString next = dir.filePath(QStringLiteral("商店2025"));
    // Both leftover names come from the closed year's name, since SettleCarryForward is handed
    // only the closed year's path and must find them from it.
    QString closedAside = dir.filePath(QStringLiteral(".商店2024.carry-closed"));
    QString nextAside = dir.filePath(QStringLiteral(".商店2024.carry-next"));

    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open records a
    // failure but the calling test goes on.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Hidden entries and folders are listed too, sorted by name, so dot-named leftovers and a
    // blocking folder show up when the whole directory is compared.
    QStringList files() const {
        return QDir(dir.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// Each row starts from a directory holding only the old closed year plus the leftovers it plants,
// settles, then checks the outcome, the closed year's bytes and every name left.
TEST_F(CarryForwardFiles, WhatARunCutShortLeftIsSettled) {
    // The closed year's new content as a run writes it (naming next year), and
    // next year carried from it at the last posting day.
    const AccountBook before = test::Book().opening(0, "100000").opening(35, "100000").sales(2);
    // The rows that keep next year rely on this name; the unnamed copy below clears it, and that
    // row is set aside.
    AccountBook linked = before;
    linked.nextYearFile = QStringLiteral("商店2025");
    const QByteArray oldBytes = *EncodeBook(before), newBytes = *EncodeBook(linked);
    // Derived from linked, so nextBytes is what a finished run leaves at 商店2025.
    AccountBook nextBook = *NewNextYearBook(linked, *RecomputeTrialBalance(linked, u""));
    const QByteArray nextBytes = *EncodeBook(nextBook);
    // Changed after nextBytes was taken, so otherNextBytes no longer agrees with the closed year.
    nextBook.chart.accounts[0].ZenKuri = QStringLiteral("999");
    const QByteArray otherNextBytes = *EncodeBook(nextBook);
    AccountBook unnamed = linked;
    unnamed.nextYearFile.clear();

    // Where a closed-year leftover that can be neither finished nor undone is moved.
    const QString kept = dir.filePath(QStringLiteral("商店2024.繰越未完了"));
    // For example, a whole closed-year leftover plus a matching next year is Finished and becomes
    // the closed year, while any row with a next-year leftover is Undone and the closed year keeps
    // oldBytes.
    const struct {
        const char* what;
        bool nextAsideLeft;
        QByteArray closedAside, next;  // empty: not there
        SettledCarryForward settled;
        QByteArray closedAfter;
        const char* says = "";  // when set aside
    } cases[] = {
        {"nothing left", false, {}, {}, SettledCarryForward::None, oldBytes},
        {"cut short writing next year aside", true, {}, {}, SettledCarryForward::Undone, oldBytes},
        {"cut short with both aside", true, newBytes, {}, SettledCarryForward::Undone, oldBytes},
        {"cut short once next year was in place", false, newBytes, nextBytes,
         SettledCarryForward::Finished, newBytes},
        {"a fragment of the closed year", false, newBytes.left(newBytes.size() / 2), nextBytes,
         SettledCarryForward::SetAside, oldBytes, "読み込めない"},
        {"next year carried from something else", false, newBytes, otherNextBytes,
         SettledCarryForward::SetAside, oldBytes, "前期繰越と合わない"},
        {"no next year beside it",
         false,
         newBytes,
         {},
         SettledCarryForward::SetAside,
         oldBytes,
         "商店2025 を読み込めない"},
        {"a closed year that names no next year", false, *EncodeBook(unnamed), nextBytes,
         SettledCarryForward::SetAside, oldBytes, "名前がない"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, such as kept or next year, since each row's listing
        // is compared exactly.
        for (const QString& f : files()) QFile::remove(dir.filePath(f));
        // The closed year always starts as oldBytes, so a closedAfter of oldBytes shows it was not
        // replaced.
        Write(closed, oldBytes);
        if (c.nextAsideLeft) Write(nextAside, "next, half written");
        if (!c.closedAside.isEmpty()) Write(closedAside, c.closedAside);
        if (!c.next.isEmpty()) Write(next, c.next);
        const Result<CarryForwardSettling> settled = SettleCarryForward(closed, kCharts);
        ASSERT_TRUE(settled.ok()) << settled.message().toStdString();
        EXPECT_EQ(settled->outcome, c.settled);
        EXPECT_EQ(ReadBytes(closed), c.closedAfter);
        // No row expects either .carry leftover to remain: each outcome replaces, deletes or moves
        // them.
        QStringList expected{QStringLiteral("商店2024")};
        if (c.settled == SettledCarryForward::SetAside) {
            // Kept, and named in the message.
            expected << QStringLiteral("商店2024.繰越未完了");
            // kept holds the leftover exactly, even the half-length fragment.
            EXPECT_EQ(ReadBytes(kept), c.closedAside);
            EXPECT_TRUE(settled->message.contains(kept)) << settled->message.toStdString();
            EXPECT_TRUE(settled->message.contains(QString::fromUtf8(c.says)))
                << settled->message.toStdString();
        }
        // In no row does settling add or remove next year: it is listed just when the row wrote
        // it.
        if (!c.next.isEmpty()) expected << QStringLiteral("商店2025");
        expected.sort();
        EXPECT_EQ(files(), expected);
    }

    // A second leftover set aside keeps the first.
    Write(closedAside, "another fragment");
    Write(next, nextBytes);
    ASSERT_EQ(SettleCarryForward(closed, kCharts)->outcome, SettledCarryForward::SetAside);
    EXPECT_EQ(ReadBytes(kept), *EncodeBook(unnamed));
    EXPECT_EQ(ReadBytes(kept + QStringLiteral("-2")), "another fragment");
}

// Next year agrees with the closed year it was carried from at whatever
// cut-off the year-end was given, and with no other.
TEST(CarriedInto, AtAnyCutOffOfTheClosedYear) {
    const AccountBook closed =
        test::Book()
            .opening(0, "100000")
            .opening(35, "100000")
            .postings({test::Posting().on(u"2024/04/01").amount(50000).credit(40),
                       test::Posting().on(u"2024/05/10").amount(30000).debit(61),
                       test::Posting().on(u"2024/05/10").amount(700).debit(63)});
    // Postings fall on 2024/04/01 and 2024/05/10, so these cut-offs lie before both, on each
    // posting day, and after both.
    for (const char16_t* cutOff : {u"2024/03/31", u"2024/04/01", u"2024/05/10", u"2025/03/31"}) {
        SCOPED_TRACE(QString::fromUtf16(cutOff).toStdString());
        // Next year is built from the trial balance at this cut-off, so CarriedInto must accept it
        // whichever cut-off produced it.
        AccountBook next = *NewNextYearBook(closed, *RecomputeTrialBalance(closed, cutOff));
        EXPECT_TRUE(CarriedInto(closed, next));
        // Appending one character to the first account's ZenKuri is enough to make them disagree.
        next.chart.accounts[0].ZenKuri += u'1';
        EXPECT_FALSE(CarriedInto(closed, next));
    }
}

TEST_F(CarryForwardFiles, BothOrNeither) {
    AccountBook closedBook = test::Book().opening(0, "100000");
    AccountBook nextBook = test::Book().opening(0, "120000");
    closedBook.nextYearFile = QStringLiteral("商店2025");
    // The closed year exists with bytes that are no book; next year does not exist yet, so this
    // write creates it.
    Write(closed, "old closed year");

    // Both in place; nothing left beside them.
    ASSERT_TRUE(WriteCarryForward(closed, closedBook, next, nextBook).ok());
    EXPECT_EQ(ReadBytes(closed), *EncodeBook(closedBook));
    EXPECT_EQ(ReadBytes(next), *EncodeBook(nextBook));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("商店2024"), QStringLiteral("商店2025")}));

    // The closed year cannot be put in place (a folder stands at its name):
    // next year goes back to what it was, or away when it was new.
    const QString blocked = dir.filePath(QStringLiteral("塞がれた2024"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("塞がれた2024")));
    // Changing next year first makes a restored file tell apart from a newly written one.
    nextBook.chart.accounts[0].ZenKuri = QStringLiteral("130000");
    const QByteArray nextBefore = ReadBytes(next);
    // Once with an existing next year and once with a new name, the two branches checked below.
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
        // The failed write leaves no leftovers, so settling the blocked name finds nothing.
        EXPECT_TRUE(SettleCarryForward(blocked, kCharts).ok());
        EXPECT_EQ(SettleCarryForward(blocked, kCharts)->outcome, SettledCarryForward::None);
    }

    // A book that cannot be written changes neither file.
    AccountBook unsavable = nextBook;
    // Only next year's book carries the \x01 character, yet the closed year must keep its bytes
    // too.
    unsavable.chart.accounts[0].KamoName = QStringLiteral("現\x01金");
    const QByteArray closedBefore = ReadBytes(closed);
    ASSERT_FALSE(WriteCarryForward(closed, closedBook, next, unsavable).ok());
    EXPECT_EQ(ReadBytes(closed), closedBefore);
    EXPECT_EQ(ReadBytes(next), nextBefore);
    // The folder from the blocked case remains, with no leftover beside the two files.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("商店2024"), QStringLiteral("商店2025"),
                                    QStringLiteral("塞がれた2024")}));
}

// Each file keeps its permissions; a new next year is as private as the
// year it follows.
TEST_F(CarryForwardFiles, EachFileKeepsItsModeAndANewNextYearTakesTheClosedYears) {
    // Permission bits of a path, or 0 when stat fails, so a missing file never matches an expected
    // mode.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    // Under umask 022 a plain new file would get 0644, so next year coming out 0600 shows it took
    // the closed year's mode.
    const ::mode_t wasUmask = ::umask(022);
    AccountBook closedBook = test::Book().opening(0, "100000");
    closedBook.nextYearFile = QStringLiteral("商店2025");
    const AccountBook nextBook = test::Book().opening(0, "120000");
    Write(closed, "old closed year");
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0600), 0);
    ASSERT_TRUE(WriteCarryForward(closed, closedBook, next, nextBook).ok());
    EXPECT_EQ(mode(closed), 0600u);
    EXPECT_EQ(mode(next), 0600u);

    // Next year now has its own 0640, and a second write keeps it instead of copying the closed
    // year's 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(next).constData(), 0640), 0);
    ASSERT_TRUE(WriteCarryForward(closed, closedBook, next, nextBook).ok());
    EXPECT_EQ(mode(closed), 0600u);
    EXPECT_EQ(mode(next), 0640u);
    ::umask(wasUmask);
}

}  // namespace
}  // namespace tallimo
