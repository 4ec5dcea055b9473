// Deterministic, realistic books for the benchmarks: a corporate fiscal year
// of N postings over about fifty accounts, with tax tags, kanji and kana
// descriptions and opening balances that balance.
#pragma once

#include "model/book.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>

namespace tallimo::bench {

// The same seed and count always give the same book.
AccountBook GenerateBook(qsizetype postings, std::uint64_t seed = 20240401);

// The size of the book a benchmark works on: TALLIMO_BENCH_POSTINGS when it
// is set (the smoke run of the tests sets a small one), else `fallback`.
qsizetype PostingsToUse(qsizetype fallback);

// The account name a slot gets in the ledger-cli journal: a letter for its
// section, the two-digit slot and the account name without blanks and tax
// marks, e.g. "A00:現金". The slot can be read back from characters 1-2.
QString LedgerCliAccount(const AccountBook& book, int slot);

// Writes the book as a ledger-cli journal (UTF-8): one opening transaction on
// the first day holding the opening balances (debit positive), then one
// transaction per posting with its tax tag as a comment. Both ledger and
// hledger read it.
bool WriteLedgerCliJournal(const AccountBook& book, QIODevice& out);

}  // namespace tallimo::bench
