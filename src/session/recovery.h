// The recovery copy of the open book. What was recorded since the last save
// survives an end the program could not ask about (the desktop session ends,
// a SIGTERM, a power cut after the last write): a copy of the edit state is
// kept beside the settings, never over the user's file, and offered at the
// next start.
#pragma once

#include "model/book.h"
#include "model/result.h"
#include "session/booksession.h"
#include "storage/atomicwrite.h"

#include <QObject>
#include <QString>
#include <future>
#include <optional>

class QTimer;

namespace tallimo {

inline const QString kRecoveryQuestion =
    QStringLiteral("前回、保存されずに終了した記帳があります。復元しますか？");
// A copy the user chose not to restore is kept in the backup folder under the
// file's name with this ending, so that declining loses nothing either.
inline const QString kUnsavedCopySuffix = QStringLiteral(".未保存");

// Far larger than a year's book could be (about 19 million postings): a
// recovery copy this large is not read, but set aside at once.
inline constexpr qint64 kLargestRecoveryCopy = qint64{2} << 30;

// The folder of recovery copies: it holds at most one, named as the
// accounting file it stands for.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder) : folder_(std::move(folder)) {}
    // The folder beside the settings.
    static RecoveryStore in(const QString& appDataFolder);

    // Writes the book as the copy of `fileName`, atomically, as a new file
    // (whatever stood at its name, a link included, is replaced, never
    // written through); a copy of any other file goes. The copy gets the
    // permissions of the book's file (`mode`), or only its owner may read it;
    // the folder is the owner's alone. Only regular files of this user with a
    // single name count as copies: anything else in the folder is left alone.
    Result<void> keep(const AccountBook& book, const QString& fileName, FileMode mode = {});
    void discard();

    struct Found {
        QString fileName;  // the accounting file it stands for
        QString path;      // the copy
    };
    // The copy still worth offering: newer than its accounting file in
    // dataFolder, or that file is gone. A copy older than its file (saved
    // since) is removed.
    std::optional<Found> pending(const QString& dataFolder);
    // What lies in the folder that is no copy the program wrote (a link, a
    // second name of another file, a pipe, a folder): never read or written.
    QStringList strangers() const;

    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

// At start-up: offers a pending copy. Restored, the session holds it as the
// open, modified book and true is returned; declined or unreadable, the copy
// is moved into the backup folder and false is returned. A copy larger than
// kLargestRecoveryCopy, or named with a character the settings file cannot
// hold, is moved there without being offered, and the user is told.
bool OfferRecovery(BookSession& session, RecoveryStore& store);

// Keeps the copy up to date while the program runs: every change of the open
// book schedules a write, at most delayMs later (a run of changes is written
// once, never postponed for good); a save, or a book opened afresh, removes
// it. The scheduled write runs beside the event loop on a snapshot of the
// book (its lines are shared, not copied), so a large book does not stop the
// window; one write at a time, and every other step waits for it first, so a
// late write never brings back a copy that was removed.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 2000;

    RecoveryKeeper(BookSession& session, RecoveryStore store, int delayMs = kDefaultDelayMs,
                   QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // Follows the session's edit state from now on.
    void watch();
    // Writes at once when there are unsaved changes (the program is ending).
    void writeNow();
    // Waits for the write in flight, if any.
    void waitForWrite();
    // The user has decided what becomes of the changes (a normal close).
    void discard();
    bool writePending() const;
    const RecoveryStore& store() const { return store_; }

private:
    void stateChanged(EditState state);
    void writeBeside();
    void report(const Result<void>& kept);

    BookSession& session_;
    RecoveryStore store_;
    QTimer* timer_;
    std::future<Result<void>> inFlight_;
    bool failureReported_ = false;
};

}  // namespace tallimo
