// The commands that write a book: migrate, convert and carry-forward. Each
// opens its book in a session, as the desktop program does, and changes and
// writes it through the session's operations, so that both programs make and
// tell every change of a book the same way.
#include "cli/cli.h"

#include "accounts/conversion.h"
#include "accounts/trialbalance.h"
#include "model/message.h"
#include "model/text.h"
#include "session/booksession.h"
#include "session/carryforward.h"
#include "storage/chartfile.h"
#include "storage/folders.h"
#include "storage/regularfile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tallimo {

namespace {

// Nobody to ask: a message is printed, and a question takes the answer of a
// closed box (Cancel, or No where there is no Cancel), which never goes on.
class TerminalPrompter : public Prompter {
public:
    MessageAnswer ask(const Message& message) override {
        PrintError(TerminalText(message.text));
        switch (message.buttons) {
            case MessageButtons::Ok:
                return MessageAnswer::Ok;
            case MessageButtons::YesNo:
                return MessageAnswer::No;
            case MessageButtons::OkCancel:
            case MessageButtons::YesNoCancel:
                break;
        }
        return MessageAnswer::Cancel;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
};

class NoDialogs : public BookDialogs {
public:
    std::optional<BusinessType> chooseBusinessType(const QString&) override { return std::nullopt; }
    std::optional<QString> askFileName(const QString&, int, FileNameMode) override {
        return std::nullopt;
    }
};

// A session without a window over the folder of one file, which it opens.
class CommandSession {
public:
    explicit CommandSession(const QString& path)
        : path_(path), session_(FoldersOf(path), prompter_, dialogs_) {}

    // Opens the file as ReadForWriting reads it, saying the same of it; false
    // when it is not to be written from.
    bool open() {
        if (const Result<void> usable = CheckRegularFile(path_, FileUse::Read); !usable) {
            PrintError(usable.message());
            return false;
        }
        const auto opened = session_.openAsIs(QFileInfo(path_).fileName());
        if (!opened) {
            PrintError(QStringLiteral("%1: %2").arg(path_, opened.message()));
            return false;
        }
        PrintReadRemarks(path_, opened->warnings, opened->notices);
        return WritableAsRead(path_, opened->clean());
    }
    BookSession& operator*() { return session_; }
    BookSession* operator->() { return &session_; }

private:
    static Folders FoldersOf(const QString& path) {
        Folders folders;
        folders.program = QCoreApplication::applicationDirPath();
        folders.chart = ChartFolder(folders.program);
        folders.dataFolder = QFileInfo(path).absolutePath();
        return folders;
    }

