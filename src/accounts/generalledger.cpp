#include "generalledger.h"

#include "model/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace tallimo {

namespace {

constexpr int kFigureWidth = 10;
// The running balance starts in column 63. A balance or position wider than
// its ten columns widens the line instead of losing digits, so the fields
// after column 62 are found by what they hold, not by fixed columns.
constexpr int kBalanceStart = 62;
constexpr int kDebitStart = 40, kCreditStart = 51;

// The next blank-delimited word of rest, taken off its front.
QStringView NextWord(QStringView& rest) {
    qsizetype i = 0;
    while (i < rest.size() && rest[i] == u' ') ++i;
    qsizetype j = i;
    while (j < rest.size() && rest[j] != u' ') ++j;
    const QStringView word = rest.mid(i, j - i);
    rest = rest.mid(j);
    return word;
}

QStringView Tail(QStringView line) {
    return line.size() > kBalanceStart ? line.mid(kBalanceStart) : QStringView();
}

// A journal line shorter than it should be still gives a ledger line whose
// columns stay under the heading.
void AppendColumns(QString& out, QStringView line, int start, int len) {
    const QStringView part = LineColumns(line, start, len);
    out += part;
    if (part.size() < len) out.resize(out.size() + len - part.size(), u' ');
}

// Right-aligned in ten columns; a wider figure is kept whole.
void AppendRightAligned(QString& out, const QString& figure) {
    if (figure.size() < kFigureWidth) out.resize(out.size() + kFigureWidth - figure.size(), u' ');
    out += figure;
}

QString OpeningLine(FixedAmount balance) {
    QString line;
    line += QString(14, u' ');
    line += QString(10, kIdeographicSpace);
    line += QStringLiteral("前期より繰越　　　　　　　　　");
    line += QString(23, u' ');
    AppendRightAligned(line, PlainNumberText(balance));
    return line;
}

const QString kNoAmount = QStringLiteral("         0 ");

// The columns of a journal line that say whether and how it posts to an
// account: the two account numbers end the shortest prefix the pass needs.
constexpr qsizetype kIndexedChars = col::kCredit + 2;

// How a posting moves the account's balance: up on its normal side, down on
// the other. A posting with the slot on both sides is listed once, as a
// credit.
struct Posted {
    bool posts = false;
    bool credited = false;
    FixedAmount amount;
};

Posted PostingOf(QStringView line, int slot) {
    Posted p;
    p.credited = LineKashikataNo(line) == slot;
    p.posts = p.credited || LineKarikataNo(line) == slot;
    if (p.posts) p.amount = LineKingaku(line);
    return p;
}

FixedAmount Moved(FixedAmount balance, const Posted& p, bool debitNormal) {
    return !p.credited == debitNormal ? balance + p.amount : balance - p.amount;
}

// Adds a posting's amount to the total of its side; a total out of range is
// told by the ledger's flag, not thrown, as the status line is the only one
// to miss it.
void AddToTotals(AccountLedger& ledger, bool credited, FixedAmount amount) {
    if (ledger.totalsOutOfRange) return;
    try {
        FixedAmount& total = credited ? ledger.credits : ledger.debits;
        total = total + amount;
    } catch (const AmountOverflow&) {
        ledger.totalsOutOfRange = true;
    }
}

AccountLedger EmptyLedger(const AccountBook& book, int slot) {
    AccountLedger ledger;
    ledger.slot = slot;
    ledger.opening = FixedAmount::parse(book.chart.accounts[size_t(slot)].ZenKuri);
    return ledger;
}

// Appends the posting of journal row `row`. Throws AmountOverflow.
void AppendPosting(AccountLedger& ledger, qsizetype row, const Posted& p, bool debitNormal) {
    const FixedAmount balance = Moved(ledger.closingBalance(), p, debitNormal);
    ledger.entries.push_back({row, balance, p.credited});
    AddToTotals(ledger, p.credited, p.amount);
}

// What the ledger screen says under its list.
QString StatusLine(FixedAmount debits, FixedAmount credits, const QString& balance) {
    return QStringLiteral("借方合計 %1　貸方合計 %2　残高 %3")
        .arg(PlainNumberText(debits), PlainNumberText(credits), balance);
}

int SlotOrFirst(int slot) {
    // The slot comes from the number at the start of the chosen list item.
    return slot < 0 || slot >= kSlotCount ? 0 : slot;
}

}  // namespace

