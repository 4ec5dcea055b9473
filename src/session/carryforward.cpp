#include "session/carryforward.h"

#include "accounts/yearend.h"
#include "model/log.h"
#include "model/message.h"
#include "model/text.h"
#include "storage/atomicwrite.h"
#include "storage/bookfile.h"
#include "storage/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallimo {

namespace {

// The hidden names beside the files under which a run writes the two books
// before putting them in place. Both derive from the closed year's name, so
// that what a run cut short left is found from the closed year alone.
const QString kClosedAside = QStringLiteral(".carry-closed");
const QString kNextAside = QStringLiteral(".carry-next");

// The file a path stands for: a symbolic link's target (the link stays a
// link, as when a single file is saved), otherwise the path itself.
QString RealPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists()) return info.canonicalFilePath();
    return info.absoluteFilePath();
}

QString AsidePath(const QString& realClosed, const QString& suffix) {
    const QFileInfo info(realClosed);
    return info.absoluteDir().filePath(u'.' + info.fileName() + suffix);
}

// Only for the test that kills a carry-forward between its steps: with
// TALLIMO_TEST_CARRY_FORWARD_KILL=N the process kills itself after step N.
void TestKillPoint(int step) {
    static const int killAt = [] {
        const char* value = std::getenv("TALLIMO_TEST_CARRY_FORWARD_KILL");
        return value ? std::atoi(value) : 0;
    }();
    if (killAt == step) ::raise(SIGKILL);
}

QString Reason(int error) {
    const QString reason = FaultReason(FaultOfErrno(error));
    return reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : reason;
}

Failure CannotSave(const QString& path, int error) {
    return Failure{QStringLiteral("ファイル「%1」を保存できません（%2）。")
                       .arg(QFileInfo(path).fileName(), Reason(error))};
}

// Why the closed year's content left aside by a run cut short is not to
// replace the closed year, or nothing when it is: a fragment, a planted file
// or one from another run must not take the place of a good book. Fails when
// the chart files are missing, which says nothing about the leftover.
Result<std::optional<QString>> LeftoverProblem(const QString& leftover, const QString& folder,
                                               const QString& chartFolder) {
    ReadOptions options;
    options.chartFolder = chartFolder;
    options.followLinks = false;
    const BookRead closed = ReadBook(leftover, options);
    if (!closed && closed.failure().fault == ReadFault::ChartMissing)
        return Failure{closed.message()};
    if (!closed)
        return std::optional<QString>(QStringLiteral("読み込めない（%1）").arg(closed.message()));
    if (!closed->clean())
        return std::optional<QString>(
            QStringLiteral("問題のある行がある（%1）").arg(closed->warnings.first()));
    const QString nextName = closed->book.nextYearFile;
    if (TrimBlanks(nextName).isEmpty() || nextName.contains(u'/'))
        return std::optional<QString>(QStringLiteral("次年度ファイルの名前がない"));
    options.followLinks = true;
    const BookRead next = ReadBook(QDir(folder).filePath(nextName), options);
    if (!next && next.failure().fault == ReadFault::ChartMissing) return Failure{next.message()};
    if (!next)
        return std::optional<QString>(
            QStringLiteral("次年度ファイル %1 を読み込めない").arg(nextName));
    if (!CarriedInto(closed->book, next->book))
        return std::optional<QString>(
            QStringLiteral("次年度ファイル %1 の前期繰越と合わない").arg(nextName));
    return std::optional<QString>();
}

// Keeps the leftover under a name of its own beside the closed year (never
// over an earlier one), which stays as it is.
Result<CarryForwardSettling> SetLeftoverAside(const QString& leftover, const QString& closed,
                                              const QString& why) {
    const QString base = closed + QStringLiteral(".繰越未完了");
    QString kept = base;
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = base + u'-' + QString::number(n);
    if (!Rename(leftover, kept))
        return Failure{QStringLiteral("前回中断した繰越処理の残り %1 は%2ため使えませんが、"
                                      "別の名前に移せません（%3）。%4 はそのままです")
                           .arg(leftover, why, Reason(errno), QFileInfo(closed).fileName())};
    SyncFolder(QFileInfo(closed).absolutePath());
    return CarryForwardSettling{
        SettledCarryForward::SetAside,
        QStringLiteral("前回中断した繰越処理の残りは%1ため使いませんでした。").arg(why) + kCrLf +
            QStringLiteral("%1 はそのままです。残りは次の名前で残してあります：")
                .arg(QFileInfo(closed).fileName()) +
            kCrLf + kept};
}

}  // namespace

