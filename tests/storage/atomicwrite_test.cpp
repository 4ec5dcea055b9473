#include "storage/atomicwrite.h"

#include "storage/fileerror.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

namespace tallimo {
namespace {

QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

QString Described(const QString& reason) {
    return QStringLiteral("「x」を保存できません（%1）。").arg(reason);
}

// Whatever goes wrong, the old file stays whole and no temporary file is left.
TEST(AtomicWrite, AFailureLeavesTheOldFileAndNothingBeside) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("帳簿"));
    struct Case {
        const char* name;
        ContentWriter write;
        QString message;
    };
    const Case cases[] = {
        {"refused by the writer",
         [](QFileDevice& file) -> ContentOutcome {
             file.write("half");
             return Failure{QStringLiteral("この文字は保存できません")};
         },
         QStringLiteral("この文字は保存できません")},
        {"a write the disk refused",
         [](QFileDevice& file) -> ContentOutcome {
             file.write("half");
             return WriteError{ENOSPC};
         },
         Described(FaultReason(FileFault::DiskFull))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReplaceFileAtomically(path, QByteArrayView("old\r\n")).ok());
        const Result<void> written = ReplaceFileAtomically(path, c.write, Described);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.message(), c.message);
        EXPECT_EQ(Content(path), "old\r\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("帳簿")});
    }
}

TEST(AtomicWrite, ReplacesTheFileOrSaysWhyNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("設定"));
    ASSERT_TRUE(ReplaceFileAtomically(path, QByteArrayView("one")).ok());
    ASSERT_TRUE(ReplaceFileAtomically(path, QByteArrayView("two")).ok());
    EXPECT_EQ(Content(path), "two");

    // A folder that is not there: the reason, and the caller's sentence around it.
    const QString lost = dir.filePath(QStringLiteral("無い/設定"));
    EXPECT_EQ(ReplaceFileAtomically(lost, QByteArrayView("x")).message(),
              FaultReason(FileFault::NotFound));
    EXPECT_EQ(ReplaceFileAtomically(lost, QByteArrayView("x"), Described).message(),
              Described(FaultReason(FileFault::NotFound)));
}

// A power cut right after a save must find the new file under its name: the
// folder is synced once the new content has taken the old one's place. A write
// that failed renamed nothing and syncs nothing.
TEST(AtomicWrite, TheFolderIsSyncedAfterTheRename) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("帳簿"));
    ASSERT_TRUE(ReplaceFileAtomically(path, QByteArrayView("old")).ok());
    QStringList synced;
    QByteArray contentWhenSynced;
    WatchFolderSyncs([&](const QString& folder) {
        synced.append(folder);
        contentWhenSynced = Content(path);
    });
    ASSERT_TRUE(ReplaceFileAtomically(path, QByteArrayView("new")).ok());
    const auto refuse = [](QFileDevice&) -> ContentOutcome { return Failure{QStringLiteral("x")}; };
    EXPECT_FALSE(ReplaceFileAtomically(path, refuse).ok());
    WatchFolderSyncs({});
    EXPECT_EQ(synced, QStringList{QDir(dir.path()).absolutePath()});
    EXPECT_EQ(contentWhenSynced, "new");
}

}  // namespace
}  // namespace tallimo
