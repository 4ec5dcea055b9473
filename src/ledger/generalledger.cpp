#include "generalledger.h"

#include "model/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    if (part.size() < len) out += QString(len - part.size(), u' ');
}

// Right-aligned in ten columns; a wider figure is kept whole.
void AppendRightAligned(QString& out, const QString& figure) {
    if (figure.size() < kFigureWidth) out += QString(kFigureWidth - figure.size(), u' ');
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

}  // namespace

// Throws AmountOverflow.
static QStringList Built(const AccountBook& book, int slot) {
    // The slot comes from the number at the start of the chosen list item.
    if (slot < 0 || slot >= kSlotCount) slot = 0;
    const bool debitNormal = DebitNormal(slot);

    FixedAmount balance = FixedAmount::parse(book.chart.accounts[slot].ZenKuri);
    QStringList ledger;
    ledger.append(OpeningLine(balance));

    const Journal& journal = book.journal;
    QString text;  // each line decoded into the same string
    for (qsizetype i = 0; i < journal.size(); ++i) {
        journal.lineInto(i, text);
        const QStringView j(text);
        // A posting with the slot on both sides is listed once, as a credit.
        const bool credited = LineKashikataNo(j) == slot;
        const bool debited = !credited && LineKarikataNo(j) == slot;
        if (!credited && !debited) continue;

        QString line;
        line.reserve(90);
        AppendColumns(line, j, col::kDay, 11);
        AppendColumns(line, j, credited ? col::kDebit : col::kCredit, col::kKamoLen + 1);
        AppendColumns(line, j, col::kTekiyou, col::kTekiyouLen + 1);

        QString amountField;
        AppendColumns(amountField, j, col::kAmount, col::kAmountLen);
        amountField += u' ';
        line += debited ? amountField : kNoAmount;
        line += credited ? amountField : kNoAmount;

        // The other side's field reads 0, so only this side's amount moves
        // the balance: up on the account's normal side, down on the other.
        const FixedAmount amount = FixedAmount::parse(amountField);
        balance = debited == debitNormal ? balance + amount : balance - amount;

        AppendRightAligned(line, PlainNumberText(balance));
        line += QStringLiteral("  ");
        AppendRightAligned(line, QString::number(i + 1));
        line += LineZeiTag(j);
        ledger.append(line);
    }
    return ledger;
}

Result<QStringList> BuildLedger(const AccountBook& book, int slot) {
    return WithinAmountRange([&] { return Built(book, slot); });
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
        return QStringLiteral("借方合計 %1　貸方合計 %2　残高 %3")
            .arg(PlainNumberText(debits), PlainNumberText(credits), balance.toString());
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
