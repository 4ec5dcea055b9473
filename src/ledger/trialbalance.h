// The trial balance: per-slot debit and credit totals and balances, and the
// section totals and profit lines of the group rows, up to a cut-off date.
#pragma once

#include "model/book.h"
#include "model/result.h"

#include <QString>
#include <QStringView>
#include <array>

namespace tallimo {

// Every cell is a text: empty, or a number in PlainNumberText form. Empty and
// "0" are different results.
struct TrialBalance {
    std::array<QString, kSlotCount> Karikata, Kashikata, Zan;
    std::array<QString, kGroupCount> ZenKuriG, KarikataG, KashikataG, ZanG;
};

// Counts the postings on or before cutOffDate (all of them when it is empty, or
// when it is not a valid date; with a valid cut-off, a line whose day cannot be
// read is not counted). Every figure is computed exactly in FixedAmount;
// fails when an opening balance or a sum leaves its range.
Result<TrialBalance> RecomputeTrialBalance(const AccountBook& book, QStringView cutOffDate);

// The default cut-off: the day of the last posting, empty for an empty journal.
QString LastPostingDay(const Journal& journal);

}  // namespace tallimo