    QString path_;
    TerminalPrompter prompter_;
    NoDialogs dialogs_;
    BookSession session_;
};

}  // namespace

int Migrate(const QString& in, const QString& out, bool force) {
    if (const std::optional<int> refused = RefuseOutput(out, {in}, OutputKind::Book, force))
        return *refused;
    CommandSession session(in);
    if (!session.open()) return kFailure;
    const Result<void> result = session->writeAs(out, ModeOf(in));
    if (!result) {
        PrintError(QStringLiteral("%1: %2").arg(out, result.message()));
        return kFailure;
    }
    return kOk;
}

namespace {

// The pair carry-forward is given, refused before anything is read: the
// exit status, or nothing when they will do.
std::optional<int> RefuseCarryForwardPair(const QString& path, const QString& nextPath) {
    const QFileInfo closedInfo(path), nextInfo(nextPath);
    if (SameFile(path, nextPath))
        return UsageError(
            QStringLiteral("次年度ファイルには FILE と別のファイルを指定してください"));
    // The closed year records only the next year's file name, and the desktop
    // program looks for it beside the closed year's file.
    if (QFileInfo(closedInfo.absolutePath()).canonicalFilePath() !=
        QFileInfo(nextInfo.absolutePath()).canonicalFilePath())
        return UsageError(QStringLiteral("次年度ファイルは FILE と同じフォルダに置いてください: %1")
                              .arg(nextPath));
    // The desktop program writes a book under a name with these characters
    // changed, so it would not find this file again to update it.
    if (CleanBookFileName(nextInfo.fileName()) != nextInfo.fileName())
        return UsageError(
            QStringLiteral(
                "次年度ファイルの名前に使えない文字があります（\\ / : , ; * ? < > | \"）: %1")
                .arg(nextInfo.fileName()));
    for (const QString& p : {path, nextPath}) {
        if (const Result<void> usable = CheckRegularFile(p, FileUse::Write); !usable) {
            PrintError(usable.message());
            return kFailure;
        }
    }
    return std::nullopt;
}

// A run cut short (killed, or the power gone) is finished or undone first,
// so that this one starts from two files in step. False when it could not
// be.
bool SettleEarlierRun(const QString& path) {
    const Result<CarryForwardSettling> settled =
        SettleCarryForward(path, ChartFolder(QCoreApplication::applicationDirPath()));
    if (!settled) {
        PrintError(QStringLiteral("%1: %2").arg(path, TerminalText(settled.message())));
        return false;
    }
    switch (settled->outcome) {
        case SettledCarryForward::None:
            break;
        case SettledCarryForward::Finished:
            PrintError(QStringLiteral("%1: 前回中断した繰越処理を完了しました").arg(path));
            break;
        case SettledCarryForward::Undone:
            PrintError(QStringLiteral("%1: 前回中断した繰越処理を取り消しました").arg(path));
            break;
        case SettledCarryForward::SetAside:
            PrintError(QStringLiteral("%1: %2").arg(path, TerminalText(settled->message)));
            break;
    }
    return true;
}

}  // namespace

int CarryForward(const QString& path, const QString& nextPath, const QString& cutoffArg) {
    if (const std::optional<int> refused = RefuseCarryForwardPair(path, nextPath)) return *refused;
    if (!SettleEarlierRun(path)) return kFailure;
    const QFileInfo nextInfo(nextPath);

    CommandSession session(path);
    if (!session.open()) return kFailure;
    const AccountBook& closed = session->book();
    const QString cutoff = cutoffArg.isEmpty() ? LastPostingDay(closed.journal) : cutoffArg;
    const Result<TrialBalance> figures = RecomputeTrialBalance(closed, cutoff);
    if (!figures) {
        PrintError(QStringLiteral("%1: %2").arg(path, figures.message()));
        return kFailure;
    }

    // An existing next year keeps its postings; only its opening balances
    // change. One that cannot be read is never replaced by balances alone.
    const bool update = QFileInfo::exists(nextPath);
    AccountBook next;
    if (update) {
        std::optional<AccountBook> existing = ReadForWriting(nextPath);
        if (!existing) {
            PrintError(QStringLiteral("どちらのファイルも書き換えていません"));
            return kFailure;
        }
        next = std::move(*existing);
    }
    if (const auto entered =
            session->enterNextYear(*figures, path, nextPath, std::move(next), update);
        !entered) {
        if (entered.failure().beforeWriting) return Failed(path, entered.failure());
        PrintError(TerminalText(entered.message()));
        return kFailure;
    }
    return PrintRecords(
        {update ? QStringLiteral("次年度ファイルの繰越額を更新しました: %1").arg(nextPath)
                : QStringLiteral("次年度ファイルを作成しました: %1").arg(nextPath),
         QStringLiteral("締め日: %1").arg(cutoff.isEmpty() ? QStringLiteral("なし") : cutoff)},
        false);
}

int Convert(const QString& path, const QString& out, const QString& to, bool force) {
    BusinessType wanted;
    if (to == u"corporate")
        wanted = BusinessType::Corporate;
    else if (to == u"individual")
        wanted = BusinessType::Individual;
    else
        return UsageError(
            QStringLiteral("--to には corporate か individual を指定してください: %1").arg(to));
    if (const std::optional<int> refused = RefuseOutput(out, {path}, OutputKind::Book, force))
        return *refused;
    CommandSession session(path);
    if (!session.open()) return kFailure;
    const AccountBook& book = session->book();
    if (book.type == wanted) {
        PrintError(
            QStringLiteral("%1: すでに%2のファイルです").arg(path, BusinessTypeText(wanted)));
        return kFailure;
    }
    if (const Result<void> allowed = CheckConversion(book); !allowed) {
        PrintError(QStringLiteral("%1: %2").arg(path, TerminalText(allowed.message())));
        return kFailure;
    }
    ChartOfAccounts chart;
    if (const Result<void> loaded =
            LoadChart(wanted, ChartFolder(QCoreApplication::applicationDirPath()), chart);
        !loaded) {
        PrintError(loaded.message());
        return kFailure;
    }
    session->convertBusinessType(wanted, chart);
    if (const Result<void> written = session->writeAs(out, ModeOf(path)); !written) {
        PrintError(QStringLiteral("%1: %2").arg(out, written.message()));
        return kFailure;
    }
    return PrintRecords(TerminalText(ConversionDoneWarning()).split(u'\n'), false);
}

}  // namespace tallimo
