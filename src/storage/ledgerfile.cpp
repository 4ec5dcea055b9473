#include "ledgerfile.h"

#include "bookfields.h"
#include "chartfile.h"
#include "fileerror.h"
#include "model/cp932.h"
#include "model/journal.h"
#include "model/linereader.h"
#include "model/text.h"
#include "storage/atomicwrite.h"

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

namespace {

constexpr std::string_view kMarkerWord = "zubrikaEnd";
const QString kMarkerOff = QStringLiteral("[zubrikaEnd]");
const QString kMarkerOn = QStringLiteral("［zubrikaEnd］");
const QString kPatternsBegin = QStringLiteral("Ver1100{");
const QString kPatternsEnd = QStringLiteral("}");
constexpr int kTrailingEmptyLines = 9;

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

ReadResult Failed(ReadResult result, int line, const QString& what) {
    result.line = line;
    result.failure = Failure{line > 0 ? QStringLiteral("%1行目：%2").arg(line).arg(what) : what};
    return result;
}

// What stands for a byte sequence code page 932 cannot decode.
constexpr char16_t kUndecodable = 0xFFFD;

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

void CheckJournalLine(int number, QStringView text, Warnings& warnings) {
    if (text.size() > kLongestJournalLine)
        warnings.add(number, QStringLiteral("仕訳の行が長すぎます（%1文字）。"
                                            "二つの行がつながっているかもしれません。")
                                 .arg(text.size()));
    else if (LineDayKey(text) < 0)
        warnings.add(
            number,
            QStringLiteral("仕訳の行が日付で始まっていません（「%1」）。").arg(Shortened(text)));
    warnings.unsavable(number, text, [text] { return PostingPlace(text); });
}

ReadResult EarlyMarker(ReadResult result, int markerLine, int line) {
    return Failed(std::move(result), line,
                  QStringLiteral("仕訳の終わりを示す行（%1行目）の後に仕訳があります。"
                                 "終わりの行が早すぎ、後の仕訳が読み込まれません。")
                      .arg(markerLine));
}

// Collects the lines of the file and encodes them a piece at a time into a
// byte array or straight into a file, so that neither a million small byte
// arrays nor a copy of the whole file in memory is needed on the way to disk.
class LineEncoder {
public:
    explicit LineEncoder(QByteArray* bytes, QIODevice* device = nullptr)
        : bytes_(bytes), device_(device) {
        chunk_.reserve(kChunk + 512);
    }

    void line(QStringView text) {
        if (failed()) return;
        const std::optional<QByteArray> bytes = cp932::encode(text);
        if (!bytes) {
            culprit_ = cp932::firstUnencodable(text);
            return;
        }
        encoded(*bytes);
    }

    // A line already in code page 932.
    void encoded(QByteArrayView bytes) {
        if (failed()) return;
        chunk_ += bytes;
        chunk_ += "\r\n";
        if (chunk_.size() >= kChunk) flush();
    }

    // False once a character could not be encoded (culprit() names it) or the
    // device refused the bytes.
    bool flush() {
        if (failed()) return false;
        if (bytes_) bytes_->append(chunk_);
        errno = 0;
        if (device_ && device_->write(chunk_) != chunk_.size()) {
            writeFailed_ = true;
            writeErrno_ = errno;
        }
        chunk_.resize(0);
        return !writeFailed_;
    }

