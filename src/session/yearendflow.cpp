#include "session/yearendflow.h"

#include "accounts/conversion.h"
#include "accounts/yearend.h"
#include "model/text.h"
#include "session/carryforward.h"
#include "session/settings.h"
#include "storage/atomicwrite.h"
#include "storage/backupcopy.h"
#include "storage/bookfile.h"
#include "storage/chartfile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace tallimo {

namespace {

Message Msg(const QString& text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok,
            const QString& title = kYearEndTitle) {
    return Message{text, icon, buttons, title};
}

// The file the open book names as its next year, when it is still there and
// is not the open file itself.
QString ExistingNextYearFile(BookSession& session) {
    QString name = session.book().nextYearFile;
    if (name.isEmpty()) return {};
    const QFileInfo next(QDir(session.folders().data()).filePath(name));
    if (!next.isFile() || next == QFileInfo(session.filePath())) return {};
    return name;
}

bool AskUpdate(Prompter& prompter, const QString& nextName) {
    const QString text =
        QStringLiteral("すでに次年度繰越処理が行われ次年度ファイル %1 が作成されています")
            .arg(nextName) +
        kCrLf + kCrLf + QStringLiteral("[は　い]...%1 の繰越額を修正").arg(nextName) + kCrLf +
        QStringLiteral("[いいえ]...新たに次年度ファイルを作成する");
    return prompter.ask(Msg(text, MessageIcon::None, MessageButtons::YesNo)) == MessageAnswer::Yes;
}

// Reads the existing next year for the update. False (after saying why) when
// it cannot be read, or when the user would rather look at its doubtful lines
// first; nothing has been written then.
bool ReadNextYear(BookSession& session, const QString& name, AccountBook& next) {
    Prompter& prompter = session.prompter();
    const QString path = QDir(session.folders().data()).filePath(name);
    ReadOptions options;
    options.chartFolder = session.folders().chart;
    BookRead result = ReadBook(path, options);
    if (!result) {
        prompter.ask(Msg(QStringLiteral("次年度ファイル %1 を読み込めないため、"
                                        "次年度繰越処理を中止しました")
                                 .arg(name) +
                             kCrLf + result.message() + kCrLf +
                             QStringLiteral("本年度・次年度のどちらのファイルも変更していません"),
                         MessageIcon::Error));
        return false;
    }
    next = std::move(result->book);
    if (!result->clean()) {
        QStringList lines{QStringLiteral("次年度ファイル %1 には次の行に問題があります").arg(name)};
        lines += result->warnings.mid(0, 10);
        lines << QStringLiteral("このまま繰越額を更新しますか？");
        return prompter.ask(Msg(lines.join(kCrLf), MessageIcon::Exclamation,
                                MessageButtons::OkCancel)) == MessageAnswer::Ok;
    }
    // The file is about to be replaced (atomically): its backup is this state.
    // Without one the update still goes on, but the user hears of it.
    if (const Result<void> backup = MakeBackupCopy(path, session.folders().backup()); !backup)
        prompter.ask(Msg(backup.message(), MessageIcon::Exclamation));
    return true;
}

void OfferClosingStatements(BookSession& session, const QString& closedName,
                            const ClosingSnapshot& snapshot, const YearEndEnvironment& env) {
    const QString companion = QDir(session.folders().program).filePath(kClosingCompanion);
    if (!env.startProgram || !QFileInfo(companion).isFile() ||
        !ClosedNameEndsInModernYear(closedName))
        return;
    Prompter& prompter = session.prompter();
    if (prompter.ask(Msg(QStringLiteral("決算報告書・次年度予算案を作成しますか？"),
                         MessageIcon::Question, MessageButtons::YesNo,
                         QStringLiteral("Sondaro"))) != MessageAnswer::Yes)
        return;
    const std::optional<QByteArray> bytes = EncodeClosingHandOff(
        ClosingHandOffLines(env.majorVersion, closedName, snapshot, session.book().chart));
    const QString handOff = QDir(session.folders().appData).filePath(kClosingHandOffFileName);
    const bool written = bytes && !session.folders().appData.isEmpty() &&
                         ReplaceFileAtomically(handOff, *bytes).ok();
    if (!written) {
        prompter.ask(Msg(QStringLiteral("決算の数字を引き渡すファイル %1 を書き込めなかったため、"
                                        "Sondaro を起動しません")
                             .arg(handOff),
                         MessageIcon::Error, MessageButtons::Ok, QStringLiteral("Sondaro")));
        return;
    }
    const bool started =
        env.startProgram(companion, {kClosingCompanionArgument}, session.folders().program);
    if (!started)
        prompter.ask(Msg(QStringLiteral("Sondaro（%1）を起動できませんでした").arg(companion),
                         MessageIcon::Error, MessageButtons::Ok, QStringLiteral("Sondaro")));
}

// The paths both years are written to; nullopt, after the user was told
// (or said No), when either is not to be written.
struct YearPaths {
    QString closed, next;
};
std::optional<YearPaths> PathsForBothYears(BookSession& session, const QString& nextName) {
    const std::optional<QString> closedPath = session.pathForWriting(session.fileName());
    if (!closedPath) return std::nullopt;
    const std::optional<QString> nextPath = session.pathForWriting(nextName);
    if (!nextPath) return std::nullopt;
    return YearPaths{*closedPath, *nextPath};
}

// Tells why the two years were not written, followed by `stopped`.
void TellStopped(BookSession& session, const QString& why, const QString& stopped) {
    session.prompter().ask(
        Msg(why.isEmpty() ? stopped : why + kCrLf + stopped, MessageIcon::Error));
}

}  // namespace

