#include "session/recovery.h"

#include "model/cp932.h"
#include "model/log.h"
#include "storage/atomicwrite.h"
#include "storage/backupcopy.h"
#include "storage/bookfile.h"
#include "storage/folders.h"

#include "storage/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <cstdio>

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

// Writes the bytes as a new file beside path, with the given permissions, and
// renames it over path: what stands at path (a link included) is replaced,
// never written through.
Result<void> WriteCopy(const QString& path, const QByteArray& bytes, unsigned mode) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    const auto failed = [&](int error) {
        QString reason = FaultReason(FaultOfErrno(error));
        if (reason.isEmpty()) reason = qt_error_string(error);
        return Failure{QStringLiteral("復元用の控え %1 を書き込めません（%2）").arg(path, reason)};
    };
    errno = 0;
    if (!file.open()) return failed(errno);
    errno = 0;
    if (::fchmod(file.handle(), mode) != 0 || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0)
        return failed(errno);
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0)
        return failed(errno);
    file.setAutoRemove(false);
    return {};
}

// The permissions of the book's file, which its copy keeps.
FileMode BookMode(const QString& dataFolder, const QString& fileName) {
    if (fileName.isEmpty()) return std::nullopt;
    return ModeOf(QDir(dataFolder).filePath(CleanBookFileName(fileName)));
}

}  // namespace

RecoveryStore RecoveryStore::in(const QString& appDataFolder) {
    return RecoveryStore(appDataFolder + QStringLiteral("/recovery"));
}

Result<void> RecoveryStore::keep(const AccountBook& book, const QString& fileName, FileMode mode) {
    if (!MakeOwnFolder(folder_))
        return Failure{QStringLiteral("復元用の控えのフォルダ %1 を作れません").arg(folder_)};
    const QString name = CleanBookFileName(fileName);
    const Result<QByteArray> bytes = EncodeBook(book);
    if (!bytes) return bytes.failure();
    // A book without a file yet is its owner's alone until saved.
    if (Result<void> written = WriteCopy(QDir(folder_).filePath(name), *bytes, mode.value_or(0600));
        !written)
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

namespace {

// A copy larger than any year's book is no copy the program wrote: it goes
// aside whole, by a rename (never copied: it may be gigabytes of a sparse
// file), or away when the backup folder lies on another file system. Says
// what became of it.
QString MoveAside(const RecoveryStore::Found& found, const QString& kept) {
    const qint64 size = QFileInfo(found.path).size();
    QString text = QStringLiteral(
                       "復元用の控え「%1」は大きすぎるため（%2 MB）、"
                       "この帳簿の控えではありません。復元しません")
                       .arg(found.fileName)
                       .arg(size >> 20) +
                   kCrLf;
    if (::rename(QFile::encodeName(found.path).constData(), QFile::encodeName(kept).constData()) ==
        0)
        return text + QStringLiteral("控えは次の名前で残してあります：") + kCrLf + kept;
    QFile::remove(found.path);
    return text + QStringLiteral("控えは削除しました");
}

}  // namespace

bool OfferRecovery(BookSession& session, RecoveryStore& store) {
    Prompter& prompter = session.prompter();
    if (const QStringList strangers = store.strangers(); !strangers.isEmpty())
        prompter.ask(
            Message{QStringLiteral("復元用の控えのフォルダに、このプログラムが書いた控えでは"
                                   "ないものがあります。読み込まずにそのままにします：") +
                        kCrLf + strangers.join(kCrLf),
                    MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
    const std::optional<RecoveryStore::Found> found = store.pending(session.folders().data());
    if (!found) return false;
    qCInfo(lcRecovery).noquote() << QStringLiteral("復元用の控えがあります: %1").arg(found->path);
    const QString keptName =
        QDir(session.folders().backup()).filePath(found->fileName + kUnsavedCopySuffix);
    const auto setAside = [&] {
        if (ReplaceWithCopy(found->path, keptName, false)) QFile::remove(found->path);
        return keptName;
    };
    const auto tell = [&](const QString& text) {
        prompter.ask(Message{text, MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
    };
    if (QFileInfo(found->path).size() > kLargestRecoveryCopy) {
        qCWarning(lcRecovery).noquote()
            << QStringLiteral("控えが大きすぎるため復元しません: %1").arg(found->path);
        tell(MoveAside(*found, keptName));
        return false;
    }
    // Restored, the book would be open under a name the settings cannot
    // hold: every close would end in an error.
    if (const QString bad = cp932::firstUnencodable(found->fileName); !bad.isEmpty()) {
        qCWarning(lcRecovery).noquote()
            << QStringLiteral("ファイル名が Shift_JIS で表せないため復元しません: %1")
                   .arg(found->path);
        const QString kept = setAside();
        tell(QStringLiteral("復元用の控え「%1」は、ファイル名に Shift_JIS で表せない文字"
                            "（%2）があるため復元しません")
                 .arg(found->fileName, bad) +
             kCrLf + QStringLiteral("控えは次の名前で残してあります：") + kCrLf + kept);
        return false;
    }
    const MessageAnswer answer = prompter.ask(
        Message{kRecoveryQuestion + kCrLf + QStringLiteral("（%1）").arg(found->fileName),
                MessageIcon::Question, MessageButtons::YesNo, kMainCaption});
    if (answer != MessageAnswer::Yes) {
        qCInfo(lcRecovery).noquote()
            << QStringLiteral("復元しないと答えられました: %1").arg(found->path);
        setAside();
        return false;
    }
    ReadOptions options;
    options.chartFolder = session.folders().chart;
    options.followLinks = false;
    BookRead read = ReadBook(found->path, options);
    if (!read || !read->clean()) {
        qCWarning(lcRecovery).noquote()
            << QStringLiteral("控えを読み込めないため復元しません: %1").arg(found->path);
        const QString kept = setAside();
        prompter.ask(Message{QStringLiteral("復元用の控えを読み込めませんでした") + kCrLf +
                                 (read ? read->warnings.join(kCrLf) : read.message()) + kCrLf +
                                 QStringLiteral("控えは次の名前で残してあります：") + kCrLf + kept,
                             MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
        return false;
    }
    qCInfo(lcRecovery).noquote() << QStringLiteral("復元しました: %1").arg(found->path);
    session.restoreRecovered(std::move(read->book), found->fileName);
    return true;
}

RecoveryKeeper::RecoveryKeeper(BookSession& session, RecoveryStore store, int delayMs,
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
    inFlight_ = std::async(std::launch::async,
                           [store = store_, book = session_.book(), name = session_.fileName(),
                            data = session_.folders().data()]() mutable {
                               return store.keep(book, name, BookMode(data, name));
                           });
}

void RecoveryKeeper::writeNow() {
    timer_->stop();
    waitForWrite();
    if (session_.editState() != EditState::Modified) return;
    report(store_.keep(session_.book(), session_.fileName(),
                       BookMode(session_.folders().data(), session_.fileName())));
}

void RecoveryKeeper::report(const Result<void>& kept) {
    if (kept)
        qCInfo(lcRecovery).noquote()
            << QStringLiteral("復元用の控えを書きました: %1").arg(session_.fileName());
    else
        qCWarning(lcRecovery).noquote() << QStringLiteral("復元用の控えを書けませんでした: %1: %2")
                                               .arg(session_.fileName(), kept.message());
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