Result<void> CarryForwardBooks(AccountBook& closed, const TrialBalance& tb, const QString& nextName,
                               bool update, AccountBook& next) {
    if (update) {
        if (Result<void> carried = ReplaceOpeningBalances(next, closed.type, tb); !carried)
            return carried;
    } else {
        Result<AccountBook> created = NewNextYearBook(closed, tb);
        if (!created) return created.failure();
        next = std::move(*created);
    }
    closed.nextYearFile = nextName;
    return {};
}

namespace {

Result<CarryForwardSettling> Settle(const QString& closedPath, const QString& chartFolder) {
    const QString real = RealPath(closedPath);
    const QString closedAside = AsidePath(real, kClosedAside);
    const QString nextAside = AsidePath(real, kNextAside);
    const QString folder = QFileInfo(real).absolutePath();
    // Next year's copy still aside: the run never reached the point of no
    // return, and both files are as they were.
    if (QFileInfo::exists(nextAside) || QFileInfo(nextAside).isSymLink()) {
        QFile::remove(nextAside);
        QFile::remove(closedAside);
        SyncFolder(folder);
        return CarryForwardSettling{SettledCarryForward::Undone, {}};
    }
    if (!QFileInfo::exists(closedAside) && !QFileInfo(closedAside).isSymLink())
        return CarryForwardSettling{};
    // Next year is in place; the closed year, complete and synced before that,
    // follows it, if that is what lies aside.
    const Result<std::optional<QString>> unfit = LeftoverProblem(closedAside, folder, chartFolder);
    if (!unfit) return unfit.failure();
    if (*unfit) return SetLeftoverAside(closedAside, real, **unfit);
    if (!Rename(closedAside, real))
        return Failure{QStringLiteral("前回中断した繰越処理を完了できません。%1 を %2 "
                                      "に置き換えてください（%3）")
                           .arg(closedAside, real, Reason(errno))};
    SyncFolder(folder);
    return CarryForwardSettling{SettledCarryForward::Finished, {}};
}

Failure Unchanged(const QString& message) {
    return Failure{message + kCrLf +
                   QStringLiteral("本年度・次年度のどちらのファイルも変更していません")};
}

// The two files of a run and the names they are written under first.
struct CarryFiles {
    QString closedReal, nextReal, folder, closedAside, nextAside;
    // An existing next year goes back in place if the closed year cannot
    // follow it.
    std::optional<QByteArray> nextBefore;
    FileMode closedMode, nextMode;
};

// Next year is in place and the closed year could not follow it: next year
// back as it was, or away when it is new; the closed year's copy is dropped
// only once that has worked, so that otherwise a later SettleCarryForward
// finishes the run rather than leave the two apart.
Failure TakeBackNextYear(const CarryFiles& f, Failure failure) {
    bool restored = false;
    if (f.nextBefore) {
        restored =
            WriteAside(f.nextAside, *f.nextBefore, f.nextMode) && Rename(f.nextAside, f.nextReal);
        // Left aside, the copy would make SettleCarryForward undo a run whose
        // next year is already in place.
        if (!restored) QFile::remove(f.nextAside);
    } else {
        restored = QFile::remove(f.nextReal);
    }
    if (restored) {
        QFile::remove(f.closedAside);
        failure = Unchanged(failure.message);
    } else {
        failure.message += kCrLf + QStringLiteral(
                                       "次年度ファイル %1 は更新済みです。本年度のファイルは"
                                       "次に開くか繰越処理を行うときに更新されます")
                                       .arg(f.nextReal);
    }
    SyncFolder(f.folder);
    return failure;
}

Result<void> ReplaceBoth(const CarryFiles& f, const QByteArray& closedBytes,
                         const QByteArray& nextBytes) {
    if (!WriteAside(f.nextAside, nextBytes, f.nextMode))
        return Unchanged(CannotSave(f.nextReal, errno).message);
    TestKillPoint(1);
    if (!WriteAside(f.closedAside, closedBytes, f.closedMode)) {
        const Failure failure = Unchanged(CannotSave(f.closedReal, errno).message);
        QFile::remove(f.nextAside);
        return failure;
    }
    TestKillPoint(2);
    // Next year's file is put in place once the closed year's copy is synced
    // beside its file: from here on the run is finished, if need be by
    // SettleCarryForward.
    if (!Rename(f.nextAside, f.nextReal)) {
        const Failure failure = Unchanged(CannotSave(f.nextReal, errno).message);
        QFile::remove(f.nextAside);
        QFile::remove(f.closedAside);
        return failure;
    }
    TestKillPoint(3);
    SyncFolder(f.folder);
    TestKillPoint(4);
    if (Rename(f.closedAside, f.closedReal)) {
        SyncFolder(f.folder);
        TestKillPoint(5);
        return {};
    }
    return TakeBackNextYear(f, CannotSave(f.closedReal, errno));
}

Result<void> WriteBooks(const QString& closedPath, const AccountBook& closed,
                        const QString& nextPath, const AccountBook& next) {
    Result<QByteArray> closedBytes = EncodeBook(closed);
    if (!closedBytes)
        return Unchanged(QFileInfo(closedPath).fileName() + QStringLiteral("：") +
                         closedBytes.message());
    Result<QByteArray> nextBytes = EncodeBook(next);
    if (!nextBytes)
        return Unchanged(QFileInfo(nextPath).fileName() + QStringLiteral("：") +
                         nextBytes.message());

    CarryFiles f;
    f.closedReal = RealPath(closedPath);
    f.nextReal = RealPath(nextPath);
    f.folder = QFileInfo(f.closedReal).absolutePath();
    // Both go aside in the closed year's folder, so that a run cut short is
    // found from the closed year alone, and renames stay within one folder.
    if (QFileInfo(f.nextReal).absolutePath() != f.folder)
        return Unchanged(
            QStringLiteral("次年度ファイル %1 は本年度のファイルと同じフォルダにありません")
                .arg(nextPath));
    f.closedAside = AsidePath(f.closedReal, kClosedAside);
    f.nextAside = AsidePath(f.closedReal, kNextAside);
    if (QFile old(f.nextReal); old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return Unchanged(QStringLiteral("ファイル「%1」を読めません（%2）。")
                                 .arg(QFileInfo(f.nextReal).fileName(), old.errorString()));
        f.nextBefore = old.readAll();
    }
    // Each file keeps its permissions; a new next year is as private as the
    // year it follows.
    f.closedMode = ModeOf(f.closedReal);
    f.nextMode = f.nextBefore ? ModeOf(f.nextReal) : f.closedMode;
    return ReplaceBoth(f, *closedBytes, *nextBytes);
}

}  // namespace

