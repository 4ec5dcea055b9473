/*
 * Carries a closed year forward. Carried turns the closed trial balance into next year's opening
 * balances according to the business type. CarriedOpeningBalances reports that as a Result,
 * ReplaceOpeningBalances writes it into an existing book, and NewNextYearBook writes it into an
 * emptied copy of the closed book. CarriedInto checks an existing next year against the carry at
 * many cut-offs, reusing Carried through TrialBalanceFromSums. The rest builds the companion's
 * hand-off: a snapshot of balances, its fixed-order lines and their code page 932 bytes.
 */
#include "accounts/yearend.h"

#include "model/amount.h"
#include "model/cp932.h"
#include "model/journal.h"
#include "model/text.h"

#include <algorithm>
#include <vector>

namespace tallimo {

namespace {

// Slots 0 to 39 are carried as they stand; every later slot starts the next year empty.
constexpr int kLastBalanceSheetSlot = 39;
constexpr int kResultRow = 11;
// A sole proprietor's drawings (19) and contributions (38) are closed into
// the capital account (39) at the year-end.
constexpr int kDrawingsSlot = 19, kContributionsSlot = 38, kCapitalSlot = 39;

}  // namespace

ClosingSnapshot TakeClosingSnapshot(const TrialBalance& tb) {
    return ClosingSnapshot{tb.Zan, tb.ZanG};
}

// Throws AmountOverflow.
static std::array<QString, kSlotCount> Carried(BusinessType type, const TrialBalance& tb) {
    // Slots past 39 keep the default empty text, so profit-and-loss accounts open the year with
    // nothing.
    std::array<QString, kSlotCount> opening;
    for (int n = 0; n <= kLastBalanceSheetSlot; ++n) opening[n] = tb.Zan[n];
    auto B = [&](int n) { return FixedAmount::parse(tb.Zan[n]); };
    constexpr int r = kRetainedEarningsSlot;
    switch (type) {
        case BusinessType::Corporate:
            // The trial balance already shows retained earnings including
            // the year's result in this slot.
            opening[r] = PlainNumberText(B(r));
            break;
        case BusinessType::Individual: {
            const FixedAmount result = FixedAmount::parse(tb.ZanG[kResultRow]);
            // Capital absorbs the result, contributions and drawings, and those slots open empty:
            // capital 1000, result 300, contributions 50 and drawings 200 give 1000 + 300 + 50 −
            // 200 = 1150.
            opening[r].clear();
            opening[kDrawingsSlot].clear();
            opening[kContributionsSlot].clear();
            opening[kCapitalSlot] = PlainNumberText(
                ((B(kCapitalSlot) + result) + B(kContributionsSlot)) - B(kDrawingsSlot));
            break;
        }
        case BusinessType::NonProfit:
            opening[r] = PlainNumberText(B(r) + FixedAmount::parse(tb.ZanG[kResultRow]));
            break;
    }
    return opening;
}

Result<std::array<QString, kSlotCount>> CarriedOpeningBalances(BusinessType type,
                                                               const TrialBalance& tb) {
    // Carried throws AmountOverflow; WithinAmountRange reports that as a failed Result instead.
    return WithinAmountRange([&] { return Carried(type, tb); });
}

Result<void> ReplaceOpeningBalances(AccountBook& next, BusinessType closedType,
                                    const TrialBalance& tb) {
    // Every slot is computed before any is written, so a failure leaves `next` unchanged; on
    // success all slots are overwritten, which empties the profit-and-loss ones.
    const Result<std::array<QString, kSlotCount>> opening = CarriedOpeningBalances(closedType, tb);
    if (!opening) return opening.failure();
    for (int n = 0; n < kSlotCount; ++n) next.chart.accounts[n].ZenKuri = (*opening)[n];
    return {};
}

Result<AccountBook> NewNextYearBook(const AccountBook& closed, const TrialBalance& tb) {
    // The copy keeps everything of the closed book; only the postings and the next-year file name
    // are dropped before the balances are replaced.
    AccountBook next = closed;
    next.journal.clear();
    next.nextYearFile.clear();
    if (const Result<void> carried = ReplaceOpeningBalances(next, closed.type, tb); !carried)
        return carried.failure();
    return next;
}

namespace {

// A posting as the cut-offs count it.
struct CountedPosting {
    // The day key is negative when the line's day cannot be read; such a posting counts only in
    // the every-posting sums.
    int dayKey;
    int debit, credit;
    FixedAmount amount;
};

// Throws AmountOverflow.
bool SameOpening(const AccountBook& closed, const PostingSums& sums, const AccountBook& next) {
    const std::array<QString, kSlotCount> carried =
        Carried(closed.type, TrialBalanceFromSums(closed, sums));
    for (int n = 0; n < kSlotCount; ++n)
        if (FixedAmount::parse(carried[size_t(n)]) !=
            FixedAmount::parse(next.chart.accounts[size_t(n)].ZenKuri))
            return false;
    return true;
}

// Throws AmountOverflow.
bool CarriedAtSomeCutOff(const AccountBook& closed, const AccountBook& next) {
    // Few of the days of a book beyond a year's; a cut-off further back than
    // this is not looked for, so that a hostile file costs no more.
    constexpr qsizetype kDaysLooked = 4000;
    std::vector<CountedPosting> dated;
    PostingSums all;
    // Undated lines go into `all` but not into `dated`, so when any exist the last day's running
    // sums differ from `all`.
    for (const QString& line : closed.journal) {
        const QStringView view(line);
        const CountedPosting posting{LineDayKey(view), LineKarikataNo(view), LineKashikataNo(view),
                                     LineKingaku(view)};
        all.add(posting.debit, posting.credit, posting.amount);
        if (posting.dayKey >= 0) dated.push_back(posting);
    }
    // The usual cut-off first: every posting (the last day, or no valid date).
    if (SameOpening(closed, all, next)) return true;
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.dayKey < b.dayKey; });
    qsizetype days = 0;
    for (size_t i = 0; i < dated.size(); ++i)
        if (i == 0 || dated[i].dayKey != dated[i - 1].dayKey) ++days;
    PostingSums running;
    qsizetype day = 0;
    // The cut-off before every posting is tried only when it is itself within reach: with 4000
    // days it is, with 4005 it is not.
    if (days <= kDaysLooked && SameOpening(closed, running, next)) return true;
    for (size_t i = 0; i < dated.size(); ++i) {
        running.add(dated[i].debit, dated[i].credit, dated[i].amount);
        const bool dayEnds = i + 1 == dated.size() || dated[i + 1].dayKey != dated[i].dayKey;
        if (!dayEnds) continue;
        ++day;
        // Only the last kDaysLooked day ends are tried; with 4005 days, those are day ends 6 to
        // 4005.
        if (days - day < kDaysLooked && SameOpening(closed, running, next)) return true;
    }
    return false;
}

}  // namespace

