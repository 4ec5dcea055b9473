// tallimo-cli: the figures of an accounting file without a window, for
// bookkeepers who script and for checking the figures.
//
// The tool reads the files it is given and makes no backup copy: the desktop
// program owns the backups. Commands that make a new file (migrate, convert)
// never write into the data folder; carry-forward writes back the two files it
// is given, wherever they are, as the desktop program's year-end would.

#include "ledger/conversion.h"
#include "ledger/generalledger.h"
#include "ledger/taxsummary.h"
#include "ledger/trialbalance.h"
#include "ledger/yearend.h"
#include "model/amount.h"
#include "model/book.h"
#include "model/chart.h"
#include "model/cp932.h"
#include "model/date.h"
#include "model/message.h"
#include "model/text.h"
#include "output/csv.h"
#include "output/painterrenderer.h"
#include "output/reports.h"
#include "output/textrenderer.h"
#include "session/instance.h"
#include "storage/chartfile.h"
#include "storage/fileerror.h"
#include "storage/folders.h"
#include "storage/ledgerfile.h"
#include "storage/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <malloc.h>
#include <unistd.h>

namespace tallimo {
namespace {

enum ExitCode { kOk = 0, kFailure = 1, kUsage = 2 };

const char kUsageText[] =
    "使い方: tallimo-cli <コマンド> [オプション] 引数...\n"
    "\n"
    "コマンド:\n"
    "  check FILE                  会計ファイルを読み、形式・事業種類・仕訳数・\n"
    "                              パターン数、または壊れている箇所を表示します\n"
    "  journal FILE                仕訳日記帳をCSV形式で出力します\n"
    "  ledger FILE SLOT            勘定科目番号 SLOT（0～86）の総勘定元帳を\n"
    "                              CSV形式で出力します\n"
    "  trial-balance FILE [--cutoff yyyy/mm/dd]\n"
    "                              試算表をCSV形式で出力します\n"
    "  tax FILE [--cutoff yyyy/mm/dd]\n"
    "                              消費税の集計を「欄番号,項目,金額」で出力します\n"
    "  print REPORT FILE [SLOT] [--from yyyy/mm/dd] [--to yyyy/mm/dd]\n"
    "        [--cutoff yyyy/mm/dd] [--pdf OUT.pdf]\n"
    "                              帳票を印刷する形で出力します。REPORT は\n"
    "                              journal（仕訳日記帳）、ledger（SLOT の総勘定元帳）、\n"
    "                              ledgers（すべての勘定科目の総勘定元帳）、\n"
    "                              trial-balance（試算表、--pdf が必要）、\n"
    "                              tax（消費税関係計算）のどれか\n"
    "  migrate IN OUT              IN を読み、現行の形式で OUT に書き出します\n"
    "  carry-forward FILE NEXT [--cutoff yyyy/mm/dd]\n"
    "                              FILE の残高を次年度ファイル NEXT へ繰り越します。\n"
    "                              NEXT がなければ作成し、あれば前期繰越額だけを\n"
    "                              置き換えます。FILE には NEXT の名前を記録します\n"
    "                              （NEXT は FILE と同じフォルダに置きます）\n"
    "  convert FILE OUT --to corporate|individual\n"
    "                              法人用と個人用の間で変換し、OUT に書き出します\n"
    "  send TEXT                   起動中の Tallimo に TEXT を送ります\n"
    "\n"
    "オプション:\n"
    "  --cutoff yyyy/mm/dd         期首からこの日までを集計します\n"
    "                              （省略時は最後の仕訳の日付）\n"
    "  --from yyyy/mm/dd, --to yyyy/mm/dd\n"
    "                              print で印刷する期間（省略時は最初と最後の\n"
    "                              仕訳の日付。仕訳の範囲の外は範囲の端に、\n"
    "                              開始が終了より後なら全期間になります）\n"
    "  --pdf OUT.pdf               print の帳票を A4 の PDF ファイルにします\n"
    "                              （省略時はテキストで、改ページは改ページ文字\n"
    "                              だけの行）\n"
    "  --cp932                     出力をシフトJIS（コードページ932）、改行CR LFに\n"
    "                              します（デスクトップ版のエクスポートと同じ）\n"
    "  --utf8-bom                  CSV をBOM付きUTF-8、改行CR LFにします\n"
    "                              （デスクトップ版で UTF-8 を選んだエクスポート\n"
    "                              と同じ。LibreOffice がそのまま読めます）\n"
    "  --to corporate|individual   convert の変換先（法人用、個人用）\n"
    "  -h, --help                  この説明を表示します\n"
    "\n"
    "終了ステータス: 0 成功、1 ファイルの読み書きや計算の失敗、2 使い方の誤り\n";

void PrintError(const QString& message) {
    const QByteArray bytes = QStringLiteral("tallimo-cli: %1\n").arg(message).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// A failure of the work on a file, said with the file's name in front.
int Failed(const QString& path, const Failure& failure) {
    PrintError(QStringLiteral("%1: %2").arg(path, failure.message));
    return kFailure;
}

int UsageError(const QString& message) {
    if (!message.isEmpty()) PrintError(message);
    std::fputs(kUsageText, stderr);
    return kUsage;
}

bool WriteStdout(QByteArrayView bytes) {
    // A cleared chunk has no data pointer at all, and fwrite wants one even
    // for nothing.
    if (bytes.isEmpty()) return true;
    return std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

// Prints the records: UTF-8 with LF, or with --cp932 or --utf8-bom exactly
// the bytes the desktop export writes in that code.
int PrintRecords(const QStringList& records, std::optional<CsvEncoding> csvFile) {
    bool written = true;
    if (csvFile) {
        const Result<QByteArray> csv = EncodeCsv(records, *csvFile);
        if (!csv) {
            PrintError(csv.message());
            return kFailure;
        }
        written = WriteStdout(*csv);
    } else {
        // A journal of a million postings is streamed in pieces rather than
        // joined into one more copy of itself.
        QByteArray chunk;
        constexpr qsizetype kChunk = 1 << 20;
        chunk.reserve(kChunk + 4096);
        for (const QString& record : records) {
            chunk += record.toUtf8();
            chunk += '\n';
            if (chunk.size() >= kChunk) {
                written = written && WriteStdout(chunk);
                chunk.clear();
            }
        }
        written = written && WriteStdout(chunk);
    }
    if (std::fflush(stdout) != 0 || !written) {
        PrintError(QStringLiteral("出力を書き込めませんでした"));
        return kFailure;
    }
    return kOk;
}

// Messages for the terminal, or the code page 932 bytes of --cp932.
int PrintRecords(const QStringList& records, bool cp932) {
    return PrintRecords(records, cp932 ? std::optional(CsvEncoding::Cp932) : std::nullopt);
}

// --- Arguments --------------------------------------------------------------

struct Arguments {
    QString command;
    QStringList operands;
    std::optional<QString> cutoff;
    std::optional<QString> from, to, pdf;
    bool cp932 = false;
    bool utf8Bom = false;
    bool help = false;
    // The code of the CSV output: the terminal's UTF-8 when neither is given.
    std::optional<CsvEncoding> csvFile() const {
        if (cp932) return CsvEncoding::Cp932;
        if (utf8Bom) return CsvEncoding::Utf8Bom;
        return std::nullopt;
    }
};

// The options of print that take a value: "--from D" or "--from=D". nullopt
// when argv[i] is none of them, an empty text when it was taken, otherwise
// the usage error.
std::optional<QString> TakeValue(const QStringList& argv, qsizetype& i, Arguments& args) {
    const struct {
        const char16_t* name;
        std::optional<QString> Arguments::*field;
        const char16_t* what;
    } options[] = {
        {u"--from", &Arguments::from, u"日付（yyyy/mm/dd）"},
        {u"--to", &Arguments::to, u"日付（yyyy/mm/dd）か変換先（corporate、individual）"},
        {u"--pdf", &Arguments::pdf, u"PDF ファイルの名前"},
    };
    const QString& a = argv[i];
    for (const auto& o : options) {
        const QStringView name(o.name);
        const bool separate = a == name;
        if (!separate && !(a.startsWith(name) && a.mid(name.size()).startsWith(u'='))) continue;
        std::optional<QString>& field = args.*o.field;
        if (field) return QStringLiteral("%1 が二度指定されています").arg(name);
        if (separate) {
            if (++i >= argv.size())
                return QStringLiteral("%1 の後に%2がありません").arg(name, QStringView(o.what));
            field = argv[i];
        } else {
            field = a.mid(name.size() + 1);
        }
        return QString();
    }
    return std::nullopt;
}

// Fills args, or returns the text of a usage error.
std::optional<QString> ParseArguments(const QStringList& argv, Arguments& args) {
    bool onlyOperands = false;
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QString& a = argv[i];
        if (onlyOperands || !a.startsWith(u'-') || a == u"-") {
            if (args.command.isEmpty())
                args.command = a;
            else
                args.operands << a;
        } else if (a == u"--") {
            onlyOperands = true;
        } else if (a == u"--cp932") {
            args.cp932 = true;
        } else if (a == u"--utf8-bom") {
            args.utf8Bom = true;
        } else if (a == u"-h" || a == u"--help") {
            args.help = true;
        } else if (a == u"--cutoff" || a.startsWith(u"--cutoff=")) {
            if (args.cutoff) return QStringLiteral("--cutoff が二度指定されています");
            if (a == u"--cutoff") {
                if (++i >= argv.size())
                    return QStringLiteral("--cutoff の後に日付（yyyy/mm/dd）がありません");
                args.cutoff = argv[i];
            } else {
                args.cutoff = a.mid(9);
            }
        } else if (const auto value = TakeValue(argv, i, args)) {
            if (!value->isEmpty()) return *value;
        } else {
            return QStringLiteral("不明なオプションです: %1").arg(a);
        }
    }
    return std::nullopt;
}

struct CommandShape {
    const char16_t* name;
    int operands;
    bool takesCutoff;
};

constexpr CommandShape kCommands[] = {
    {u"check", 1, false},        {u"journal", 1, false}, {u"ledger", 2, false},
    {u"trial-balance", 1, true}, {u"tax", 1, true},      {u"migrate", 2, false},
    {u"send", 1, false},         {u"print", -1, true},   {u"carry-forward", 2, true},
    {u"convert", 2, false},
};

const CommandShape* FindCommand(const QString& name) {
    for (const CommandShape& c : kCommands)
        if (name == QStringView(c.name)) return &c;
    return nullptr;
}

// --- Reading ----------------------------------------------------------------

// Reads the file; on failure prints what is wrong and returns false.
bool ReadBook(const QString& path, AccountBook& book, ReadResult* resultOut = nullptr) {
    // Looked at before the reader opens it: a named pipe would block the
    // open, /dev/zero would fill the memory.
    if (const Result<void> usable = CheckRegularFile(path, FileUse::Read); !usable) {
        PrintError(usable.message());
        return false;
    }
    ReadOptions options;
    options.chartFolder = ChartFolder(QCoreApplication::applicationDirPath());
    const ReadResult result = ReadLedger(path, book, options);
    if (resultOut) *resultOut = result;
    // The reader's message names the line where the damage is.
    if (!result.ok()) PrintError(QStringLiteral("%1: %2").arg(path, result.message()));
    // Read, but with lines the program would not have written: said on every
    // command, and check fails on them.
    for (const QString& warning : result.warnings)
        PrintError(QStringLiteral("%1: 警告: %2").arg(path, warning));
    return result.ok();
}

std::optional<QString> ParseCutoff(const Arguments& args, QString& cutoff) {
    if (!args.cutoff) return std::nullopt;
    const std::optional<QDate> date = ParseDate(*args.cutoff);
    if (!date)
        return QStringLiteral(
                   "締め日が正しい日付ではありません: %1（yyyy/mm/dd で指定してください）")
            .arg(*args.cutoff);
    cutoff = FormatDate(*date);
    return std::nullopt;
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

// --- The data folder ----------------------------------------------------------

QString DataFolder() {
    return DataFolderIn(ResolveDataRoot(DriveRoot()));
}

bool IsInsideDataFolder(const QString& path) {
    const QString data = QFileInfo(DataFolder()).canonicalFilePath();
    if (data.isEmpty()) return false;
    const QString dir = QFileInfo(path).absoluteDir().canonicalPath();
    return dir == data || dir.startsWith(data + u'/');
}

// --- Commands -----------------------------------------------------------------

int Check(const QString& path, std::optional<CsvEncoding> csvFile) {
    AccountBook book;
    ReadResult result;
    if (!ReadBook(path, book, &result)) return kFailure;
    QString version;
    switch (result.format) {
        case LedgerFormat::Current:
            version = QStringLiteral("Ver80%1").arg(int(book.type));
            break;
        case LedgerFormat::Ver503:
            version = QStringLiteral("Ver503（57科目の旧形式）");
            break;
        case LedgerFormat::Oldest47:
            version = QStringLiteral("版番号なし（47科目の旧形式）");
            break;
    }
    QString type = BusinessTypeText(book.type);
    if (result.format != LedgerFormat::Current)
        type += QStringLiteral("（旧形式のファイルには記録がないため既定の種類）");
    QStringList lines{
        QStringLiteral("ファイル: %1").arg(path),
        QStringLiteral("形式: %1").arg(version),
        QStringLiteral("事業種類: %1").arg(type),
        QStringLiteral("仕訳: %1 件").arg(book.journal.size()),
        QStringLiteral("パターン: %1 件").arg(book.patterns.size()),
        QStringLiteral("消費税区分: %1")
            .arg(book.taxSwitch ? QStringLiteral("あり") : QStringLiteral("なし")),
    };
    if (!book.journal.isEmpty())
        lines << QStringLiteral("期間: %1 ～ %2")
                     .arg(book.journal.first().left(10), LastPostingDay(book.journal));
    if (!book.nextYearFile.isEmpty())
        lines << QStringLiteral("次年度ファイル: %1").arg(book.nextYearFile);
    if (!result.warnings.isEmpty())
        lines << QStringLiteral("警告: %1 件（ファイルに問題があります）")
                     .arg(result.warnings.size());
    const int printed = PrintRecords(lines, csvFile);
    return result.warnings.isEmpty() ? printed : kFailure;
}

int JournalCommand(const QString& path, std::optional<CsvEncoding> csvFile) {
    AccountBook book;
    if (!ReadBook(path, book)) return kFailure;
    return PrintRecords(JournalCsv(book.journal), csvFile);
}

// An account number as typed: one or two digits, 0 to 86.
std::optional<int> ParseSlot(const QString& text) {
    const int slot = ReadDigits(text, 1, 2);
    if (slot < 0 || slot >= kSlotCount) return std::nullopt;
    return slot;
}

int LedgerCommand(const QString& path, const QString& slotText,
                  std::optional<CsvEncoding> csvFile) {
    const std::optional<int> slot = ParseSlot(slotText);
    if (!slot)
        return UsageError(
            QStringLiteral("勘定科目番号は 0～86 の数字で指定してください: %1").arg(slotText));
    AccountBook book;
    if (!ReadBook(path, book)) return kFailure;
    // Only the accounts the ledger screen offers for the file's type.
    if (SlotToItem(book.type, *slot) < 0)
        return UsageError(
            QStringLiteral("勘定科目番号 %1 はこの事業種類（%2）の科目一覧にありません")
                .arg(KamoNo(*slot), BusinessTypeText(book.type)));
    const Result<QStringList> ledger = BuildLedger(book, *slot);
    if (!ledger) return Failed(path, ledger.failure());
    return PrintRecords(LedgerCsv(*ledger), csvFile);
}

int TrialBalanceCommand(const QString& path, const QString& cutoffArg,
                        std::optional<CsvEncoding> csvFile) {
    AccountBook book;
    if (!ReadBook(path, book)) return kFailure;
    // As when the trial-balance screen is chosen: up to the last posting's day.
    const QString cutoff = cutoffArg.isEmpty() ? LastPostingDay(book.journal) : cutoffArg;
    const Result<TrialBalance> tb = RecomputeTrialBalance(book, cutoff);
    if (!tb) return Failed(path, tb.failure());
    return PrintRecords(TrialBalanceCsv(book, *tb), csvFile);
}

int Tax(const QString& path, const QString& cutoffArg, std::optional<CsvEncoding> csvFile) {
    AccountBook book;
    if (!ReadBook(path, book)) return kFailure;
    const QString cutoff = cutoffArg.isEmpty() ? LastPostingDay(book.journal) : cutoffArg;
    const Result<TaxSummary> summed = SummariseTax(book.journal, cutoff);
    if (!summed) return Failed(path, summed.failure());
    const TaxSummary& summary = *summed;
    QStringList records;
    for (const TaxBox& box : TaxBoxes()) {
        if (box.transitional && !summary.showTransitional) continue;
        records << QStringLiteral("%1,%2,%3")
                       .arg(QString::number(box.box),
                            TrimTrailingBlanksView(box.caption).toString(),
                            TaxBoxText(summary, box.box));
    }
    return PrintRecords(records, csvFile);
}

// Nothing the tool writes goes into the data folder, and writing
// replaces what lies at the path (through a link, its target): never a
// device, a pipe or a folder. The exit status when refused.
std::optional<int> RefuseOutput(const QString& out) {
    if (IsInsideDataFolder(out))
        return UsageError(
            QStringLiteral("データフォルダ（%1）には書き込みません。別の場所を指定してください")
                .arg(DataFolder()));
    if (const Result<void> usable = CheckRegularFile(out, FileUse::Write); !usable) {
        PrintError(usable.message());
        return kFailure;
    }
    return std::nullopt;
}

int Migrate(const QString& in, const QString& out) {
    if (const std::optional<int> refused = RefuseOutput(out)) return *refused;
    AccountBook book;
    if (!ReadBook(in, book)) return kFailure;
    const Result<void> result = WriteLedger(out, book);
    if (!result) {
        PrintError(QStringLiteral("%1: %2").arg(out, result.message()));
        return kFailure;
    }
    return kOk;
}

// --- Year-end and conversion ------------------------------------------------

// A message of the desktop program, whose lines end in CR LF, for a terminal.
QString TerminalText(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n"));
}

bool SameFile(const QFileInfo& a, const QFileInfo& b) {
    if (a.absoluteFilePath() == b.absoluteFilePath()) return true;
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

// Replaces two files together. Both are written aside in full first; the
// second is put in place only after the first, and when that fails the first
// goes back to what it was (or away, when it is new). Returns the reason of a
// failure; std::nullopt when both were replaced.
std::optional<QString> ReplaceBoth(const QString& firstPath, const QByteArray& first,
                                   const QString& secondPath, const QByteArray& second) {
    std::optional<QByteArray> original;
    if (QFile old(firstPath); old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return QStringLiteral("%1 を読めません（%2）").arg(firstPath, old.errorString());
        original = old.readAll();
    }
    QSaveFile a(firstPath), b(secondPath);
    auto failure = [](int error, const QSaveFile& file) {
        return QStringLiteral("%1 を保存できません（%2）")
            .arg(file.fileName(),
                 WriteFailureReason(error, file, QFileInfo(file.fileName()).absolutePath()));
    };
    for (auto [file, bytes] : {std::pair{&a, &first}, std::pair{&b, &second}}) {
        errno = 0;
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            file->write(*bytes) != bytes->size())
            return failure(errno, *file);  // the unfinished copies are discarded
    }
    errno = 0;
    if (!a.commit()) return failure(errno, a);
    errno = 0;
    if (b.commit()) return std::nullopt;
    QString reason = failure(errno, b);
    bool restored = false;
    if (original) {
        QSaveFile back(firstPath);
        restored = back.open(QIODevice::WriteOnly) && back.write(*original) == original->size() &&
                   back.commit();
    } else {
        restored = QFile::remove(firstPath);
    }
    if (!restored) reason += QStringLiteral("。%1 を元に戻せませんでした").arg(firstPath);
    return reason;
}

// Reads a file the command will write back: one with lines the program would
// not have written is left alone, since writing it again could change them.
bool ReadForRewriting(const QString& path, AccountBook& book) {
    ReadResult result;
    if (!ReadBook(path, book, &result)) return false;
    if (result.warnings.isEmpty()) return true;
    PrintError(QStringLiteral("%1: 問題のある行があるため書き換えません。"
                              "デスクトップ版で開いて確かめてください")
                   .arg(path));
    return false;
}

int CarryForward(const QString& path, const QString& nextPath, const QString& cutoffArg) {
    const QFileInfo closedInfo(path), nextInfo(nextPath);
    if (SameFile(closedInfo, nextInfo))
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
    if (CleanLedgerFileName(nextInfo.fileName()) != nextInfo.fileName())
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
    AccountBook closed;
    if (!ReadForRewriting(path, closed)) return kFailure;
    const QString cutoff = cutoffArg.isEmpty() ? LastPostingDay(closed.journal) : cutoffArg;
    const Result<TrialBalance> figures = RecomputeTrialBalance(closed, cutoff);
    if (!figures) {
        PrintError(QStringLiteral("%1: %2").arg(path, figures.message()));
        return kFailure;
    }
    const TrialBalance& tb = *figures;

    // An existing next year keeps its postings; only its opening balances
    // change. One that cannot be read is never replaced by balances alone.
    const bool update = nextInfo.exists();
    AccountBook next;
    if (update) {
        if (!ReadForRewriting(nextPath, next)) {
            PrintError(QStringLiteral("どちらのファイルも書き換えていません"));
            return kFailure;
        }
        if (const Result<void> carried = ReplaceOpeningBalances(next, closed.type, tb); !carried)
            return Failed(path, carried.failure());
    } else {
        Result<AccountBook> created = NewNextYearBook(closed, tb);
        if (!created) return Failed(path, created.failure());
        next = std::move(*created);
    }
    closed.nextYearFile = nextInfo.fileName();

    QByteArray closedBytes, nextBytes;
    for (auto [book, bytes, p] :
         {std::tuple{&next, &nextBytes, &nextPath}, std::tuple{&closed, &closedBytes, &path}}) {
        Result<QByteArray> encoded = EncodeLedger(*book);
        if (!encoded) {
            PrintError(QStringLiteral("%1: %2").arg(*p, encoded.message()));
            return kFailure;
        }
        *bytes = std::move(*encoded);
    }
    if (const auto failure = ReplaceBoth(nextPath, nextBytes, path, closedBytes)) {
        PrintError(*failure);
        PrintError(QStringLiteral("繰越処理は行っていません"));
        return kFailure;
    }
    return PrintRecords(
        {update ? QStringLiteral("次年度ファイルの繰越額を更新しました: %1").arg(nextPath)
                : QStringLiteral("次年度ファイルを作成しました: %1").arg(nextPath),
         QStringLiteral("締め日: %1").arg(cutoff.isEmpty() ? QStringLiteral("なし") : cutoff)},
        false);
}

int Convert(const QString& path, const QString& out, const QString& to) {
    BusinessType wanted;
    if (to == u"corporate")
        wanted = BusinessType::Corporate;
    else if (to == u"individual")
        wanted = BusinessType::Individual;
    else
        return UsageError(
            QStringLiteral("--to には corporate か individual を指定してください: %1").arg(to));
    if (SameFile(QFileInfo(path), QFileInfo(out)))
        return UsageError(QStringLiteral("OUT には FILE と別のファイルを指定してください"));
    if (const std::optional<int> refused = RefuseOutput(out)) return *refused;
    AccountBook book;
    if (!ReadBook(path, book)) return kFailure;
    if (book.type == wanted) {
        PrintError(
            QStringLiteral("%1: すでに%2のファイルです").arg(path, BusinessTypeText(wanted)));
        return kFailure;
    }
    if (const QString refusal = ConversionRefusal(book); !refusal.isEmpty()) {
        PrintError(QStringLiteral("%1: %2").arg(path, TerminalText(refusal)));
        return kFailure;
    }
    ChartOfAccounts chart;
    if (const Result<void> loaded =
            LoadChart(wanted, ChartFolder(QCoreApplication::applicationDirPath()), chart);
        !loaded) {
        PrintError(loaded.message());
        return kFailure;
    }
    ApplyConversion(book, wanted, chart);
    if (const Result<void> written = WriteLedger(out, book); !written) {
        PrintError(QStringLiteral("%1: %2").arg(out, written.message()));
        return kFailure;
    }
    return PrintRecords(TerminalText(ConversionDoneWarning()).split(u'\n'), false);
}

int Send(const QString& text) {
    // The running program reads the text as code page 932, as the message of
    // the delivery-slip program has always been.
    const std::optional<QByteArray> bytes = cp932::encode(text);
    if (!bytes) {
        PrintError(cp932::unencodableMessage(cp932::firstUnencodable(text)));
        return kFailure;
    }
    const Result<QString> place = InstanceSocketPlace(false);
    if (!place) {
        PrintError(QStringLiteral("送れませんでした: %1").arg(place.message()));
        return kFailure;
    }
    if (const Result<void> sent = SendToRelay(*place, *bytes); !sent) {
        PrintError(sent.message());
        return kFailure;
    }
    return kOk;
}

// --- Printing -------------------------------------------------------------------

enum class Report { Journal, Ledger, Ledgers, TrialBalance, Tax };

std::optional<Report> ParseReport(const QString& name) {
    const struct {
        const char16_t* name;
        Report report;
    } reports[] = {{u"journal", Report::Journal},
                   {u"ledger", Report::Ledger},
                   {u"ledgers", Report::Ledgers},
                   {u"trial-balance", Report::TrialBalance},
                   {u"tax", Report::Tax}};
    for (const auto& r : reports)
        if (name == QStringView(r.name)) return r.report;
    return std::nullopt;
}

// A date of --from or --to; a usage error text when it is not one.
std::optional<QString> ParsePeriodDate(const std::optional<QString>& text, const char16_t* name,
                                       QDate& date) {
    if (!text) return std::nullopt;
    const std::optional<QDate> parsed = ParseDate(*text);
    if (!parsed)
        return QStringLiteral("%1 が正しい日付ではありません: %2（yyyy/mm/dd で指定してください）")
            .arg(QStringView(name), *text);
    date = *parsed;
    return std::nullopt;
}

// The report as the desktop program prints it: the file name in the page
// header is FILE's own name, the period is adjusted as the print dialog
// adjusts it, the cut-off defaults to the last posting's day.
int PrintCommand(const Arguments& args, const QString& cutoffArg) {
    const QStringList& op = args.operands;
    if (op.size() < 2 || op.size() > 3)
        return UsageError(QStringLiteral("print の引数の数が違います"));
    const std::optional<Report> report = ParseReport(op[0]);
    if (!report) return UsageError(QStringLiteral("不明な帳票です: %1").arg(op[0]));
    const bool sheet = *report == Report::TrialBalance || *report == Report::Tax;
    if ((op.size() == 3) != (*report == Report::Ledger))
        return UsageError(*report == Report::Ledger
                              ? QStringLiteral("print ledger には勘定科目番号が必要です")
                              : QStringLiteral("print の引数の数が違います"));
    if (args.cutoff && !sheet)
        return UsageError(
            QStringLiteral("--cutoff は print trial-balance と print tax でだけ使えます"));
    if ((args.from || args.to) && sheet)
        return UsageError(QStringLiteral("--from と --to は仕訳日記帳と総勘定元帳でだけ使えます"));
    if (*report == Report::TrialBalance && !args.pdf)
        return UsageError(
            QStringLiteral("試算表はテキストでは出力できません。--pdf を指定してください"));
    QDate from, to;
    if (const auto error = ParsePeriodDate(args.from, u"--from", from)) return UsageError(*error);
    if (const auto error = ParsePeriodDate(args.to, u"--to", to)) return UsageError(*error);
    std::optional<int> slot;
    if (*report == Report::Ledger) {
        slot = ParseSlot(op[2]);
        if (!slot)
            return UsageError(
                QStringLiteral("勘定科目番号は 0～86 の数字で指定してください: %1").arg(op[2]));
    }
    if (args.pdf) {
        if (const std::optional<int> refused = RefuseOutput(*args.pdf)) return *refused;
    }

    const QString& path = op[1];
    AccountBook book;
    if (!ReadBook(path, book)) return kFailure;
    if (slot && SlotToItem(book.type, *slot) < 0)
        return UsageError(
            QStringLiteral("勘定科目番号 %1 はこの事業種類（%2）の科目一覧にありません")
                .arg(KamoNo(*slot), BusinessTypeText(book.type)));
    const QString fileName = QFileInfo(path).fileName();
    const PrintPeriod period = AdjustPrintPeriod(book.journal, from, to);
    const QString cutoff = cutoffArg.isEmpty() ? LastPostingDay(book.journal) : cutoffArg;

    // The figures first: a sum out of range is told before any page exists.
    std::optional<TrialBalance> figures;
    std::optional<TaxSummary> taxTotals;
    if (*report == Report::TrialBalance) {
        Result<TrialBalance> computed = RecomputeTrialBalance(book, cutoff);
        if (!computed) {
            PrintError(computed.message());
            return kFailure;
        }
        figures = std::move(*computed);
    } else if (*report == Report::Tax) {
        Result<TaxSummary> computed = SummariseTax(book.journal, cutoff);
        if (!computed) {
            PrintError(computed.message());
            return kFailure;
        }
        taxTotals = std::move(*computed);
    }
    const auto compose = [&](PageSink& sink, double printableWidthMm) {
        switch (*report) {
            case Report::Journal:
                return ComposeJournal(book.journal, fileName, period, sink, printableWidthMm);
            case Report::Ledger:
                return ComposeLedger(book, *slot, fileName, period, sink, printableWidthMm);
            case Report::Ledgers:
                return ComposeAllLedgers(book, fileName, period, sink, printableWidthMm);
            case Report::TrialBalance:
                return ComposeTrialBalance(book, *figures, fileName, cutoff, printableWidthMm,
                                           sink);
            case Report::Tax:
                return ComposeTaxSheet(*taxTotals, fileName, cutoff, sink);
        }
        return false;
    };
    // A report without a page is not written at all: no empty PDF, no output.
    if (!ComposesAnyPage([&](PageSink& sink) { return compose(sink, kA4WidthMm); })) {
        PrintError(kNothingToPrint);
        return kFailure;
    }

    std::unique_ptr<PageRenderer> renderer;
    QFile out;
    if (args.pdf) {
        // The PDF writer builds every page in a buffer of a few hundred KiB
        // and frees it; kept in the heap rather than mapped and returned each
        // time, a long journal is written half again as fast.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        renderer = std::make_unique<PdfFileRenderer>(*args.pdf);
    } else {
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            PrintError(QStringLiteral("出力を書き込めませんでした"));
            return kFailure;
        }
        renderer = std::make_unique<TextPageRenderer>(out, args.cp932);
    }
    const bool printed = RunPrintJob(*renderer, [&](PageRenderer& device) {
        return compose(device, device.printableWidthMm());
    });
    if (!args.pdf && !out.flush() && printed) {
        PrintError(QStringLiteral("出力を書き込めませんでした"));
        return kFailure;
    }
    if (!printed) {
        const QString reason = renderer->errorString();
        PrintError(reason.isEmpty() ? QStringLiteral("印刷できませんでした") : reason);
        return kFailure;
    }
    return kOk;
}

int Run(const QStringList& argv) {
    Arguments args;
    if (const auto error = ParseArguments(argv, args)) return UsageError(*error);
    if (args.help) {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    if (args.command.isEmpty()) return UsageError({});
    const CommandShape* shape = FindCommand(args.command);
    if (!shape) return UsageError(QStringLiteral("不明なコマンドです: %1").arg(args.command));
    if (shape->operands >= 0 && args.operands.size() != shape->operands)
        return UsageError(QStringLiteral("%1 の引数の数が違います").arg(args.command));
    if (args.cutoff && !shape->takesCutoff)
        return UsageError(
            QStringLiteral("--cutoff は trial-balance、tax、carry-forward、print でだけ使えます"));
    // --to is print's last day, and convert's business type.
    if ((args.from || args.pdf || (args.to && args.command != u"convert")) &&
        args.command != u"print")
        return UsageError(QStringLiteral(
            "--from、--pdf は print でだけ、--to は print と convert でだけ使えます"));
    if (args.utf8Bom && args.cp932)
        return UsageError(QStringLiteral("--cp932 と --utf8-bom は同時に指定できません"));
    static const QStringList csvCommands{QStringLiteral("check"), QStringLiteral("journal"),
                                         QStringLiteral("ledger"), QStringLiteral("trial-balance"),
                                         QStringLiteral("tax")};
    if (args.utf8Bom && !csvCommands.contains(args.command))
        return UsageError(QStringLiteral(
            "--utf8-bom は check、journal、ledger、trial-balance、tax でだけ使えます"));
    if (args.command == u"convert" && !args.to)
        return UsageError(QStringLiteral("convert には --to corporate|individual が必要です"));
    QString cutoff;
    if (const auto error = ParseCutoff(args, cutoff)) return UsageError(*error);
    if (args.command == u"print") {
        try {
            return PrintCommand(args, cutoff);
        } catch (const AmountOverflow& e) {
            PrintError(QString::fromUtf8(e.what()));
        }
        return kFailure;
    }

    const QStringList& op = args.operands;
    const QString& cmd = args.command;
    try {
        if (cmd == u"check") return Check(op[0], args.csvFile());
        if (cmd == u"journal") return JournalCommand(op[0], args.csvFile());
        if (cmd == u"ledger") return LedgerCommand(op[0], op[1], args.csvFile());
        if (cmd == u"trial-balance") return TrialBalanceCommand(op[0], cutoff, args.csvFile());
        if (cmd == u"tax") return Tax(op[0], cutoff, args.csvFile());
        if (cmd == u"migrate") return Migrate(op[0], op[1]);
        if (cmd == u"carry-forward") return CarryForward(op[0], op[1], cutoff);
        if (cmd == u"convert") return Convert(op[0], op[1], *args.to);
        return Send(op[0]);
    } catch (const std::exception& e) {
        PrintError(QStringLiteral("%1: 処理できませんでした（%2）")
                       .arg(op[0], QString::fromUtf8(e.what())));
    }
    return kFailure;
}

// A book of a million postings is a million small heap blocks, and on 4 KiB
// pages the kernel spends more time faulting them in than the reader spends
// decoding the file. glibc puts its heap on transparent huge pages only when a
// tunable asks for it, and reads tunables only when a program starts; so the
// tool starts itself once more with the tunable set, unless the caller has set
// it either way; only the commands that read a book pay for the second start.
// Without /proc the tool simply goes on with small pages.
void RestartWithHugePages(int argc, char* argv[]) {
    if (argc < 2) return;
    const CommandShape* command = FindCommand(QString::fromLocal8Bit(argv[1]));
    if (!command || QStringView(command->name) == u"send") return;
    const char* current = std::getenv("GLIBC_TUNABLES");
    std::string tunables = current ? current : "";
    if (tunables.find("glibc.malloc.hugetlb") != std::string::npos) return;
    tunables += tunables.empty() ? "glibc.malloc.hugetlb=1" : ":glibc.malloc.hugetlb=1";
    if (::setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
    ::execv("/proc/self/exe", argv);
}

}  // namespace
}  // namespace tallimo

namespace {

// Writing a PDF needs fonts, hence a GUI application; it never opens a window,
// so it runs without a display whatever the environment says.
bool NeedsFonts(int argc, char* argv[]) {
    if (argc < 2 || std::strcmp(argv[1], "print") != 0) return false;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    tallimo::RestartWithHugePages(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (NeedsFonts(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return tallimo::Run(QCoreApplication::arguments());
}
