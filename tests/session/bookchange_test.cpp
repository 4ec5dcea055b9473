// The changes of the open book that are no step of its history: each is an
// operation of the session, leaves the book and the edit state as before, and
// is told once, with the book and the state already what it left.
#include "accounts/trialbalance.h"
#include "session/booksession.h"
#include "storage/bookfile.h"
#include "storage/chartfile.h"
#include "support/book.h"
#include "support/readback.h"
#include "support/sessiondesk.h"
#include "support/sessionedits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tallimo {
namespace {

using test::Line;
using test::ReadBytes;

const QString kClosed = QStringLiteral("商店2024");
const QString kNext = QStringLiteral("商店2025");

// What a listener saw when it was told.
struct Told {
    BookChange change;
    EditState state;
    QString fileName;
    friend bool operator==(const Told&, const Told&) = default;
};

struct Changes : test::SessionDesk {
    Changes() {
        QObject::connect(&session, &BookSession::bookChanged, [this](const BookChange& c) {
            told.append({c, session.editState(), session.fileName()});
        });
    }
    void write(const QString& name, const AccountBook& book) {
        ASSERT_TRUE(WriteBook(home.data(name), book).ok());
    }
    // The closed year on disk, opened and loaded.
    void openClosedYear() {
        write(kClosed, test::Book()
                           .opening(0, "1000")
                           .opening(35, "1000")
                           .postings({Line("2024/04/01", "500", 0, u"売上", 40)}));
        session.setFileName(kClosed);
        session.beginLoading();
        session.openBook();
        session.finishLoading();
        told.clear();
    }
    TrialBalance figures() const {
        return *RecomputeTrialBalance(session.book(), LastPostingDay(session.book().journal));
    }
    const AccountBook& book() const { return session.book(); }
    Told last() const { return told.isEmpty() ? Told{} : told.last(); }

    QList<Told> told;
};

Told Of(BookChangeKind kind, const QString& file, EditState state, const QString& other = {}) {
    return {BookChange{kind, file, other}, state, file};
}

TEST(BookChanges, OpeningLoadingAndTheChangesNoStepTakesBackAreTold) {
    Changes d;
    d.write(kClosed, test::Book().sales(2));
    d.session.setFileName(kClosed);
    d.session.beginLoading();
    d.session.openBook();
    // While the start loads, the opened book is no change of the user's.
    EXPECT_EQ(d.told, QList<Told>{Of(BookChangeKind::Opened, kClosed, EditState::Loading)});
    d.session.finishLoading();
    EXPECT_EQ(d.session.editState(), EditState::Unchanged);

    // A step is told by bookEdited alone.
    test::AppendPosting(d.session, Line("2024/05/01"));
    EXPECT_EQ(d.told.size(), 1);

    // The link a finished year-end left: told once, the state as it was.
    d.session.linkNextYear(kNext);
    d.session.linkNextYear(kNext);
    EXPECT_EQ(d.book().nextYearFile, kNext);
    EXPECT_EQ(d.told.size(), 2);
    EXPECT_EQ(d.last(), Of(BookChangeKind::NextYearLinked, kClosed, EditState::Modified, kNext));
    EXPECT_TRUE(d.session.history().canUndo());

    // The conversion: the new chart, modified, and no way back by undo.
    ChartOfAccounts chart;
    ASSERT_TRUE(LoadChart(BusinessType::Individual, d.home.folders.chart, chart).ok());
    d.session.convertBusinessType(BusinessType::Individual, chart);
    EXPECT_EQ(d.book().type, BusinessType::Individual);
    EXPECT_EQ(d.book().chart.accounts[39].KamoName, u"元入金");
    EXPECT_EQ(d.book().journal.size(), 3);
    EXPECT_FALSE(d.session.history().canUndo());
    EXPECT_EQ(d.last(), Of(BookChangeKind::Converted, kClosed, EditState::Modified,
                           QStringLiteral("個人用")));

    ASSERT_TRUE(d.session.saveBook());
    EXPECT_EQ(d.last(), Of(BookChangeKind::Saved, kClosed, EditState::Unchanged));

    // The recovery copy: under its own name, modified until saved.
    const AccountBook recovered = test::Book().sales(5);
    d.session.restoreRecovered(recovered, QStringLiteral("別2024"));
    EXPECT_EQ(d.book().journal, recovered.journal);
    EXPECT_FALSE(d.session.history().canUndo());
    EXPECT_EQ(d.last(),
              Of(BookChangeKind::Restored, QStringLiteral("別2024"), EditState::Modified));
    // The start that restored it ends with the book still modified.
    d.session.finishLoading();
    EXPECT_EQ(d.session.editState(), EditState::Modified);

    // A new book, after the save question.
    d.prompter.answers.push_back(MessageAnswer::No);
    ASSERT_TRUE(d.session.promptSave());
    d.dialogs.types.push_back(BusinessType::Corporate);
    d.dialogs.names.push_back(test::NameAttempt{QStringLiteral("新会社"), 2025});
    ASSERT_TRUE(d.session.newBook());
    EXPECT_EQ(d.last(),
              Of(BookChangeKind::Created, QStringLiteral("新会社2025"), EditState::Unchanged));
    EXPECT_EQ(d.told.size(), 6);
}

TEST(BookChanges, TheYearEndWritesBothYearsThenOpensTheNextOrKeepsTheClosedOne) {
    Changes d;
    d.openClosedYear();
    const QString closedPath = d.home.data(kClosed), nextPath = d.home.data(kNext);

    // Next year's file cannot be written: neither file changes, nothing is told.
    const QByteArray before = ReadBytes(closedPath);
    const auto failed =
        d.session.enterNextYear(d.figures(), closedPath,
                                d.home.data(QStringLiteral("無い/") + kNext), AccountBook{}, false);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.failure().beforeWriting);
    EXPECT_EQ(ReadBytes(closedPath), before);
    EXPECT_EQ(d.session.fileName(), kClosed);
    EXPECT_TRUE(d.told.isEmpty());

