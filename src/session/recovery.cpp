#include "session/recovery.h"

#include "storage/backupcopy.h"
#include "storage/ledgerfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace tallimo {

namespace {

QFileInfoList CopiesIn(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
}

}  // namespace

RecoveryStore RecoveryStore::in(const QString& appDataFolder) {
    return RecoveryStore(appDataFolder + QStringLiteral("/recovery"));
}

Result<void> RecoveryStore::keep(const AccountBook& book, const QString& fileName) {
    if (!QDir().mkpath(folder_))
        return Failure{QStringLiteral("復元用の控えのフォルダ %1 を作れません").arg(folder_)};
    const QString name = CleanLedgerFileName(fileName);
    if (Result<void> written = WriteLedger(QDir(folder_).filePath(name), book); !written)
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

std::optional<RecoveryStore::Found> RecoveryStore::pending(const QString& dataFolder) {
    const QFileInfoList copies = CopiesIn(folder_);
    for (const QFileInfo& copy : copies) {
        if (!copy.isFile()) continue;
        const QFileInfo original(QDir(dataFolder).filePath(copy.fileName()));
        if (!original.exists() || copy.lastModified() > original.lastModified())
            return Found{copy.fileName(), copy.filePath()};
        // Saved after the copy was made: the file holds it all.
        QFile::remove(copy.filePath());
    }
    return std::nullopt;
}

bool OfferRecovery(LedgerSession& session, RecoveryStore& store) {
    const std::optional<RecoveryStore::Found> found = store.pending(session.folders().data());
    if (!found) return false;
    Prompter& prompter = session.prompter();
    const auto setAside = [&] {
        QString kept =
            QDir(session.folders().backup()).filePath(found->fileName + kUnsavedCopySuffix);
        if (ReplaceWithCopy(found->path, kept)) QFile::remove(found->path);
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
