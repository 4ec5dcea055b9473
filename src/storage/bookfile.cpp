#include "bookfile.h"

#include "bookfields.h"
#include "bookformat.h"
#include "chartfile.h"
#include "fileerror.h"
#include "filelinereader.h"
#include "model/bookyear.h"
#include "model/cp932.h"
#include "model/date.h"
#include "model/journal.h"
#include "model/linereader.h"
#include "model/log.h"
#include "model/text.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace tallimo {

using namespace bookformat;

namespace {

constexpr std::string_view kMarkerWord = "zubrikaEnd";

// Where the slots of the two older layouts went in the 87-slot chart. The
// same table renumbers the accounts of their journal lines.
using SlotMap = std::array<int, kSlotCount>;

SlotMap BuildOldSlotMap(int oldSlots) {
    SlotMap map{};
    int old = 0;
    auto range = [&](int first, int last) {
        for (int s = first; s <= last; ++s) map[old++] = s;
    };
    range(0, 9);
    range(20, 26);
    range(35, 37);
    range(40, 43);
    range(49, 49);
    range(50, 53);
    range(59, 59);
    range(60, 69);
    if (oldSlots == 47) {
        range(80, 86);
    } else {
        range(70, 76);
        range(77, 79);
        range(80, 86);
    }
    return map;
}

const SlotMap& OldSlotMap(int oldSlots) {
    static const SlotMap map47 = BuildOldSlotMap(47);
    static const SlotMap map57 = BuildOldSlotMap(57);
    return oldSlots == 47 ? map47 : map57;
}

bool IsVersionLine(QByteArrayView line, BusinessType* type) {
    if (line == "Ver800")
        *type = BusinessType::Corporate;
    else if (line == "Ver801")
        *type = BusinessType::Individual;
    else if (line == "Ver802")
        *type = BusinessType::NonProfit;
    else
        return false;
    return true;
}

bool HoldsMarker(QByteArrayView bytes, const QString& text) {
    // The byte test is cheap and rules out almost every line; the decoded text
    // decides, since letters may also be second bytes of double-byte characters.
    return std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size()))
                   .find(kMarkerWord) != std::string_view::npos &&
           text.contains(QLatin1StringView(kMarkerWord.data(), kMarkerWord.size()));
}

// Older files held the tax tags without a rate; they were all 8%.
bool IsRatelessTag(QStringView tag) {
    return tag == u"課仕" || tag == u"課売" || tag == u"返仕" || tag == u"返売" || tag == u"貸倒";
}

void RenumberAccount(QString& line, int column, const SlotMap& map, int oldSlots) {
    if (line.size() < column + 2) return;
    const int old = static_cast<int>(LeadingNumber(QStringView(line).sliced(column, 2)));
    if (old < 0 || old >= oldSlots) return;  // not an account of the old layout: leave it
    line.replace(column, 2, KamoNo(map[old]));
}

// The quick test run on every line, four characters at a time: any lane of
// a 64-bit word below n, or equal to v. Exact for "any", as the borrow of a
// lane can only run into a lane that already matched.
constexpr quint64 kLaneOnes = 0x0001000100010001ULL, kLaneHighs = 0x8000800080008000ULL;
constexpr quint64 LanesBelow(quint64 x, quint64 n) {
    return (x - kLaneOnes * n) & ~x & kLaneHighs;
}
constexpr quint64 LanesEqual(quint64 x, quint64 v) {
    return LanesBelow(x ^ (kLaneOnes * v), 1);
}

// Text decoded from code page 932 holds no C1 control and no Unicode line
// separator, so C0, DEL and U+FFFD are all the quick test looks for.
bool MayHoldUnsavable(QStringView text) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        if (LanesBelow(x, 0x20) | LanesEqual(x, 0x7F) | LanesEqual(x, kUndecodable)) return true;
    }
    for (; i < n; ++i)
        if (p[i] < 0x20 || p[i] == 0x7F || p[i] == kUndecodable) return true;
    return false;
}

