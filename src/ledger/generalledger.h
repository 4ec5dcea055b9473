// The general ledger of one account, with its running balance.
#pragma once

#include "model/book.h"

#include <QStringList>

namespace tallimo {

// The opening line followed by one LedgerLine per posting of the slot, in
// journal order, over the whole journal. A slot outside 0-86 is taken as slot
// 0. Throws AmountOverflow when the running balance leaves the
// range of FixedAmount.
QStringList BuildLedger(const AccountBook& book, int slot);

// The journal position (0-based) a ledger line points at, or -1 for the opening
// line or a line without one.
qsizetype LedgerLineJournalIndex(QStringView ledgerLine);

}  // namespace tallimo
