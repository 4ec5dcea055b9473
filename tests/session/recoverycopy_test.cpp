// The recovery copy as a file: the folders it lives in, its permissions, and
// the copies the next start sets aside instead of offering.
#include "session/recovery.h"

#include "session/appfolders.h"
#include "session/settings.h"
#include "storage/bookfile.h"
#include "support/book.h"
#include "support/readback.h"
#include "support/sessiondesk.h"
#include "support/sessionedits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tallimo {
namespace {

const QString kFile = QStringLiteral("商店2024");

unsigned Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct Desk : test::SessionDesk {
    Desk() { wasUmask = ::umask(022); }
    ~Desk() { ::umask(wasUmask); }

    RecoveryStore store() const { return RecoveryStore::in(home.folders.appData); }
    QString copy(const QString& name) const { return QDir(store().folder()).filePath(name); }
    QStringList copies() const { return QDir(store().folder()).entryList(QDir::Files); }
    // The file, opened and changed, as at an unclean end.
    void openChanged(const QString& name) {
        session.setFileName(name);
        session.openBook();
        session.finishLoading();  // as the window does once loaded
        test::AppendPosting(session, test::Book().sales(1).build().journal.first());
    }

    ::mode_t wasUmask = 0;
};

TEST(RecoveryCopy, TheProgramsFoldersAndTheCopyAreAsPrivateAsTheBook) {
    Desk d;
    const QString settingsFolder = d.home.folders.appData;
    EXPECT_EQ(Mode(settingsFolder), 0700u);
    // A folder left open to others by an earlier run is closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(settingsFolder).constData(), 0755), 0);
    EXPECT_EQ(AppDataFolder(), settingsFolder);
    EXPECT_EQ(Mode(settingsFolder), 0700u);

    ASSERT_TRUE(WriteBook(d.home.data(kFile), test::Book().sales(2)).ok());
    ASSERT_EQ(::chmod(QFile::encodeName(d.home.data(kFile)).constData(), 0640), 0);
    d.openChanged(kFile);
    {
        RecoveryKeeper keeper(d.session, d.store(), 0);
        keeper.writeNow();
    }
    EXPECT_EQ(Mode(d.store().folder()), 0700u);
    EXPECT_EQ(Mode(d.copy(kFile)), 0640u);
    // Declined at the next start, it is set aside as private as it was.
    RecoveryStore store = d.store();
    d.prompter.answers.push_back(MessageAnswer::No);
    EXPECT_FALSE(OfferRecovery(d.session, store));
    EXPECT_EQ(Mode(d.home.backup(kFile + kUnsavedCopySuffix)), 0640u);

    // A book not yet saved has no file to follow: its copy is its owner's.
    ASSERT_TRUE(store.keep(test::Book().sales(1), QStringLiteral("無題")).ok());
    EXPECT_EQ(Mode(d.copy(QStringLiteral("無題"))), 0600u);
}

// A copy the program could not have written, or could not name in the
// settings once restored, is set aside with a message and never offered.
TEST(RecoveryCopy, ACopyThatCannotBeABookOfThisProgramIsSetAside) {
    struct Case {
        const char* what;
        QString name;
        qint64 size;  // 0: a book written by the program
        const char16_t* says;
    };
    const Case cases[] = {
        {"a name Shift_JIS cannot hold", QStringLiteral("商店🍣2024"), 0, u"Shift_JIS"},
        {"larger than any year's book", kFile, kLargestRecoveryCopy + 1, u"大きすぎる"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        ASSERT_TRUE(d.store().keep(test::Book().sales(2), c.name).ok());
        if (c.size > 0) {
            // As a sparse file: no disk is taken, and none may be by the
            // copy set aside.
            QFile file(d.copy(c.name));
            ASSERT_TRUE(file.resize(c.size));
        }
        RecoveryStore store = d.store();
        EXPECT_FALSE(OfferRecovery(d.session, store));
        ASSERT_EQ(d.prompter.asked.size(), 1);
        const Message& told = d.prompter.last();
        EXPECT_EQ(told.buttons, MessageButtons::Ok);
        const QString kept = d.home.backup(c.name + kUnsavedCopySuffix);
        EXPECT_TRUE(told.text.contains(QString::fromUtf16(c.says))) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(kept)) << told.text.toStdString();
        EXPECT_TRUE(d.copies().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(kept));
        if (c.size > 0) {
            EXPECT_EQ(QFileInfo(kept).size(), c.size);
        }
        EXPECT_EQ(d.session.fileName(), kUntitledName);
    }
}

}  // namespace
}  // namespace tallimo