qsizetype AccountLedger::entryAtOrAfter(qsizetype row) const {
    const auto at = std::lower_bound(entries.begin(), entries.end(), row,
                                     [](const LedgerEntry& e, qsizetype r) { return e.row < r; });
    return at - entries.begin();
}

qsizetype AccountLedger::entryOfRow(qsizetype row) const {
    const qsizetype i = entryAtOrAfter(row);
    return i < qsizetype(entries.size()) && entries[size_t(i)].row == row ? i : -1;
}

Result<AccountLedger> IndexLedger(const AccountBook& book, int slot) {
    slot = SlotOrFirst(slot);
    return WithinAmountRange([&] {
        AccountLedger ledger = EmptyLedger(book, slot);
        const bool debitNormal = DebitNormal(slot);
        const Journal& journal = book.journal;
        QString start;
        for (qsizetype row = 0; row < journal.size(); ++row) {
            journal.lineStartInto(row, kIndexedChars, start);
            const Posted p = PostingOf(start, slot);
            if (p.posts) AppendPosting(ledger, row, p, debitNormal);
        }
        return ledger;
    });
}

std::vector<Result<AccountLedger>> IndexAllLedgers(const AccountBook& book) {
    std::vector<AccountLedger> ledgers;
    ledgers.reserve(kSlotCount);
    for (int slot = 0; slot < kSlotCount; ++slot) ledgers.push_back(EmptyLedger(book, slot));
    // A ledger whose balance left the range fails alone; the others go on.
    std::array<std::optional<Failure>, kSlotCount> failed;
    const auto post = [&](qsizetype row, int slot, const Posted& p) {
        if (failed[size_t(slot)]) return;
        const Result<bool> posted = WithinAmountRange([&] {
            AppendPosting(ledgers[size_t(slot)], row, p, DebitNormal(slot));
            return true;
        });
        if (!posted) failed[size_t(slot)] = posted.failure();
    };
    // The accounts and amount of each line first, with each ledger's count,
    // so that every ledger takes its room once rather than growing by steps.
    struct Line {
        qint8 debit, credit;  // -1: outside the chart
        bool readable;
        FixedAmount amount;
    };
    const Journal& journal = book.journal;
    std::vector<Line> lines(size_t(journal.size()));
    std::array<size_t, kSlotCount> counts{};
    QString start;
    for (qsizetype row = 0; row < journal.size(); ++row) {
        journal.lineStartInto(row, kIndexedChars, start);
        const int debit = LineKarikataNo(start), credit = LineKashikataNo(start);
        Line& line = lines[size_t(row)];
        line.debit = qint8(debit >= 0 && debit < kSlotCount ? debit : -1);
        line.credit = qint8(credit >= 0 && credit < kSlotCount ? credit : -1);
        if (line.debit < 0 && line.credit < 0) continue;
        const Result<FixedAmount> amount = WithinAmountRange([&] { return LineKingaku(start); });
        line.readable = bool(amount);
        if (amount) line.amount = *amount;
        if (line.credit >= 0) ++counts[size_t(line.credit)];
        if (line.debit >= 0 && line.debit != line.credit) ++counts[size_t(line.debit)];
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
        ledgers[size_t(slot)].entries.reserve(counts[size_t(slot)]);
    for (qsizetype row = 0; row < journal.size(); ++row) {
        const Line& line = lines[size_t(row)];
        const int debit = line.debit, credit = line.credit;
        if (debit < 0 && credit < 0) continue;
        if (!line.readable) {
            // Every ledger the line posts to fails as its own pass would.
            const Failure failure{QString::fromUtf8(AmountOverflow().what())};
            if (debit >= 0 && !failed[size_t(debit)]) failed[size_t(debit)] = failure;
            if (credit >= 0 && !failed[size_t(credit)]) failed[size_t(credit)] = failure;
            continue;
        }
        if (credit >= 0) post(row, credit, {true, true, line.amount});
        if (debit >= 0 && debit != credit) post(row, debit, {true, false, line.amount});
    }
    std::vector<Result<AccountLedger>> results;
    results.reserve(kSlotCount);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (failed[size_t(slot)]) {
            results.emplace_back(*failed[size_t(slot)]);
        } else {
            results.emplace_back(std::move(ledgers[size_t(slot)]));
        }
    }
    return results;
}