    bool failed() const { return !culprit_.isEmpty() || writeFailed_; }
    const QString& culprit() const { return culprit_; }
    // errno right after the write that failed.
    int writeErrno() const { return writeErrno_; }

private:
    // Small enough to stay in the cache, large enough to make the calls few.
    static constexpr qsizetype kChunk = 1 << 15;
    QByteArray* bytes_;
    QIODevice* device_;
    QByteArray chunk_;
    QString culprit_;
    bool writeFailed_ = false;
    int writeErrno_ = 0;
};

void EmitLedger(const AccountBook& book, LineEncoder& out) {
    out.line(QStringLiteral("Ver80%1").arg(static_cast<int>(book.type)));
    for (const Account& account : book.chart.accounts) {
        out.line(account.KamoName);
        out.line(account.ZenKuri);
    }
    // The journal keeps its lines as the bytes they are written as; only a
    // line it keeps as text (one that cannot be written) goes through the
    // encoder, which names its culprit.
    const Journal& journal = book.journal;
    for (qsizetype row = 0; row < journal.size(); ++row) {
        QByteArrayView bytes;
        if (journal.bytesAt(row, bytes))
            out.encoded(bytes);
        else
            out.line(journal[row]);
        if (out.failed()) return;
    }
    out.line(book.taxSwitch ? kMarkerOn : kMarkerOff);
    out.line(kPatternsBegin);
    for (const QuickEntry& entry : book.patterns) {
        // The first "/" of the line ends the name; names are kept in full
        // width, and a half-width slash would cut this one short on reading.
        QString name = entry.name;
        name.replace(u'/', u'／');
        out.line(name + u'/' + entry.pattern);
    }
    out.line(kPatternsEnd);
    out.line(book.nextYearFile);
    for (int i = 0; i < kTrailingEmptyLines; ++i) out.line({});
    out.flush();
}

QString FileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// The refusal of a character the file cannot hold, naming where it stands
// so the user can find and correct it.
QString UnsavableMessage(const AccountBook& book, const QString& character) {
    const QString place = FirstFieldHolding(book, [](QStringView text) {
                              return !cp932::firstUnencodable(text).isEmpty();
                          }).value_or(QString());
    const QString what =
        character == QChar(kUndecodable)
            ? QStringLiteral("読み取れなかった文字（%1）は保存できません。別の文字に直して下さい。")
                  .arg(character)
            : cp932::unencodableMessage(character);
    return place.isEmpty() ? what : place + QStringLiteral("：") + what;
}

// The lines of a file read a piece at a time by plain reads, with the same
// interface and line ends as LineReader: the whole file is never in memory
// next to the book being made from it. A line stays valid until the next
// call. A file cut short or grown meanwhile gives fewer or more bytes, never
// a fault on memory that is no longer there.
class FileLineReader {
public:
    FileLineReader(QFile& file, qsizetype expected, qsizetype piece)
        : file_(file), expected_(expected) {
        buffer_.resize(std::max<qsizetype>(piece, 1));
    }

    bool next(QByteArrayView& line) {
        for (;;) {
            if (pos_ < end_) {
                // As LineReader: the next CR and LF are each searched for once.
                if (nextCr_ < pos_) nextCr_ = find('\r');
                if (nextLf_ < pos_) nextLf_ = find('\n');
                const qsizetype e = std::min(nextCr_, nextLf_);
                const char* p = buffer_.constData();
                // A CR at the end of what is read may be half of a CR LF.
                const bool whole = e < end_ && (p[e] == '\n' || e + 1 < end_ || eof_);
                if (whole || eof_) {
                    line = QByteArrayView(p + pos_, e - pos_);
                    pos_ = std::min(e + 1, end_);
                    if (e < end_ && p[e] == '\r' && pos_ < end_ && p[pos_] == '\n') ++pos_;
                    ++number_;
                    return true;
                }
            } else if (eof_) {
                return false;
            }
            fill();
        }
    }

    int number() const { return number_; }
    qsizetype remainingBytes() const {
        return std::max<qsizetype>(0, expected_ - (read_ - (end_ - pos_)));
    }

    // Reads whatever the lines did not, so that the size of the whole file
    // is known.
    void drain() {
        pos_ = end_;
        while (!eof_) {
            fill();
            pos_ = end_;
        }
    }

    qsizetype bytesRead() const { return read_; }
    bool failed() const { return !error_.isEmpty(); }
    const QString& errorString() const { return error_; }

private:
    qsizetype find(char c) const {
        const void* hit = std::memchr(buffer_.constData() + pos_, c, size_t(end_ - pos_));
        return hit ? static_cast<const char*>(hit) - buffer_.constData() : end_;
    }

    void fill() {
        if (pos_ > 0) {
            std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(end_ - pos_));
            end_ -= pos_;
            pos_ = 0;
        }
        // A line longer than the piece.
        if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        const qint64 got = file_.read(buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0) {
            error_ = file_.errorString();
            eof_ = true;
        } else if (got == 0) {
            eof_ = true;
        } else {
            end_ += qsizetype(got);
            read_ += qsizetype(got);
        }
        nextCr_ = nextLf_ = -1;
    }