    ASSERT_TRUE(d.session.enterNextYear(d.figures(), closedPath, nextPath, AccountBook{}, false));
    EXPECT_EQ(d.told, QList<Told>{Of(BookChangeKind::NextYearEntered, kNext, EditState::Unchanged,
                                     kClosed)});
    EXPECT_TRUE(d.book().journal.isEmpty());
    EXPECT_EQ(d.book().chart.accounts[0].ZenKuri, u"1500");
    EXPECT_EQ(d.session.taxItems(), TaxCategoryItems(kNext));
    EXPECT_EQ(test::ReadBack(closedPath, d.home.folders.chart).nextYearFile, kNext);
    EXPECT_EQ(test::ReadBack(nextPath, d.home.folders.chart).chart.accounts[0].ZenKuri, u"1500");

    // The update after a save: next year's balances follow, the closed year
    // stays open.
    d.prompter.answers.push_back(MessageAnswer::No);
    ASSERT_EQ(d.session.openSelectedFile(kClosed), BookSession::OpenOutcome::Opened);
    test::AppendPosting(d.session, Line("2024/06/01", "200"));
    ASSERT_TRUE(d.session.saveBook());
    d.told.clear();
    ASSERT_TRUE(d.session.updateNextYear(d.figures(), closedPath, nextPath,
                                         test::ReadBack(nextPath, d.home.folders.chart)));
    EXPECT_EQ(d.told, QList<Told>{Of(BookChangeKind::NextYearUpdated, kClosed, EditState::Unchanged,
                                     kNext)});
    EXPECT_EQ(d.book().journal.size(), 2);
    EXPECT_EQ(test::ReadBack(nextPath, d.home.folders.chart).chart.accounts[0].ZenKuri, u"1700");
}

// The command-line tool's door: a file of any folder opened as it stands,
// and the book written as a file elsewhere, which it then is.
TEST(BookChanges, AFileOpensAsItStandsAndIsWrittenElsewhere) {
    Changes d;
    d.write(kClosed, test::Book().sales(3));
    {
        QFile damaged(d.home.data(QStringLiteral("壊れ")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a book\r\n");
    }
    const auto refused = d.session.openAsIs(QStringLiteral("壊れ"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().fault, ReadFault::Damaged);
    EXPECT_TRUE(d.told.isEmpty());

    const auto opened = d.session.openAsIs(kClosed);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->clean());
    EXPECT_EQ(d.book().journal.size(), 3);
    EXPECT_EQ(d.told, QList<Told>{Of(BookChangeKind::Opened, kClosed, EditState::Unchanged)});
    // No backup copy, no question.
    EXPECT_FALSE(QFileInfo::exists(d.home.backup(kClosed)));
    EXPECT_TRUE(d.prompter.asked.isEmpty());

    QTemporaryDir elsewhere;
    const QString out = QDir(elsewhere.path()).filePath(QStringLiteral("写し"));
    ASSERT_TRUE(d.session.writeAs(out));
    EXPECT_EQ(test::ReadBack(out, d.home.folders.chart).journal, d.book().journal);
    EXPECT_EQ(d.last(),
              Of(BookChangeKind::WrittenAs, QStringLiteral("写し"), EditState::Unchanged, kClosed));
    EXPECT_EQ(QFileInfo(d.session.filePath()), QFileInfo(out));
}

TEST(BookChanges, EachKindIsDescribedInItsOwnWordsNamingTheFile) {
    QStringList seen;
    for (const BookChangeKind kind :
         {BookChangeKind::Opened, BookChangeKind::Created, BookChangeKind::Restored,
          BookChangeKind::NextYearEntered, BookChangeKind::NextYearUpdated,
          BookChangeKind::NextYearLinked, BookChangeKind::Converted, BookChangeKind::Saved,
          BookChangeKind::WrittenAs}) {
        const QString text = DescribeBookChange({kind, kClosed, QStringLiteral("他")});
        EXPECT_TRUE(text.contains(kClosed)) << text.toStdString();
        EXPECT_FALSE(seen.contains(text)) << text.toStdString();
        seen << text;
    }
}

}  // namespace
}  // namespace tallimo
