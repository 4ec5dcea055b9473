#include "session/recovery.h"

#include "storage/backupcopy.h"
#include "storage/ledgerfile.h"

#include "storage/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace tallimo {

namespace {

// A copy the program wrote: a regular file of this user under no other name.
// A link, a second name of some other file, a pipe or a folder put there is
// none, and is neither written through nor read.
bool IsOwnCopy(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid() && st.st_nlink == 1;
}

QFileInfoList EntriesIn(const QString& folder) {
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Time);
}

QFileInfoList CopiesIn(const QString& folder) {
    QFileInfoList copies = EntriesIn(folder);
    copies.removeIf([](const QFileInfo& entry) { return !IsOwnCopy(entry.filePath()); });
    return copies;
}

// Writes the bytes as a new file beside path and renames it over path: what
// stands at path (a link included) is replaced, never written through.
Result<void> WriteCopy(const QString& path, const QByteArray& bytes) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    const auto failed = [&](int error) {
        QString reason = FaultReason(FaultOfErrno(error));
        if (reason.isEmpty()) reason = qt_error_string(error);
        return Failure{QStringLiteral("復元用の控え %1 を書き込めません（%2）").arg(path, reason)};
    };
    errno = 0;
    if (!file.open()) return failed(errno);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return failed(errno);
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0)
        return failed(errno);
    file.setAutoRemove(false);
    return {};
}

}  // namespace

RecoveryStore RecoveryStore::in(const QString& appDataFolder) {
    return RecoveryStore(appDataFolder + QStringLiteral("/recovery"));
}

Result<void> RecoveryStore::keep(const AccountBook& book, const QString& fileName) {
    if (!QDir().mkpath(folder_))
        return Failure{QStringLiteral("復元用の控えのフォルダ %1 を作れません").arg(folder_)};
    const QString name = CleanLedgerFileName(fileName);
    const Result<QByteArray> bytes = EncodeLedger(book);
    if (!bytes) return bytes.failure();
    if (Result<void> written = WriteCopy(QDir(folder_).filePath(name), *bytes); !written)
        return written;
    // The copy of another file (the book was saved under a new name since)
    // would only be offered in place of this one.
    for (const QFileInfo& other : CopiesIn(folder_))
        if (other.fileName() != name) QFile::remove(other.filePath());
    return {};
}

void RecoveryStore::discard() {
    for (const QFileInfo& copy : CopiesIn(folder_)) QFile::remove(copy.filePath());
}

QStringList RecoveryStore::strangers() const {
    QStringList found;
    for (const QFileInfo& entry : EntriesIn(folder_))
        if (!IsOwnCopy(entry.filePath())) found << entry.filePath();
    return found;
}

std::optional<RecoveryStore::Found> RecoveryStore::pending(const QString& dataFolder) {
    const QFileInfoList copies = CopiesIn(folder_);
    for (const QFileInfo& copy : copies) {
        const QFileInfo original(QDir(dataFolder).filePath(copy.fileName()));
        if (!original.exists() || copy.lastModified() > original.lastModified())
            return Found{copy.fileName(), copy.filePath()};
        // Saved after the copy was made: the file holds it all.
        QFile::remove(copy.filePath());
    }
    return std::nullopt;
}

bool OfferRecovery(LedgerSession& session, RecoveryStore& store) {
    Prompter& prompter = session.prompter();
    if (const QStringList strangers = store.strangers(); !strangers.isEmpty())
        prompter.ask(
            Message{QStringLiteral("復元用の控えのフォルダに、このプログラムが書いた控えでは"
                                   "ないものがあります。読み込まずにそのままにします：") +
                        kCrLf + strangers.join(kCrLf),
                    MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
    const std::optional<RecoveryStore::Found> found = store.pending(session.folders().data());
    if (!found) return false;
    const auto setAside = [&] {
        QString kept =
            QDir(session.folders().backup()).filePath(found->fileName + kUnsavedCopySuffix);
        if (ReplaceWithCopy(found->path, kept, false)) QFile::remove(found->path);
        return kept;
    };
    const MessageAnswer answer = prompter.ask(
        Message{kRecoveryQuestion + kCrLf + QStringLiteral("（%1）").arg(found->fileName),
                MessageIcon::Question, MessageButtons::YesNo, kMainCaption});
    if (answer != MessageAnswer::Yes) {
        setAside();
        return false;
    }
    ReadOptions options;
    options.chartFolder = session.folders().chart;
    options.followLinks = false;
    LedgerRead read = ReadLedger(found->path, options);
    if (!read || !read->clean()) {
        const QString kept = setAside();
        prompter.ask(Message{QStringLiteral("復元用の控えを読み込めませんでした") + kCrLf +
                                 (read ? read->warnings.join(kCrLf) : read.message()) + kCrLf +
                                 QStringLiteral("控えは次の名前で残してあります：") + kCrLf + kept,
                             MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
        return false;
    }
    session.replaceBook(std::move(read->book), found->fileName, EditState::Modified);
    return true;
}

RecoveryKeeper::RecoveryKeeper(LedgerSession& session, RecoveryStore store, int delayMs,
                               QObject* parent)
    : QObject(parent), session_(session), store_(std::move(store)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(delayMs);
    connect(timer_, &QTimer::timeout, this, &RecoveryKeeper::writeBeside);
}

RecoveryKeeper::~RecoveryKeeper() {
    session_.setStateListener({});
    if (inFlight_.valid()) inFlight_.wait();
}

void RecoveryKeeper::watch() {
    session_.setStateListener([this](EditState state) { stateChanged(state); });
}

void RecoveryKeeper::stateChanged(EditState state) {
    switch (state) {
        case EditState::Modified:
            // Not restarted by each change: typing on never postpones the copy.
            if (!timer_->isActive()) timer_->start();
            break;
        case EditState::Unchanged:
            // Saved, or another book opened after the user said what becomes
            // of the changes.
            discard();
            break;
        case EditState::Loading:
            break;
    }
}

bool RecoveryKeeper::writePending() const {
    return timer_->isActive();
}

void RecoveryKeeper::waitForWrite() {
    if (inFlight_.valid()) report(inFlight_.get());
}

void RecoveryKeeper::writeBeside() {
    waitForWrite();
    if (session_.editState() != EditState::Modified) return;
    inFlight_ = std::async(std::launch::async, [store = store_, book = session_.book(),
                                                name = session_.fileName()]() mutable {
        return store.keep(book, name);
    });
}

void RecoveryKeeper::writeNow() {
    timer_->stop();
    waitForWrite();
    if (session_.editState() != EditState::Modified) return;
    report(store_.keep(session_.book(), session_.fileName()));
}

void RecoveryKeeper::report(const Result<void>& kept) {
    // A failure of an earlier write means nothing once the book is saved.
    if (kept || failureReported_ || session_.editState() != EditState::Modified) return;
    // Said once: a box at every change would stop the work it is to protect.
    failureReported_ = true;
    session_.prompter().ask(
        Message{QStringLiteral("復元用の控えを書き込めませんでした。こまめに保存して下さい") +
                    kCrLf + kept.message(),
                MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
}

void RecoveryKeeper::discard() {
    timer_->stop();
    waitForWrite();
    store_.discard();
}

}  // namespace tallimo