// Collects the warnings of one reading. A badly damaged file could give one
// per line; past a hundred only their number is kept.
class Warnings {
public:
    explicit Warnings(QStringList& list) : list_(list) {}
    void finish() {
        if (dropped_ > 0)
            list_.append(QStringLiteral("ほかにも %1 行に問題があります。").arg(dropped_));
        dropped_ = 0;
    }

    void add(int line, const QString& what) {
        if (list_.size() < kMaxWarnings)
            list_.append(QStringLiteral("%1行目：%2").arg(line).arg(what));
        else
            ++dropped_;
    }

    // A character reading could not make sense of (shown as U+FFFD) or a
    // control character: the book holds it, but it cannot be written back.
    // The place is named only when there is one, as this runs for every line.
    template <typename Place>
    void unsavable(int line, QStringView text, Place place) {
        if (!MayHoldUnsavable(text)) return;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u != kUndecodable && !IsControlCharacter(c)) continue;
            if (u == kUndecodable)
                add(line, QStringLiteral("%1に読み取れない文字（%2）があります。"
                                         "保存する前に直して下さい。")
                              .arg(place(), QString(c)));
            else
                add(line, QStringLiteral("%1に制御文字（U+%2）があります。"
                                         "保存する前に直して下さい。")
                              .arg(place())
                              .arg(int(u), 4, 16, QLatin1Char('0')));
            return;
        }
    }

private:
    static constexpr int kMaxWarnings = 100;
    QStringList& list_;
    int dropped_ = 0;
};

bool IsBlank(QStringView text) {
    return TrimBlanks(text).isEmpty();
}

// A line that reads as a posting: a date, and at least the columns up to the
// tax tag. File names and pattern lines never start with a date.
bool LooksLikePosting(QStringView text) {
    return text.size() >= col::kTag && LineDayKey(text) >= 0;
}

// The longest line the program writes: the columns and the longest tax tag
// ("課仕10(80%)", nine characters).
constexpr int kLongestJournalLine = col::kTag + 9;

// The amount stands twice in a line, and each reader takes one of them: both
// must be figures, and the same. Checked on views, as for every line of a
// million: two equal columns of digits are the usual case and cost a compare.
std::optional<QString> AmountColumnsProblem(QStringView text) {
    const QStringView debit = LineColumns(text, col::kAmount, col::kAmountLen);
    const QStringView credit = LineColumns(text, col::kAmount2, col::kAmountLen);
    const bool same = debit == credit;
    const auto shown = [](QStringView column) {
        return ReplaceControlCharacters(Shortened(TrimBlanksView(column)));
    };
    if (!IsAmountText(debit))
        return QStringLiteral("借方の金額「%1」は金額として読めません。").arg(shown(debit));
    if (same) return std::nullopt;
    if (!IsAmountText(credit))
        return QStringLiteral("貸方の金額「%1」は金額として読めません。").arg(shown(credit));
    // Ten characters never leave the amount range.
    if (FixedAmount::parse(debit) == FixedAmount::parse(credit)) return std::nullopt;
    return QStringLiteral("借方の金額「%1」と貸方の金額「%2」が違います。")
        .arg(shown(debit), shown(credit));
}

void CheckJournalLine(int number, QStringView text, int dayKey, Warnings& warnings) {
    if (text.size() > kLongestJournalLine)
        warnings.add(number, QStringLiteral("仕訳の行が長すぎます（%1文字）。"
                                            "二つの行がつながっているかもしれません。")
                                 .arg(text.size()));
    else if (dayKey < 0)
        warnings.add(
            number,
            QStringLiteral("仕訳の行が日付で始まっていません（「%1」）。").arg(Shortened(text)));
    else if (const auto problem = AmountColumnsProblem(text))
        warnings.add(number, *problem);
    warnings.unsavable(number, text, [text] { return PostingPlace(text); });
}