QString LedgerLineAt(const Journal& journal, const AccountLedger& ledger, qsizetype line) {
    if (line <= 0) return OpeningLine(ledger.opening);
    const LedgerEntry& entry = ledger.entries[size_t(line - 1)];
    return LedgerLineOf(entry.row < journal.size() ? journal.at(entry.row) : QString(), entry);
}

QString LedgerLineOf(QStringView j, const LedgerEntry& entry) {
    QString out;
    out.reserve(90);
    AppendColumns(out, j, col::kDay, 11);
    AppendColumns(out, j, entry.credited ? col::kDebit : col::kCredit, col::kKamoLen + 1);
    AppendColumns(out, j, col::kTekiyou, col::kTekiyouLen + 1);
    // The amount on the account's side, 0 on the other.
    if (entry.credited) out += kNoAmount;
    AppendColumns(out, j, col::kAmount, col::kAmountLen);
    out += u' ';
    if (!entry.credited) out += kNoAmount;
    AppendRightAligned(out, PlainNumberText(entry.balance));
    out += QStringLiteral("  ");
    AppendRightAligned(out, QString::number(entry.row + 1));
    out += LineZeiTag(j);
    return out;
}

bool PostsToSlot(QStringView line, int slot) {
    return LineKashikataNo(line) == slot || LineKarikataNo(line) == slot;
}

void InsertJournalRow(AccountLedger& ledger, qsizetype row, QStringView line) {
    const qsizetype at = ledger.entryAtOrAfter(row);
    for (size_t i = size_t(at); i < ledger.entries.size(); ++i) ++ledger.entries[i].row;
    if (!PostsToSlot(line, ledger.slot)) return;
    const Posted p = PostingOf(line, ledger.slot);
    const FixedAmount before = at == 0 ? ledger.opening : ledger.entries[size_t(at - 1)].balance;
    const FixedAmount after = Moved(before, p, DebitNormal(ledger.slot));
    const FixedAmount change = after - before;
    for (size_t i = size_t(at); i < ledger.entries.size(); ++i)
        ledger.entries[i].balance = ledger.entries[i].balance + change;
    ledger.entries.insert(ledger.entries.begin() + at, {row, after, p.credited});
    AddToTotals(ledger, p.credited, p.amount);
}

void RemoveJournalRow(AccountLedger& ledger, qsizetype row) {
    const qsizetype gone = ledger.entryOfRow(row);
    if (gone >= 0) {
        const LedgerEntry entry = ledger.entries[size_t(gone)];
        const FixedAmount before =
            gone == 0 ? ledger.opening : ledger.entries[size_t(gone - 1)].balance;
        const FixedAmount change = entry.balance - before;
        ledger.entries.erase(ledger.entries.begin() + gone);
        for (size_t i = size_t(gone); i < ledger.entries.size(); ++i)
            ledger.entries[i].balance = ledger.entries[i].balance - change;
        // The amount, whichever way it moved the balance.
        const bool up = !entry.credited == DebitNormal(ledger.slot);
        const FixedAmount amount = up ? change : FixedAmount() - change;
        AddToTotals(ledger, entry.credited, FixedAmount() - amount);
    }
    for (size_t i = size_t(ledger.entryAtOrAfter(row)); i < ledger.entries.size(); ++i)
        --ledger.entries[i].row;
}

QString LedgerStatusText(const AccountLedger& ledger) {
    if (ledger.totalsOutOfRange) return {};
    return StatusLine(ledger.debits, ledger.credits, PlainNumberText(ledger.closingBalance()));
}

bool WideLedgerFigure(FixedAmount balance) {
    // Ten characters hold a whole number from -999999999 to 9999999999.
    const std::int64_t units = balance.units();
    return units % FixedAmount::kScale != 0 || units < -999'999'999 * FixedAmount::kScale ||
           units > 9'999'999'999 * FixedAmount::kScale;
}

Result<QStringList> BuildLedger(const AccountBook& book, int slot) {
    const Result<AccountLedger> ledger = IndexLedger(book, slot);
    if (!ledger) return ledger.failure();
    QStringList lines;
    lines.reserve(ledger->lineCount());
    for (qsizetype i = 0; i < ledger->lineCount(); ++i)
        lines.append(LedgerLineAt(book.journal, *ledger, i));
    return lines;
}

