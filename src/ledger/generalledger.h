// The general ledger of one account, with its running balance.
#pragma once

#include "model/book.h"
#include "model/result.h"

#include <QStringList>

namespace tallimo {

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
