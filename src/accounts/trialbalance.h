// The trial balance: per-slot debit and credit totals and balances, and the
// section totals and profit lines of the group rows, up to a cut-off date.
#pragma once

#include "model/amount.h"
#include "model/book.h"
#include "model/result.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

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

// The debit and credit sums of the counted postings per slot, and whether any
// posting reached each side (an untouched side shows an empty cell, not "0").
// The figures of the trial balance depend on the postings only through these,
// so a report over many cut-offs sums the journal once and builds each
// trial balance from its own sums.
struct PostingSums {
    std::array<FixedAmount, kSlotCount> debit{}, credit{};
    std::array<bool, kSlotCount> debitTouched{}, creditTouched{};

    // Counts one posting; a slot number outside the chart is ignored.
    void add(int debitSlot, int creditSlot, FixedAmount amount) {
        if (debitSlot >= 0 && debitSlot < kSlotCount) {
            debit[size_t(debitSlot)] += amount;
            debitTouched[size_t(debitSlot)] = true;
        }
        if (creditSlot >= 0 && creditSlot < kSlotCount) {
            credit[size_t(creditSlot)] += amount;
            creditTouched[size_t(creditSlot)] = true;
        }
    }
    // Adds another set of sums (throws AmountOverflow).
    PostingSums& operator+=(const PostingSums& other);
};

// The sums of the postings counted at one cut-off, kept through edits of the
// journal: a posting that goes takes its amount off its two accounts and one
// that comes adds it, when its day is counted at the cut-off (the rules of
// RecomputeTrialBalance). Each side keeps a count of its postings, so that a
// side whose last posting went is untouched again. The sheet shown then
// follows an edit from these sums alone instead of the whole journal.
class PostingTally {
public:
    // Sums the journal at the cut-off. Throws AmountOverflow.
    PostingTally(const Journal& journal, QStringView cutOffDate);

    // A journal line comes or goes. Throw AmountOverflow, after which the
    // tally is to be summed anew.
    void add(QStringView line) { change(line, true); }
    void remove(QStringView line) { change(line, false); }

    const PostingSums& sums() const { return sums_; }
    // The cut-off as given.
    const QString& cutOff() const { return cutOffText_; }

private:
    void change(QStringView line, bool adding);

    QString cutOffText_;
    std::optional<int> cutKey_;
    PostingSums sums_;
    std::array<qsizetype, kSlotCount> debitCount_{}, creditCount_{};
};

// The trial balance of the postings summed in `sums`. Throws AmountOverflow.
TrialBalance TrialBalanceFromSums(const AccountBook& book, const PostingSums& sums);

// What the balance sheet's opening balances lack to balance: the assets'
// (slots 0-19) less the liabilities' and net assets' (slots 20-39 and 85).
// Zero when they balance. Throws AmountOverflow.
FixedAmount OpeningBalanceGap(const AccountBook& book);
// The line shown under the trial-balance sheet while the opening balances do
// not balance: which of the two totals (named by the sheet's captions) is
// larger, and by how much. Empty when they balance, and when they cannot be
// added up (the sheet tells that overflow itself).
QString OpeningBalanceGapNotice(const AccountBook& book);

// The default cut-off: the day of the last posting, empty for an empty journal.
QString LastPostingDay(const Journal& journal);

// One row of the trial balance's records: an account slot or a group row.
struct TrialBalanceRecord {
    bool group = false;
    int index = 0;
};
// The rows in the order the trial balance is exported: the sheet's order,
// except that the year's result (group 11) comes before the amount brought
// forward (account 85). Slot 86 is never listed. Hidden rows are included;
// the caller leaves them out.
const std::vector<TrialBalanceRecord>& TrialBalanceRecordOrder();

}  // namespace tallimo