// An amount stored in a field: a figure in the amount range, or nothing.
// Says what is wrong, or nothing when it is fine. A figure with more than
// four decimals (the noise of an older carry-forward) is put in `held`
// rounded to four, as every computation reads it.
std::optional<QString> AmountProblem(QStringView text, QString* held = nullptr) {
    const QString shown = ReplaceControlCharacters(Shortened(text));
    if (!IsAmountText(text))
        return QStringLiteral("「%1」は金額として読めません。正しい金額に直して下さい。")
            .arg(shown);
    FixedAmount value;
    try {
        value = FixedAmount::parse(text);
    } catch (const AmountOverflow&) {
        return QStringLiteral(
                   "「%1」は扱える金額の範囲（%2）を超えています。"
                   "正しい金額に直して下さい。")
            .arg(shown, kAmountRangeText);
    }
    const qsizetype point = text.indexOf(u'.');
    if (held && point >= 0 && TrimBlanksView(text.sliced(point + 1)).size() > 4)
        *held = PlainNumberText(value);
    return std::nullopt;
}

const QString kShortAccounts = QStringLiteral("ファイルが勘定科目の途中で終わっています");

// Reads one book from the lines of a file, part after part. Each part
// returns false once it has met a fault, with the failure made.
template <typename Reader>
class BookReader {
public:
    BookReader(Reader& reader, const ReadOptions& options, AccountBook start, QString fileName = {})
        : reader_(reader),
          options_(options),
          warnings_(read_.warnings),
          fileName_(std::move(fileName)) {
        read_.book = std::move(start);
        read_.book.journal.clear();
    }

    BookRead read() {
        const bool whole =
            readLayout() && readAccounts() && readJournal() && readPatterns() && readTail();
        if (overlongLine_ > 0) {
            // Whatever the part that met it made of the missing lines, the
            // long line is the fault; what was read before it stays.
            if (whole) failure_.partial = std::move(read_.book);
            failure_.message = QStringLiteral(
                                   "%1行目：行が長すぎます（%2バイトを超えています）。"
                                   "会計ファイルではないか、ファイルが壊れています。")
                                   .arg(overlongLine_)
                                   .arg(kLongestLineBytes);
            failure_.fault = ReadFault::Damaged;
            failure_.line = overlongLine_;
            return std::move(failure_);
        }
        if (!whole) return std::move(failure_);
        warnings_.finish();
        if (outsideYear_ > 0)
            read_.notices << QStringLiteral(
                                 "本年度（%1～%2）の外の日付の仕訳が %3 件あります（%4%5）。"
                                 "日付を確かめて下さい。")
                                 .arg(FormatDate(year_->first()), FormatDate(year_->last()))
                                 .arg(outsideYear_)
                                 .arg(outsideShown_.join(QStringLiteral("、")),
                                      outsideYear_ > outsideShown_.size() ? QStringLiteral("…")
                                                                          : QString());
        return std::move(read_);
    }

private:
    // The next line, or false at the end of the file. A line longer than any
    // the file can hold ends the reading there: read() reports it.
    bool nextLine() {
        if (overlongLine_ > 0 || !reader_.next(line_)) return false;
        if (line_.size() <= kLongestLineBytes) return true;
        overlongLine_ = reader_.number();
        return false;
    }

    bool fail(int line, const QString& what, ReadFault fault = ReadFault::Damaged) {
        failure_.message = line > 0 ? QStringLiteral("%1行目：%2").arg(line).arg(what) : what;
        failure_.fault = fault;
        failure_.line = line;
        failure_.partial = std::move(read_.book);
        return false;
    }

    bool failEarlyMarker() {
        return fail(reader_.number(),
                    QStringLiteral("仕訳の終わりを示す行（%1行目）の後に仕訳があります。"
                                   "終わりの行が早すぎ、後の仕訳が読み込まれません。")
                        .arg(markerLine_));
    }

    // The version line, which gives the layout, and the chart of the
    // business type it names. Leaves the name of the first account read.
    bool readLayout() {
        AccountBook& book = read_.book;
        if (!nextLine()) return fail(1, QStringLiteral("ファイルが空です。"));
        bool ver503 = false;
        if (line_ == "Ver503") {
            ver503 = true;
            if (!nextLine())
                return fail(2, kShortAccounts + QStringLiteral("（1番目の科目名がありません）。"));
        }
        BusinessType type = book.type;
        if (!IsVersionLine(line_, &type)) {
            slots_ = ver503 ? 57 : 47;
            read_.format = ver503 ? BookFormat::Ver503 : BookFormat::Oldest47;
            return true;
        }
        read_.format = BookFormat::Current;
        book.type = type;
        if (!options_.keepBalances) {
            if (const Result<void> chart = LoadChart(type, options_.chartFolder, book.chart);
                !chart)
                return fail(0, chart.message(), ReadFault::ChartMissing);
        }
        if (!nextLine())
            return fail(reader_.number() + 1,
                        kShortAccounts + QStringLiteral("（1番目の科目名がありません）。"));
        return true;
    }

