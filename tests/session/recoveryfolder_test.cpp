// The recovery folder holds only the copies the program wrote there: what
// else lies in it (a link, a second name of another file, a pipe, a folder)
// is neither written through, nor read, nor copied, and the user is told.
#include "session/recovery.h"

#include "support/book.h"
#include "support/readback.h"
#include "support/sessiondesk.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace tallimo {
namespace {

using test::ReadBytes;

const QString kFile = QStringLiteral("商店2024");

struct RecoveryFolder : ::testing::Test {
    test::SessionDesk desk;
    RecoveryStore store = RecoveryStore::in(desk.home.folders.appData);
    QString copy = QDir(store.folder()).filePath(kFile);
    // A file of the user's that a planted entry points at.
    QString victim = desk.home.dir.filePath(QStringLiteral("大事な帳簿"));
    QByteArray victimBytes;

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(store.folder()));
        ASSERT_TRUE(WriteBook(victim, test::Book().sales(3)).ok());
        victimBytes = ReadBytes(victim);
        ASSERT_TRUE(WriteBook(desk.home.data(kFile), test::Book().sales(1)).ok());
        // Saved a while ago: a copy is newer, and offered.
        QFile saved(desk.home.data(kFile));
        ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
        saved.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                          QFileDevice::FileModificationTime);
    }
    static bool IsLink(const QString& path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    }
};

TEST_F(RecoveryFolder, ALinkAtTheCopysNameIsReplacedNotWrittenThrough) {
    ASSERT_TRUE(QFile::link(victim, copy));
    ASSERT_TRUE(store.keep(test::Book().sales(2), kFile).ok());
    EXPECT_EQ(ReadBytes(victim), victimBytes);
    EXPECT_FALSE(IsLink(copy));
    EXPECT_EQ(test::ReadBack(copy, desk.home.folders.chart).journal.size(), 2);
}

TEST_F(RecoveryFolder, WhatTheProgramDidNotWriteIsIgnoredWithAMessage) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> plant;
    } cases[] = {
        {"a link to a file of the user's",
         [&](const QString& at) { return QFile::link(victim, at); }},
        {"a second name of such a file",
         [&](const QString& at) {
             return ::link(QFile::encodeName(victim).constData(),
                           QFile::encodeName(at).constData()) == 0;
         }},
        {"a named pipe",
         [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
        {"a folder", [](const QString& at) { return QDir().mkdir(at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.plant(copy));
        desk.prompter.asked.clear();
        // Declining would copy what is offered into the backup folder.
        desk.prompter.answers.push_back(MessageAnswer::No);
        EXPECT_FALSE(OfferRecovery(desk.session, store));
        desk.prompter.answers.clear();
        ASSERT_EQ(desk.prompter.asked.size(), 1) << desk.prompter.texts().join(u'\n').toStdString();
        const QString said = desk.prompter.asked.first().text;
        EXPECT_FALSE(said.contains(kRecoveryQuestion));
        EXPECT_TRUE(said.contains(copy)) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(desk.home.backup(kFile + kUnsavedCopySuffix)));
        EXPECT_EQ(ReadBytes(victim), victimBytes);
        // Left where it is; a copy written later takes its place only when
        // it is a name that can be replaced.
        EXPECT_TRUE(QFileInfo::exists(copy) || IsLink(copy));
        if (QFileInfo(copy).isDir())
            QDir(copy).removeRecursively();
        else
            QFile::remove(copy);
    }
    // A copy the program wrote is offered as before.
    ASSERT_TRUE(store.keep(test::Book().sales(2), kFile).ok());
    desk.prompter.asked.clear();
    desk.prompter.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(OfferRecovery(desk.session, store));
    EXPECT_EQ(desk.session.book().journal.size(), 2);
}

}  // namespace
}  // namespace tallimo