QStringView LedgerLineBalance(QStringView ledgerLine) {
    QStringView rest = Tail(ledgerLine);
    return NextWord(rest);
}

qsizetype LedgerLineBalanceStart(QStringView ledgerLine) {
    return std::min<qsizetype>(kBalanceStart, ledgerLine.size());
}

QString LedgerDisplayLine(QStringView ledgerLine) {
    if (LedgerLineJournalIndex(ledgerLine) < 0) return ledgerLine.toString();
    // The date and its blank, the other account, a blank, the description;
    // the figures from its blank on are half-width already.
    constexpr int kKamoStart = 11, kTekiyouStart = 24, kFiguresStart = 39;
    constexpr int kKamoCells = 2 + 2 * (col::kKamoLen - 2);
    QString shown;
    shown.reserve(ledgerLine.size() + 16);
    AppendInCells(shown, LineColumns(ledgerLine, 0, kKamoStart), kKamoStart);
    AppendInCells(shown, LineColumns(ledgerLine, kKamoStart, col::kKamoLen), kKamoCells);
    AppendInCells(shown, LineColumns(ledgerLine, kKamoStart + col::kKamoLen, 1), 1);
    AppendInCells(shown, LineColumns(ledgerLine, kTekiyouStart, col::kTekiyouLen),
                  2 * col::kTekiyouLen);
    const qsizetype tagStart = LedgerLineTagStart(ledgerLine);
    shown += ledgerLine.sliced(std::min<qsizetype>(kFiguresStart, tagStart),
                               std::max<qsizetype>(0, tagStart - kFiguresStart));
    if (tagStart < ledgerLine.size()) {
        shown += u' ';
        shown += ledgerLine.sliced(tagStart);
    }
    return shown;
}

qsizetype LedgerLineTagStart(QStringView ledgerLine) {
    QStringView rest = Tail(ledgerLine);
    NextWord(rest);  // the balance
    qsizetype i = 0;
    while (i < rest.size() && rest[i] == u' ') ++i;
    // The position's digits, then the tag without a blank.
    while (i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9') ++i;
    return ledgerLine.size() - rest.size() + i;
}

FixedAmount LedgerLineDebit(QStringView ledgerLine) {
    return FixedAmount::parse(LineColumns(ledgerLine, kDebitStart, kFigureWidth));
}

FixedAmount LedgerLineCredit(QStringView ledgerLine) {
    return FixedAmount::parse(LineColumns(ledgerLine, kCreditStart, kFigureWidth));
}

Result<QString> JournalStatusText(const Journal& journal) {
    return WithinAmountRange([&] {
        FixedAmount sum;
        for (const QString& line : journal) sum += LineKingaku(line);
        return JournalStatusText(journal.size(), sum);
    });
}

QString JournalStatusText(qsizetype postings, FixedAmount amounts) {
    return QStringLiteral("仕訳 %1 件　金額合計 %2")
        .arg(QString::number(postings), PlainNumberText(amounts));
}

Result<QString> LedgerStatusText(const QStringList& ledgerLines) {
    return WithinAmountRange([&] {
        FixedAmount debits, credits;
        for (qsizetype i = 1; i < ledgerLines.size(); ++i) {
            debits += LedgerLineDebit(ledgerLines[i]);
            credits += LedgerLineCredit(ledgerLines[i]);
        }
        const QStringView balance =
            ledgerLines.isEmpty() ? QStringView(u"0") : LedgerLineBalance(ledgerLines.last());
        return StatusLine(debits, credits, balance.toString());
    });
}

qsizetype LedgerLineJournalIndex(QStringView ledgerLine) {
    QStringView rest = Tail(ledgerLine);
    NextWord(rest);
    // The tag follows the position without a blank; the number stops at it.
    const QStringView position = NextWord(rest);
    if (position.isEmpty()) return -1;
    const double index = std::nearbyint(LeadingNumber(position) - 1);
    if (!(index >= 0 && index < 1e15)) return -1;
    return static_cast<qsizetype>(index);
}

int LedgerWidthCells(const QStringList& ledgerLines) {
    qsizetype widest = 0;
    for (const QString& line : ledgerLines)
        widest = std::max(widest, CellWidth(LedgerDisplayLine(line)));
    return int(std::min<qsizetype>(widest, std::numeric_limits<int>::max()));
}

}  // namespace tallimo