Message YearEndConfirmation(QStringView cutOff) {
    return Msg(QStringLiteral("次年度繰越処理を行いますか？") + kCrLf +
                   QStringLiteral(" %1 現在の残高を次年度に繰り越します").arg(cutOff) + kCrLf +
                   QStringLiteral(
                       " 本年度（現在会計ファイル）を保存し、次年度ファイルを作成または更新します"),
               MessageIcon::Question, MessageButtons::OkCancel);
}

YearEndOutcome CarryForwardYear(BookSession& session, const TrialBalance& tb,
                                const YearEndEnvironment& env) {
    // Settling a year-end cut short may put another file in place of the
    // open one: its backup copy is made whole first.
    session.settleBackup();
    Prompter& prompter = session.prompter();
    if (session.fileName().isEmpty()) session.setFileName(kUntitledName);
    // An earlier year-end of this book cut short once its next year was in
    // place is finished first: the book then names that next year, and this
    // run offers to update it rather than make another.
    const Result<CarryForwardSettling> settled =
        SettleCarryForward(session.filePath(), session.folders().chart);
    if (!settled) {
        prompter.ask(Msg(settled.message(), MessageIcon::Error));
        return YearEndOutcome::Stopped;
    }
    if (settled->outcome == SettledCarryForward::SetAside)
        prompter.ask(Msg(settled->message, MessageIcon::Exclamation));
    if (settled->outcome == SettledCarryForward::Finished) {
        ReadOptions options;
        options.chartFolder = session.folders().chart;
        if (const BookRead finished = ReadBook(session.filePath(), options))
            session.linkNextYear(finished->book.nextYearFile);
    }
    QString nextName = ExistingNextYearFile(session);
    // An existing next year is named before a new name is asked for.
    const bool update = !nextName.isEmpty() && AskUpdate(prompter, nextName);
    AccountBook next;
    if (update) {
        if (!ReadNextYear(session, nextName, next)) return YearEndOutcome::Stopped;
    } else {
        prompter.ask(Msg(QStringLiteral("次年度ファイルの名称を決定します"), MessageIcon::None));
        // The company name is the file name without its year; a name shorter
        // than a year goes in whole. The dialog's Cancel or close box ends the
        // year-end here, before anything is written.
        const QString name = session.fileName();
        const QString company = name.size() < 4 ? name : name.left(name.size() - 4);
        // The year after the closed one, so that Enter names next year's file
        // rather than the closed year's own, which the dialog would refuse.
        const std::optional<QString> chosen = session.dialogs().askFileName(
            company, ProposedNextYear(name, QDate::currentDate()), FileNameMode::NextYear);
        if (!chosen) return YearEndOutcome::Stopped;
        nextName = *chosen;
    }
    if (env.busy) env.busy();

    const ClosingSnapshot snapshot = TakeClosingSnapshot(tb);
    const QString stopped = QStringLiteral("次年度繰越処理を中止しました");
    const std::optional<YearPaths> paths = PathsForBothYears(session, nextName);
    if (!paths) {
        TellStopped(session, {}, stopped);
        return YearEndOutcome::Stopped;
    }
    const QString closedName = QFileInfo(paths->closed).fileName();
    if (const auto entered =
            session.enterNextYear(tb, paths->closed, paths->next, std::move(next), update);
        !entered) {
        TellStopped(session, entered.message(), stopped);
        return YearEndOutcome::Stopped;
    }
    if (env.replaced) env.replaced();

    prompter.ask(Msg(QStringLiteral("次年度繰越処理が完了しました") + kCrLf +
                         QStringLiteral("　本年度のファイルを保存...完了") + kCrLf +
                         QStringLiteral("　次年度繰越処理...完了") + kCrLf +
                         (update ? QStringLiteral("　次年度ファイルの繰越額を更新保存...完了")
                                 : QStringLiteral("　次年度ファイルを作成保存...完了")),
                     MessageIcon::None));
    OfferClosingStatements(session, closedName, snapshot, env);
    return YearEndOutcome::Done;
}