bool CarriedInto(const AccountBook& closed, const AccountBook& next) {
    try {
        return CarriedAtSomeCutOff(closed, next);
    } catch (const AmountOverflow&) {
        return false;
    }
}

bool ClosedNameEndsInModernYear(const QString& closedName) {
    // Blanks in front, so that a name shorter than four characters reads as 0.
    const QString padded = QString(4, kIdeographicSpace) + closedName;
    return LeadingNumber(QStringView(padded).right(4)) >= 2000;
}

QStringList ClosingHandOffLines(int majorVersion, const QString& closedName,
                                const ClosingSnapshot& snapshot, const ChartOfAccounts& chart) {
    QStringList lines;
    lines.reserve(kClosingHandOffLineCount);
    lines << QString::number(majorVersion) << closedName;
    // Each slot and group row takes exactly two lines, hidden or not, so every figure keeps its
    // line; 2 + 2 × kSlotCount + 2 × kGroupCount + 2 = 204 needs 100 rows in all.
    for (int n = 0; n < kSlotCount; ++n) {
        const Account& a = chart.accounts[n];
        if (a.Visible)
            lines << a.KamoName << snapshot.Zan[n];
        else
            lines << kHiddenMark << QString();
    }
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupRow& row = chart.groups[g];
        if (row.Visible)
            lines << row.Goukei << snapshot.ZanG[g];
        else
            lines << kHiddenMark << QString();
    }
    lines << kBalanceSheetHeading << chart.secondHeading;
    return lines;
}

std::optional<QByteArray> EncodeClosingHandOff(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        // One line the code page cannot hold fails the whole file; no partial bytes are returned.
        const std::optional<QByteArray> encoded = cp932::encode(line);
        if (!encoded) return std::nullopt;
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace tallimo
