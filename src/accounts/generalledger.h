// The general ledger of one account, with its running balance.
#pragma once

#include "model/book.h"
#include "model/result.h"

#include <QStringList>
#include <vector>

namespace tallimo {

// One posting of an account's ledger: its row in the journal, the side the
// account takes in it and the running balance after it. A ledger kept so
// costs a few bytes a posting; its lines are composed from the journal when
// they are shown or written.
struct LedgerEntry {
    qsizetype row = 0;
    FixedAmount balance;
    bool credited = false;  // a posting with the account on both sides counts as a credit
};

// An account's ledger as plain state: the opening balance, the entries in
// journal order, and the debit and credit totals the status line shows. An
// edit of the journal changes it in place (InsertJournalRow,
// RemoveJournalRow): only the entries after the edited row move, so a
// ledger shown follows an edit without reading the whole journal again.
struct AccountLedger {
    int slot = 0;
    FixedAmount opening;
    std::vector<LedgerEntry> entries;
    // The totals; when one left the range, the ledger stands but its status
    // line is empty, as a ledger whose totals cannot be added up shows it.
    FixedAmount debits, credits;
    bool totalsOutOfRange = false;

    // Lines as BuildLedger gives them: the opening line, then one per entry.
    qsizetype lineCount() const { return qsizetype(entries.size()) + 1; }
    // The balance after the last posting, or the opening balance.
    FixedAmount closingBalance() const {
        return entries.empty() ? opening : entries.back().balance;
    }
    // The first entry whose journal row is `row` or later.
    qsizetype entryAtOrAfter(qsizetype row) const;
    // The entry of the posting on this journal row, or -1.
    qsizetype entryOfRow(qsizetype row) const;
};

// The ledger of one slot in one pass over the journal (a slot outside 0-86 is
// taken as slot 0). Fails when a balance or a total leaves the range.
Result<AccountLedger> IndexLedger(const AccountBook& book, int slot);
// The ledgers of every slot from one pass over the journal; each fails on its
// own when its balance or a total leaves the range.
std::vector<Result<AccountLedger>> IndexAllLedgers(const AccountBook& book);

// Line `line` of the ledger (0: the opening line) composed from the journal,
// exactly as BuildLedger writes it.
QString LedgerLineAt(const Journal& journal, const AccountLedger& ledger, qsizetype line);
// The line of an entry from its journal line, already read.
QString LedgerLineOf(QStringView journalLine, const LedgerEntry& entry);

// The ledger follows one change of the journal: the line now at `row` was
// inserted there, or the line at `row` went (a replacement is both, the
// removal first). Entries after the row move by one and, when the posting
// is the account's, their balances take its amount. Throw AmountOverflow,
// after which the ledger is to be built anew.
void InsertJournalRow(AccountLedger& ledger, qsizetype row, QStringView line);
void RemoveJournalRow(AccountLedger& ledger, qsizetype row);
// Whether a journal line is a posting of the slot's ledger.
bool PostsToSlot(QStringView line, int slot);

// The status line of the ledger (LedgerStatusText) from its totals; empty
// when they are out of range.
QString LedgerStatusText(const AccountLedger& ledger);
// Whether a balance's text is wider than its ten columns, which widens its
// line (LedgerWidthCells).
bool WideLedgerFigure(FixedAmount balance);

// The opening line followed by one LedgerLine per posting of the slot, in
// journal order, over the whole journal. A balance or position wider than its
// ten columns is kept whole and moves what follows it to the right. A slot outside 0-86 is taken as
// slot 0. Fails when the running balance leaves the range of FixedAmount.
Result<QStringList> BuildLedger(const AccountBook& book, int slot);

// The running balance of a ledger line, whole however wide it is.
QStringView LedgerLineBalance(QStringView ledgerLine);

// Where the running balance's column begins in a ledger line, and where its
// tag begins (after the balance and the journal position); the line's length
// when it has none.
qsizetype LedgerLineBalanceStart(QStringView ledgerLine);
qsizetype LedgerLineTagStart(QStringView ledgerLine);

// The ledger line as the ledger list and its printout show it: the other
// account and the description take the cells of the program's own
// (full-width) text, whatever width the book's text has, and the tag stands
// one blank after the journal position. The opening line is shown as it is.
QString LedgerDisplayLine(QStringView ledgerLine);

// A ledger line's debit and credit amounts (0 on the other side).
FixedAmount LedgerLineDebit(QStringView ledgerLine);
FixedAmount LedgerLineCredit(QStringView ledgerLine);

// What the journal and ledger screens say under their lists: the number of
// postings and the total of their amounts; an account's debit and credit
// totals and its balance after its last posting. Fail when a sum leaves the
// range of FixedAmount.
Result<QString> JournalStatusText(const Journal& journal);
QString JournalStatusText(qsizetype postings, FixedAmount amounts);
Result<QString> LedgerStatusText(const QStringList& ledgerLines);

// The journal position (0-based) a ledger line points at, or -1 for the opening
// line or a line without one.
qsizetype LedgerLineJournalIndex(QStringView ledgerLine);

// The width of the widest line as shown (LedgerDisplayLine) in cells of the
// fixed-pitch list font, where a full-width character takes two.
int LedgerWidthCells(const QStringList& ledgerLines);

}  // namespace tallimo