    QFile& file_;
    qsizetype expected_;
    QByteArray buffer_;
    qsizetype pos_ = 0, end_ = 0, read_ = 0;
    qsizetype nextCr_ = -1, nextLf_ = -1;
    bool eof_ = false;
    int number_ = 0;
    QString error_;
};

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
                   "「%1」は扱える金額の範囲（約９２万兆円）を超えています。"
                   "正しい金額に直して下さい。")
            .arg(shown);
    }
    const qsizetype point = text.indexOf(u'.');
    if (held && point >= 0 && TrimBlanksView(text.sliced(point + 1)).size() > 4)
        *held = PlainNumberText(value);
    return std::nullopt;
}

template <typename Reader>
ReadResult ReadLedgerLines(Reader& reader, AccountBook& book, const ReadOptions& options) {
    ReadResult result;
    book.journal.clear();
    Warnings warnings(result.warnings);
    QByteArrayView line;

    // Version line and layout.
    if (!reader.next(line)) return Failed(result, 1, QStringLiteral("ファイルが空です。"));
    bool ver503 = false;
    if (line == "Ver503") {
        ver503 = true;
        if (!reader.next(line))
            return Failed(result, 2,
                          QStringLiteral("ファイルが勘定科目の途中で終わっています"
                                         "（1番目の科目名がありません）。"));
    }
    int slots = kSlotCount;
    BusinessType type = book.type;
    if (IsVersionLine(line, &type)) {
        result.format = LedgerFormat::Current;
        book.type = type;
        if (!options.keepBalances) {
            if (const Result<void> chart = LoadChart(type, options.chartFolder, book.chart);
                !chart) {
                result.chartFault = true;
                return Failed(result, 0, chart.message());
            }
        }
        if (!reader.next(line))
            return Failed(result, reader.number() + 1,
                          QStringLiteral("ファイルが勘定科目の途中で終わっています"
                                         "（1番目の科目名がありません）。"));
    } else {
        slots = ver503 ? 57 : 47;
        result.format = ver503 ? LedgerFormat::Ver503 : LedgerFormat::Oldest47;
    }
    const bool oldLayout = slots != kSlotCount;

    // Account slots: the current line is the name of the first one.
    SlotMap identity{};
    for (int s = 0; s < kSlotCount; ++s) identity[s] = s;
    const SlotMap& map = oldLayout ? OldSlotMap(slots) : identity;
    if (oldLayout) {
        std::array<bool, kSlotCount> mapped{};
        for (int old = 0; old < slots; ++old) mapped[map[old]] = true;
        for (int s = 0; s < kSlotCount; ++s) {
            if (mapped[s]) continue;
            book.chart.accounts[s].KamoName.clear();
            if (!options.keepBalances) book.chart.accounts[s].ZenKuri.clear();
        }
    }
    for (int old = 0; old < slots; ++old) {
        if (old > 0 && !reader.next(line))
            return Failed(result, reader.number() + 1,
                          QStringLiteral("ファイルが勘定科目の途中で終わっています"
                                         "（%1番目の科目名がありません）。")
                              .arg(old + 1));
        const int slot = map[old];
        Account& account = book.chart.accounts[slot];
        account.KamoName = cp932::decode(line);
        warnings.unsavable(reader.number(), account.KamoName,
                           [&] { return AccountNamePlace(slot, account.KamoName); });
        if (!reader.next(line))
            return Failed(result, reader.number() + 1,
                          QStringLiteral("ファイルが勘定科目の途中で終わっています"
                                         "（%1番目の科目の前期繰越がありません）。")
                              .arg(old + 1));
        if (!options.keepBalances) {
            account.ZenKuri = cp932::decode(line);
            warnings.unsavable(reader.number(), account.ZenKuri,
                               [&] { return OpeningBalancePlace(slot, account.KamoName); });
            QString rounded;
            if (const auto problem = AmountProblem(account.ZenKuri, &rounded))
                warnings.add(reader.number(),
                             OpeningBalancePlace(slot, account.KamoName) + *problem);
            else if (!rounded.isEmpty())
                account.ZenKuri = rounded;
        }
    }
    // Slot 85 keeps its fixed name whatever the file says.
    if (book.type == BusinessType::Corporate)
        book.chart.accounts[kRetainedEarningsSlot].KamoName = QStringLiteral("繰越利益剰余金");
    else if (book.type == BusinessType::NonProfit)
        book.chart.accounts[kRetainedEarningsSlot].KamoName = QStringLiteral("前期繰越正味財産額");

    // Journal, up to the end marker. A journal line is about 110 bytes.
    book.journal.reserve(reader.remainingBytes() / 100 + 1);
    bool marker = false;
    // Each line is decoded into one reused string, checked, and kept as its
    // bytes again (those a save writes).
    QString text;
    while (reader.next(line)) {
        if (line.isEmpty()) {
            // Not a posting: taking it as one would show an empty line that
            // counts nowhere. Said, and left out.
            warnings.add(reader.number(),
                         QStringLiteral("仕訳の間に空の行があります（読み飛ばしました）。"));
            continue;
        }
        cp932::decode(line, text);
        if (HoldsMarker(line, text)) {
            if (text == kMarkerOff)
                book.taxSwitch = false;
            else if (text == kMarkerOn)
                book.taxSwitch = true;
            marker = true;
            break;
        }
        if (oldLayout) {
            RenumberAccount(text, col::kDebit, map, slots);
            RenumberAccount(text, col::kCredit, map, slots);
        }
        if (IsRatelessTag(LineZeiTag(text))) text += u" 8";
        CheckJournalLine(reader.number(), text, warnings);
        book.journal.append(text);
    }
    if (!marker)
        return Failed(result, reader.number() + 1,
                      QStringLiteral("仕訳の終わりを示す行（[zubrikaEnd]）がないまま"
                                     "ファイルが終わっています。"));
    const int markerLine = reader.number();

    // Quick-entry patterns, when the file has the block. The line after the
    // marker is read either way; without the block it is passed over.
    if (reader.next(line)) {
        const QString text = cp932::decode(line);
        if (text.contains(u"Ver1100")) {
            book.patterns.clear();
            for (;;) {
                if (!reader.next(line))
                    return Failed(result, reader.number() + 1,
                                  QStringLiteral("仕訳パターンの終わり（}）がないまま"
                                                 "ファイルが終わっています。"));
                const QString pattern = cp932::decode(line);
                if (pattern == kPatternsEnd) break;
                const qsizetype slash = pattern.indexOf(u'/');
                if (slash < 0)
                    return Failed(result, reader.number(),
                                  QStringLiteral("仕訳パターンの行に「/」がありません。"));
                const QuickEntry& entry = book.patterns.emplace_back(
                    QuickEntry{pattern.left(slash), pattern.mid(slash + 1)});
                warnings.unsavable(reader.number(), entry.name,
                                   [&] { return PatternNamePlace(entry.name); });
                warnings.unsavable(reader.number(), entry.pattern,
                                   [&] { return PatternTextPlace(entry.name); });
                // Debit, credit, description, amount, tax category.
                const QList<QStringView> fields = QStringView(entry.pattern).split(u',');
                if (fields.size() > 3)
                    if (const auto problem = AmountProblem(fields[3]))
                        warnings.add(reader.number(), PatternAmountPlace(entry.name) + *problem);
            }
        } else if (LooksLikePosting(text)) {
            return EarlyMarker(result, markerLine, reader.number());
        } else if (!IsBlank(text)) {
            warnings.add(reader.number(),
                         QStringLiteral("仕訳の終わりを示す行の次の行「%1」は読み飛ばしました。")
                             .arg(Shortened(text)));
        }
    }

    book.nextYearFile.clear();
    if (reader.next(line)) {
        const QString text = cp932::decode(line);
        if (LooksLikePosting(text)) return EarlyMarker(result, markerLine, reader.number());
        book.nextYearFile = text;
        warnings.unsavable(reader.number(), text, [&] { return NextYearFilePlace(text); });
    }

    // Only blank lines may follow. Anything else is part of the file that
    // would be lost at the next save.
    while (reader.next(line)) {
        const QString text = cp932::decode(line);
        if (IsBlank(text)) continue;
        if (LooksLikePosting(text)) return EarlyMarker(result, markerLine, reader.number());
        return Failed(result, reader.number(),
                      QStringLiteral("ファイルの終わりの空行の間に読めない行「%1」があります。")
                          .arg(Shortened(text)));
    }

    warnings.finish();
    return result;
}

}  // namespace