    bool oldLayout() const { return slots_ != kSlotCount; }

    // Account slots: each a name and an opening balance. Slots the older
    // layouts did not have are emptied.
    bool readAccounts() {
        AccountBook& book = read_.book;
        SlotMap identity{};
        for (int s = 0; s < kSlotCount; ++s) identity[s] = s;
        map_ = oldLayout() ? OldSlotMap(slots_) : identity;
        if (oldLayout()) {
            std::array<bool, kSlotCount> mapped{};
            for (int old = 0; old < slots_; ++old) mapped[map_[old]] = true;
            for (int s = 0; s < kSlotCount; ++s) {
                if (mapped[s]) continue;
                book.chart.accounts[s].KamoName.clear();
                if (!options_.keepBalances) book.chart.accounts[s].ZenKuri.clear();
            }
        }
        for (int old = 0; old < slots_; ++old) {
            if (old > 0 && !nextLine())
                return fail(reader_.number() + 1,
                            kShortAccounts +
                                QStringLiteral("（%1番目の科目名がありません）。").arg(old + 1));
            if (!readAccount(map_[old])) {
                return fail(
                    reader_.number() + 1,
                    kShortAccounts +
                        QStringLiteral("（%1番目の科目の前期繰越がありません）。").arg(old + 1));
            }
        }
        // Slot 85 keeps its fixed name whatever the file says.
        if (book.type == BusinessType::Corporate)
            book.chart.accounts[kRetainedEarningsSlot].KamoName = QStringLiteral("繰越利益剰余金");
        else if (book.type == BusinessType::NonProfit)
            book.chart.accounts[kRetainedEarningsSlot].KamoName =
                QStringLiteral("前期繰越正味財産額");
        return true;
    }

    // The slot's name from the current line, then its balance from the
    // next; false when the file ends before the balance.
    bool readAccount(int slot) {
        Account& account = read_.book.chart.accounts[slot];
        account.KamoName = cp932::decode(line_);
        warnings_.unsavable(reader_.number(), account.KamoName,
                            [&] { return AccountNamePlace(slot, account.KamoName); });
        if (!nextLine()) return false;
        if (options_.keepBalances) return true;
        account.ZenKuri = cp932::decode(line_);
        warnings_.unsavable(reader_.number(), account.ZenKuri,
                            [&] { return OpeningBalancePlace(slot, account.KamoName); });
        QString rounded;
        if (const auto problem = AmountProblem(account.ZenKuri, &rounded))
            warnings_.add(reader_.number(), OpeningBalancePlace(slot, account.KamoName) + *problem);
        else if (!rounded.isEmpty())
            account.ZenKuri = rounded;
        return true;
    }

    // Journal, up to the end marker.
    bool readJournal() {
        AccountBook& book = read_.book;
        // A journal line is about 110 bytes; what a huge damaged file would
        // ask for is not taken in advance.
        book.journal.reserve(std::min<qsizetype>(reader_.remainingBytes() / 100 + 1, 1 << 21));
        read_.journalTotal = FixedAmount{};
        // Each line is decoded into one reused string, checked, and kept as
        // its bytes again (those a save writes).
        QString text;
        while (nextLine()) {
            if (line_.isEmpty()) {
                // Not a posting: taking it as one would show an empty line
                // that counts nowhere. Said, and left out.
                warnings_.add(reader_.number(),
                              QStringLiteral("仕訳の間に空の行があります（読み飛ばしました）。"));
                continue;
            }
            cp932::decode(line_, text);
            if (HoldsMarker(line_, text)) {
                if (text == kMarkerOff)
                    book.taxSwitch = false;
                else if (text == kMarkerOn)
                    book.taxSwitch = true;
                markerLine_ = reader_.number();
                return true;
            }
            if (oldLayout()) {
                RenumberAccount(text, col::kDebit, map_, slots_);
                RenumberAccount(text, col::kCredit, map_, slots_);
            }
            if (IsRatelessTag(LineZeiTag(text))) text += u" 8";
            const int dayKey = LineDayKey(text);
            CheckJournalLine(reader_.number(), text, dayKey, warnings_);
            if (dayKey >= 0) checkInYear(dayKey);
            book.journal.append(text);
            if (read_.journalTotal) {
                try {
                    *read_.journalTotal += LineKingaku(text);
                } catch (const AmountOverflow&) {
                    read_.journalTotal.reset();
                }
            }
        }
        return fail(reader_.number() + 1,
                    QStringLiteral("仕訳の終わりを示す行（[zubrikaEnd]）がないまま"
                                   "ファイルが終わっています。"));
    }

