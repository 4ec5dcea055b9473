// Saving and the backup copy say why they failed: a full disk, no permission,
// a read-only file system. The disk cases run on a tiny tmpfs when this
// process may mount one (as root in the test container), and are skipped
// otherwise; the mapping itself is tested everywhere.
#include "storage/fileerror.h"
#include "storage/backupcopy.h"
#include "storage/bookfile.h"

#include "model/chart.h"
#include "model/journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace tallimo {
namespace {

// Each errno goes through FileFault to a message, and only a key phrase of that message is
// checked.
TEST(FileError, ErrnoValuesBecomeReasonsTheUserCanActOn) {
    const struct {
        int error;
        const char16_t* says;
    } cases[] = {
        {ENOSPC, u"ディスクの空き容量が足りません"},
        {EDQUOT, u"ディスクの空き容量が足りません"},
        {EACCES, u"書き込む権限がありません"},
        {EPERM, u"書き込む権限がありません"},
        {EROFS, u"読み取り専用"},
        {ENOTDIR, u"フォルダではない"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(FaultReason(FaultOfErrno(c.error)).contains(QString::fromUtf16(c.says)))
            << c.error;
    // An unknown or zero errno becomes Other, which has no reason text, so callers can tell that
    // there is nothing specific to say.
    EXPECT_EQ(FaultOfErrno(0), FileFault::Other);
    EXPECT_EQ(FaultReason(FileFault::Other), QString());
}

// 5000 identical journal lines make the written book larger than the 64k tmpfs below, so writing
// it fails for lack of space.
AccountBook LargeBook() {
    AccountBook book;
    for (int i = 0; i < 5000; ++i)
        book.journal.append(BuildJournalLine(u"2024/04/01", QString::number(i),
                                             KamoText(0, u"現金"), u"売上", KamoText(40, u"売上高"),
                                             {}));
    return book;
}

// A file that cannot be opened reads as empty, so a deleted file fails the "old\r\n" comparisons.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A tmpfs of a few kilobytes, unmounted at the end.
class SmallDisk : public ::testing::Test {
protected:
    // Mounting needs privileges. On failure GTEST_SKIP skips the test body, and `mounted` stays
    // false so TearDown does not unmount.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        mountPoint = QDir(dir.path()).filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") !=
            0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        // MNT_DETACH unmounts even while something under the mount point is still open.
        if (mounted) ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    }
    QString onDisk(const QString& name) const { return QDir(mountPoint).filePath(name); }

    QTemporaryDir dir;
    QString mountPoint;
    bool mounted = false;
};

TEST_F(SmallDisk, FullDiskIsSaidAndTheOldFileAndBackupStay) {
    const QString file = onDisk(QStringLiteral("商店2024"));
    Put(file, "old\r\n");
    const Result<void> saved = WriteBook(file, LargeBook());
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(QStringLiteral("ディスクの空き容量が足りません")))
        << saved.message().toStdString();
    // A failed save must leave the previous contents in place, not a truncated file.
    EXPECT_EQ(Contents(file), QByteArray("old\r\n"));

    // The backup copy of a large file onto the full disk: the old backup stays.
    const QString large = QDir(dir.path()).filePath(QStringLiteral("商店2024"));
    ASSERT_TRUE(WriteBook(large, LargeBook()).ok());
    // The copy source sits in the ordinary temporary directory, so only the target side lacks
    // space.
    const Result<void> backup = MakeBackupCopy(large, mountPoint);
    EXPECT_FALSE(backup.ok());
    EXPECT_TRUE(backup.message().contains(QStringLiteral("ディスクの空き容量が足りません")))
        << backup.message().toStdString();
    EXPECT_EQ(Contents(file), QByteArray("old\r\n"));
    // Only the earlier file may remain on the small disk, with no partial backup or temporary file
    // left behind.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files), QStringList{QStringLiteral("商店2024")});
}

TEST_F(SmallDisk, ReadOnlyFileSystemIsSaid) {
    const QString file = onDisk(QStringLiteral("商店2024"));
    Put(file, "old\r\n");
    // Remounting read-only keeps the file written above, so the test also checks that it survives
    // the refused save.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs",
                      MS_REMOUNT | MS_RDONLY, "size=64k"),
              0);
    AccountBook book;
    const Result<void> saved = WriteBook(file, book);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(QStringLiteral("読み取り専用")))
        << saved.message().toStdString();
    EXPECT_EQ(Contents(file), QByteArray("old\r\n"));
}

TEST(FileErrorWithoutMount, NoPermissionAndAFileInThePathAreSaid) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AccountBook book;
    const QString plain = QDir(dir.path()).filePath(QStringLiteral("plain"));
    Put(plain, "x");
    // The parent of this path is a regular file, which the system reports as ENOTDIR.
    Result<void> saved = WriteBook(QDir(plain).filePath(QStringLiteral("商店2024")), book);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(QStringLiteral("フォルダではない")))
        << saved.message().toStdString();

    const QString locked = QDir(dir.path()).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Mode 0555 takes write permission off the directory for everyone but root.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    const QString inLocked = QDir(locked).filePath(QStringLiteral("商店2024"));
    // Root ignores the directory's permissions, so the save runs under another effective user id.
    if (::geteuid() == 0) {
        // Root writes anywhere; an ordinary user's effective id for the save,
        // where this machine lets root take one.
        if (::seteuid(65534) != 0)
            GTEST_SKIP() << "cannot take an ordinary user's id: " << std::strerror(errno);
        saved = WriteBook(inLocked, book);
        // Root is restored before any EXPECT, and with ASSERT, so the later tests in the process
        // keep root's id.
        ASSERT_EQ(::seteuid(0), 0);
    } else {
        saved = WriteBook(inLocked, book);
    }
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(QStringLiteral("書き込む権限がありません")))
        << saved.message().toStdString();
}

}  // namespace
}  // namespace tallimo