Result<CarryForwardSettling> SettleCarryForward(const QString& closedPath,
                                                const QString& chartFolder) {
    Result<CarryForwardSettling> settled = Settle(closedPath, chartFolder);
    if (!settled)
        qCWarning(lcFile).noquote() << QStringLiteral("中断した繰越処理を片付けられません: %1: %2")
                                           .arg(closedPath, settled.message());
    else if (settled->outcome != SettledCarryForward::None)
        qCInfo(lcFile).noquote() << QStringLiteral("中断した繰越処理を%1: %2")
                                        .arg(settled->outcome == SettledCarryForward::Undone
                                                 ? QStringLiteral("取り消しました")
                                             : settled->outcome == SettledCarryForward::Finished
                                                 ? QStringLiteral("完了しました")
                                                 : QStringLiteral("使わずに残しました"),
                                             closedPath);
    return settled;
}

Result<void> WriteCarryForward(const QString& closedPath, const AccountBook& closed,
                               const QString& nextPath, const AccountBook& next) {
    Result<void> written = WriteBooks(closedPath, closed, nextPath, next);
    if (written)
        qCInfo(lcFile).noquote()
            << QStringLiteral("繰り越しました: %1 → %2").arg(closedPath, nextPath);
    else
        qCWarning(lcFile).noquote() << QStringLiteral("繰り越せませんでした: %1 → %2: %3")
                                           .arg(closedPath, nextPath, written.message());
    return written;
}

}  // namespace tallimo