    // Postings outside the book's year are told, not damage: recording allows
    // them after asking. The year is known from the name, or from the first
    // posting.
    void checkInYear(int dayKey) {
        if (!year_) year_ = YearOfBook(read_.book.type, fileName_, dayKey);
        if (year_->contains(dayKey)) return;
        if (++outsideYear_ <= 3)
            outsideShown_ << QStringLiteral("%1行目 %2")
                                 .arg(reader_.number())
                                 .arg(FormatDate(
                                     QDate(dayKey / 10000, dayKey / 100 % 100, dayKey % 100)));
    }

    // Quick-entry patterns, when the file has the block. The line after the
    // marker is read either way; without the block it is passed over.
    bool readPatterns() {
        if (!nextLine()) return true;
        const QString text = cp932::decode(line_);
        if (!text.contains(u"Ver1100")) {
            if (LooksLikePosting(text)) return failEarlyMarker();
            if (!IsBlank(text))
                warnings_.add(
                    reader_.number(),
                    QStringLiteral("仕訳の終わりを示す行の次の行「%1」は読み飛ばしました。")
                        .arg(Shortened(text)));
            return true;
        }
        QList<QuickEntry>& patterns = read_.book.patterns;
        patterns.clear();
        for (;;) {
            if (!nextLine())
                return fail(reader_.number() + 1,
                            QStringLiteral("仕訳パターンの終わり（}）がないまま"
                                           "ファイルが終わっています。"));
            const QString pattern = cp932::decode(line_);
            if (pattern == kPatternsEnd) return true;
            const qsizetype slash = pattern.indexOf(u'/');
            if (slash < 0)
                return fail(reader_.number(),
                            QStringLiteral("仕訳パターンの行に「/」がありません。"));
            const QuickEntry& entry =
                patterns.emplace_back(QuickEntry{pattern.left(slash), pattern.mid(slash + 1)});
            const int number = reader_.number();
            warnings_.unsavable(number, entry.name, [&] { return PatternNamePlace(entry.name); });
            warnings_.unsavable(number, entry.pattern,
                                [&] { return PatternTextPlace(entry.name); });
            // Debit, credit, description, amount, tax category.
            const QList<QStringView> fields = QStringView(entry.pattern).split(u',');
            if (fields.size() > 3)
                if (const auto problem = AmountProblem(fields[3]))
                    warnings_.add(number, PatternAmountPlace(entry.name) + *problem);
        }
    }

    // The next year's file name, then only blank lines: anything else is
    // part of the file that would be lost at the next save.
    bool readTail() {
        AccountBook& book = read_.book;
        book.nextYearFile.clear();
        if (nextLine()) {
            const QString text = cp932::decode(line_);
            if (LooksLikePosting(text)) return failEarlyMarker();
            book.nextYearFile = text;
            warnings_.unsavable(reader_.number(), text, [&] { return NextYearFilePlace(text); });
        }
        while (nextLine()) {
            const QString text = cp932::decode(line_);
            if (IsBlank(text)) continue;
            if (LooksLikePosting(text)) return failEarlyMarker();
            return fail(reader_.number(),
                        QStringLiteral("ファイルの終わりの空行の間に読めない行「%1」があります。")
                            .arg(Shortened(text)));
        }
        return true;
    }

