#include "cli/cli.h"

#include "model/chart.h"
#include "model/date.h"
#include "model/log.h"
#include "model/text.h"
#include "storage/chartfile.h"
#include "storage/folders.h"
#include "storage/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tallimo {

std::optional<LoadedBook> LoadBook(const QString& path) {
    // Looked at before the reader opens it: a named pipe would block the
    // open, /dev/zero would fill the memory.
    if (const Result<void> usable = CheckRegularFile(path, FileUse::Read); !usable) {
        PrintError(usable.message());
        return std::nullopt;
    }
    ReadOptions options;
    options.chartFolder = ChartFolder(QCoreApplication::applicationDirPath());
    BookRead read = ReadBook(path, options);
    // The reader's message names the line where the damage is.
    if (!read) {
        PrintError(QStringLiteral("%1: %2").arg(path, read.message()));
        return std::nullopt;
    }
    PrintReadRemarks(path, read->warnings, read->notices);
    return std::move(read).value();
}

void PrintReadRemarks(const QString& path, const QStringList& warnings,
                      const QStringList& notices) {
    // Read, but with lines the program would not have written: said on every
    // command, and check fails on them.
    for (const QString& warning : warnings)
        PrintError(QStringLiteral("%1: 警告: %2").arg(path, warning));
    // No damage (check does not fail on it), but every report counts them.
    for (const QString& notice : notices)
        PrintError(QStringLiteral("%1: 注意: %2").arg(path, notice));
}

bool WritableAsRead(const QString& path, bool clean) {
    if (clean) return true;
    PrintError(QStringLiteral("%1: 問題のある行があるため、このファイルからは書き出しません。"
                              "デスクトップ版で開いて確かめてください")
                   .arg(path));
    return false;
}

std::optional<AccountBook> ReadForWriting(const QString& path) {
    std::optional<LoadedBook> read = LoadBook(path);
    if (!read || !WritableAsRead(path, read->clean())) return std::nullopt;
    return std::move(read->book);
}

QString BusinessTypeText(BusinessType type) {
    switch (type) {
        case BusinessType::Corporate:
            return QStringLiteral("法人");
        case BusinessType::Individual:
            return QStringLiteral("個人");
        case BusinessType::NonProfit:
            return QStringLiteral("団体（非営利）");
    }
    return {};
}

std::optional<int> ParseSlot(const QString& text) {
    const int slot = ReadDigits(text, 1, 2);
    if (slot < 0 || slot >= kSlotCount) return std::nullopt;
    return slot;
}

QString DataFolder() {
    return DataFolderIn(ResolveDataRoot(DriveRoot()));
}

namespace {

// The file a write to path reaches: writing replaces the end of a chain of
// links, also one that leads nowhere yet (the write creates it there).
QString WrittenPath(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

bool IsInsideDataFolder(const QString& path) {
    const QString data = QFileInfo(DataFolder()).canonicalFilePath();
    if (data.isEmpty()) return false;
    const QString dir = QFileInfo(WrittenPath(path)).absoluteDir().canonicalPath();
    return dir == data || dir.startsWith(data + u'/');
}

}  // namespace

bool SameFile(const QString& a, const QString& b) {
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()) return true;
    // Through links and hard links alike: the same file is the same inode.
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

namespace {

bool StartsWithPdf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "%PDF";
}

bool ReadsAsBook(const QString& path) {
    ReadOptions options;
    options.chartFolder = ChartFolder(QCoreApplication::applicationDirPath());
    return ReadBook(path, options).ok();
}

struct Refusal {
    int status;
    QString message;
};

std::optional<Refusal> Refuse(const QString& out, const QStringList& inputs, OutputKind kind,
                              bool force) {
    if (IsInsideDataFolder(out))
        return Refusal{
            kUsage,
            QStringLiteral("データフォルダ（%1）には書き込みません。別の場所を指定してください")
                .arg(DataFolder())};
    for (const QString& input : inputs) {
        if (!SameFile(out, input)) continue;
        return Refusal{kFailure,
                       QStringLiteral("%1: 読み込むファイル %2 と同じファイルには書き出しません。"
                                      "別の出力先を指定してください")
                           .arg(out, input)};
    }
    if (const Result<void> usable = CheckRegularFile(out, FileUse::Write); !usable)
        return Refusal{kFailure, usable.message()};
    if (!QFileInfo::exists(out)) return std::nullopt;
    // An earlier run's PDF is what a report is printed over again.
    if (kind == OutputKind::Pdf && StartsWithPdf(out)) return std::nullopt;
    // A book is never replaced by a command's output, a damaged one least of
    // all: it may be all that is left of the postings.
    if (BeginsAsBook(out) || ReadsAsBook(out))
        return Refusal{
            kFailure,
            kind == OutputKind::Pdf
                ? QStringLiteral("%1: 会計ファイルです。PDF で置き換えることはできません"
                                 "（--force を指定しても置き換えません）")
                      .arg(out)
                : QStringLiteral("%1: 会計ファイルです。書き出したファイルで置き換えることは"
                                 "できません（--force を指定しても置き換えません）。"
                                 "別の出力先を指定してください")
                      .arg(out)};
    if (force) return std::nullopt;
    return Refusal{kFailure,
                   QStringLiteral("%1: すでにあるファイルです。置き換えるときは --force を"
                                  "指定してください")
                       .arg(out)};
}

}  // namespace

std::optional<int> RefuseOutput(const QString& out, const QStringList& inputs, OutputKind kind,
                                bool force) {
    const std::optional<Refusal> refused = Refuse(out, inputs, kind, force);
    if (!refused) return std::nullopt;
    qCWarning(lcFile).noquote()
        << QStringLiteral("書き出しを断りました: %1: %2").arg(out, refused->message);
    if (refused->status == kUsage) return UsageError(refused->message);
    PrintError(refused->message);
    return refused->status;
}

}  // namespace tallimo