bool ConvertBusinessType(BookSession& session, const std::function<void()>& converted) {
    Prompter& prompter = session.prompter();
    const AccountBook& book = session.book();
    const std::optional<BusinessType> target = ConversionTarget(book.type);
    if (!target) {
        prompter.ask(Message{CheckConversion(book).message(), MessageIcon::Exclamation});
        return false;
    }
    Message question{ConversionQuestion(book.type), MessageIcon::None, MessageButtons::YesNo};
    question.noByDefault = true;
    if (prompter.ask(question) != MessageAnswer::Yes) return false;
    if (const Result<void> allowed = CheckConversion(book); !allowed) {
        prompter.ask(Message{allowed.message(), MessageIcon::Exclamation});
        return false;
    }
    ChartOfAccounts chart;
    if (const Result<void> loaded = LoadChart(*target, session.folders().chart, chart); !loaded) {
        prompter.ask(Message{loaded.message(), MessageIcon::Error});
        return false;
    }
    session.convertBusinessType(*target, chart);
    if (converted) converted();
    prompter.ask(Message{ConversionDoneWarning(), MessageIcon::Exclamation});
    return true;
}

bool OfferNextYearUpdate(BookSession& session) {
    Prompter& prompter = session.prompter();
    const QString nextName = ExistingNextYearFile(session);
    if (nextName.isEmpty()) return false;
    const Message question =
        Msg(nextName + QStringLiteral(" の前期繰越額は、この変更と合っていません") + kCrLf +
                QStringLiteral("次年度ファイルの繰越額を更新しますか？"),
            MessageIcon::Question, MessageButtons::YesNo, kYearEndTitle);
    if (prompter.ask(question) != MessageAnswer::Yes) return false;

    const Result<TrialBalance> tb =
        RecomputeTrialBalance(session.book(), LastPostingDay(session.book().journal));
    AccountBook next;
    if (!tb) {
        prompter.ask(Msg(tb.message(), MessageIcon::Error));
        return false;
    }
    if (!ReadNextYear(session, nextName, next)) return false;
    const QString stopped = QStringLiteral("次年度ファイルの繰越額を更新できませんでした");
    const std::optional<YearPaths> paths = PathsForBothYears(session, nextName);
    if (!paths) {
        TellStopped(session, {}, stopped);
        return false;
    }
    if (const auto updated =
            session.updateNextYear(*tb, paths->closed, paths->next, std::move(next));
        !updated) {
        TellStopped(session, updated.message(), stopped);
        return false;
    }
    prompter.ask(Msg(QFileInfo(paths->next).fileName() + QStringLiteral(" の繰越額を更新しました"),
                     MessageIcon::Information, MessageButtons::Ok, kYearEndTitle));
    return true;
}

}  // namespace tallimo