    Reader& reader_;
    const ReadOptions& options_;
    LoadedBook read_;
    ReadFailure failure_;
    Warnings warnings_;
    QByteArrayView line_;
    int slots_ = kSlotCount;
    SlotMap map_{};
    int markerLine_ = 0;
    int overlongLine_ = 0;
    QString fileName_;
    std::optional<BookYear> year_;
    qsizetype outsideYear_ = 0;
    QStringList outsideShown_;
};

ReadFailure CannotRead(const QString& message, AccountBook book, ReadFault fault) {
    // Nothing read from a file that could not be read whole stays.
    book.journal.clear();
    return ReadFailure{{message}, fault, 0, std::move(book)};
}

BookRead ReadFile(const QString& path, const ReadOptions& options, AccountBook start) {
    const QString name = FileNameOf(path);
    const QFileInfo info(path);
    if (!info.exists())
        return CannotRead(QStringLiteral("ファイル「%1」が見つかりません。").arg(name),
                          std::move(start), ReadFault::Damaged);
    if (info.isDir())
        return CannotRead(
            QStringLiteral("「%1」はフォルダです。会計ファイルではありません。").arg(name),
            std::move(start), ReadFault::Damaged);
    QFile file(path);
    const bool opened = options.followLinks ? file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
                                            : OpenRegularWithoutLinks(file, path);
    if (!opened) {
        const int error = errno;
        return CannotRead(
            QStringLiteral("ファイル「%1」を開けません（%2）。")
                .arg(name, options.followLinks ? file.errorString() : qt_error_string(error)),
            std::move(start), ReadFault::Damaged);
    }
    // A file whose size or time of change moved while it was read is refused,
    // since its bytes may be half the old content and half the new.
    using FileStatus = struct stat;
    auto stamp = [&](FileStatus& st) { return ::fstat(file.handle(), &st) == 0; };
    FileStatus before{}, after{};
    if (!stamp(before))
        return CannotRead(QStringLiteral("ファイル「%1」を読めません（%2）。")
                              .arg(name, QString::fromLocal8Bit(std::strerror(errno))),
                          std::move(start), ReadFault::Unreadable);
    FileLineReader reader(file, qsizetype(std::max<off_t>(before.st_size, 0)), options.pieceBytes,
                          kLongestLineBytes);
    BookRead read = BookReader(reader, options, std::move(start), name).read();
    reader.drain();
    auto readFault = [&read](const QString& message) {
        return CannotRead(message,
                          read ? std::move(read.value().book) : std::move(read).failure().partial,
                          ReadFault::Unreadable);
    };
    if (reader.failed())
        return readFault(
            QStringLiteral("ファイル「%1」を読めません（%2）。").arg(name, reader.errorString()));
    const bool changed = !stamp(after) || after.st_size != before.st_size ||
                         after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                         after.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
                         (before.st_size > 0 && reader.bytesRead() != before.st_size);
    if (changed)
        return readFault(QStringLiteral("ファイル「%1」は読み込みの途中で書き換えられました。"
                                        "もう一度開いて下さい。")
                             .arg(name));
    return read;
}

}  // namespace

BookRead ReadBook(const QString& path, const ReadOptions& options, AccountBook start) {
    BookRead read = ReadFile(path, options, std::move(start));
    if (read)
        qCInfo(lcFile).noquote() << QStringLiteral("読み込みました: %1（仕訳 %2 行、注意 %3 件）")
                                        .arg(path)
                                        .arg(read->book.journal.size())
                                        .arg(read->warnings.size());
    else
        qCWarning(lcFile).noquote()
            << QStringLiteral("読み込めませんでした: %1: %2").arg(path, read.failure().message);
    return read;
}

bool BeginsAsBook(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray first = file.read(8);
    first.truncate(
        std::find_if(first.cbegin(), first.cend(), [](char c) { return c == '\r' || c == '\n'; }) -
        first.cbegin());
    BusinessType type;
    return first == "Ver503" || IsVersionLine(first, &type);
}

BookRead ReadBookData(QByteArrayView data, const ReadOptions& options, AccountBook start) {
    LineReader reader(data);
    return BookReader(reader, options, std::move(start)).read();
}

}  // namespace tallimo