ReadResult ReadLedger(const QString& path, AccountBook& book, const ReadOptions& options) {
    ReadResult result;
    book.journal.clear();

    const QFileInfo info(path);
    if (!info.exists())
        return Failed(result, 0,
                      QStringLiteral("ファイル「%1」が見つかりません。").arg(FileNameOf(path)));
    if (info.isDir())
        return Failed(result, 0,
                      QStringLiteral("「%1」はフォルダです。会計ファイルではありません。")
                          .arg(FileNameOf(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Failed(result, 0,
                      QStringLiteral("ファイル「%1」を開けません（%2）。")
                          .arg(FileNameOf(path), file.errorString()));
    // A file whose size or time of change moved while it was read is refused,
    // since its bytes may be half the old content and half the new.
    const QString name = FileNameOf(path);
    using FileStatus = struct stat;
    auto stamp = [&](FileStatus& st) { return ::fstat(file.handle(), &st) == 0; };
    FileStatus before{}, after{};
    auto readFault = [&](const QString& message) {
        ReadResult fault;
        fault.readFault = true;
        // Nothing read from a file that could not be read whole stays.
        book.journal.clear();
        return Failed(fault, 0, message);
    };
    if (!stamp(before))
        return readFault(QStringLiteral("ファイル「%1」を読めません（%2）。")
                             .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    FileLineReader reader(file, qsizetype(std::max<off_t>(before.st_size, 0)), options.pieceBytes);
    result = ReadLedgerLines(reader, book, options);
    reader.drain();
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
    return result;
}

ReadResult ReadLedgerData(QByteArrayView data, AccountBook& book, const ReadOptions& options) {
    LineReader reader(data);
    return ReadLedgerLines(reader, book, options);
}

Result<QByteArray> EncodeLedger(const AccountBook& book) {
    if (Result<void> fields = CheckControlCharacters(book); !fields) return fields.failure();
    QByteArray bytes;
    bytes.reserve(book.journal.size() * 120 + 8192);
    LineEncoder out(&bytes);
    EmitLedger(book, out);
    if (out.failed()) return Failure{UnsavableMessage(book, out.culprit())};
    return bytes;
}

Result<void> WriteLedger(const QString& path, const AccountBook& book) {
    // The new content goes to a temporary file that replaces the old one only
    // once it is complete; a refused character or a failed write discards it.
    // Checked before the temporary file exists: nothing on disk is touched.
    if (Result<void> fields = CheckControlCharacters(book); !fields) return fields.failure();
    return ReplaceFileAtomically(
        path,
        [&book](QFileDevice& file) -> ContentOutcome {
            LineEncoder out(nullptr, &file);
            EmitLedger(book, out);
            if (!out.culprit().isEmpty()) return Failure{UnsavableMessage(book, out.culprit())};
            if (out.failed()) return WriteError{out.writeErrno()};
            return {};
        },
        [&path](const QString& reason) {
            return QStringLiteral("ファイル「%1」を保存できません（%2）。")
                .arg(FileNameOf(path), reason);
        });
}

QString CleanLedgerFileName(const QString& name) {
    static const QString kForbidden = QStringLiteral("\\/:,;*?<>|\"");
    // A line break in the name would also end the settings' last-file line.
    QString clean = ReplaceControlCharacters(name);
    if (std::any_of(clean.cbegin(), clean.cend(), [](QChar ch) { return kForbidden.contains(ch); }))
        clean = ToFullWidth(clean);
    clean.replace(u'\\', u'￥');
    return clean;
}

Result<void> ReplaceWithCopy(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Failure{
            QStringLiteral("「%1」を開けません（%2）。").arg(FileNameOf(source), in.errorString())};
    return ReplaceFileAtomically(
        target,
        [&in, &source](QFileDevice& out) -> ContentOutcome {
            while (!in.atEnd()) {
                const QByteArray block = in.read(1 << 20);
                if (block.isEmpty() && in.error() != QFileDevice::NoError)
                    return Failure{QStringLiteral("「%1」を読めません（%2）。")
                                       .arg(FileNameOf(source), in.errorString())};
                errno = 0;
                if (out.write(block) != block.size()) return WriteError{errno};
            }
            return {};
        },
        [&source](const QString& reason) {
            return QStringLiteral("「%1」の控えを作れません（%2）。")
                .arg(FileNameOf(source), reason);
        });
}

Result<void> MakeBackupCopy(const QString& filePath, const QString& backupFolder) {
    return ReplaceWithCopy(filePath, QDir(backupFolder).filePath(FileNameOf(filePath)));
}

}  // namespace tallimo
