// Closing a year: the next year's opening balances from the closed year's
// trial balance, the next year's book in its two forms (a new file, or an
// existing one whose opening balances are replaced), and the text handed to
// the closing-statements companion.
#pragma once

#include "accounts/trialbalance.h"
#include "model/book.h"
#include "model/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tallimo {

// The balances of the closed year as they stood before anything was carried.
struct ClosingSnapshot {
    std::array<QString, kSlotCount> Zan;
    std::array<QString, kGroupCount> ZanG;
};
ClosingSnapshot TakeClosingSnapshot(const TrialBalance& tb);

// The opening balance of every slot in the next year: the balance-sheet
// balances (slots 0 to 39), the year's result closed into the equity or
// net-assets account of the type, nothing for the profit-and-loss slots.
// Computed exactly; fails only when the sole proprietor's capital leaves the
// amount range.
Result<std::array<QString, kSlotCount>> CarriedOpeningBalances(BusinessType type,
                                                               const TrialBalance& tb);

// A new next-year book: the closed book's names, patterns, tax switch and
// business type, the carried opening balances, no postings and no next-year
// file of its own. Fails as CarriedOpeningBalances does.
Result<AccountBook> NewNextYearBook(const AccountBook& closed, const TrialBalance& tb);

// An existing next-year book with only its opening balances replaced by the
// carry-forward; its postings, names, patterns, tax switch and next-year file
// stay. On failure (as CarriedOpeningBalances) the book is left as it was.
Result<void> ReplaceOpeningBalances(AccountBook& next, BusinessType closedType,
                                    const TrialBalance& tb);

// Whether next's opening balances are what carrying `closed` forward gives at
// some cut-off: before every posting, at the end of one of its posting days
// (the last few thousand), or with every posting counted. Tells a next year
// written from this closed year from one that was not.
bool CarriedInto(const AccountBook& closed, const AccountBook& next);

// The companion is offered the closing figures only for a closed year whose
// name ends in a year of 2000 or later ("無題" never does).
bool ClosedNameEndsInModernYear(const QString& closedName);

// The 204 lines of the hand-off file: the program's major version, the closed
// year's name, name and balance of each slot and caption and balance of each
// group row (a hidden row as "＊" and an empty line), then the two headings.
// Names, visibility and headings come from `chart`, balances from the
// snapshot.
QStringList ClosingHandOffLines(int majorVersion, const QString& closedName,
                                const ClosingSnapshot& snapshot, const ChartOfAccounts& chart);
inline constexpr int kClosingHandOffLineCount = 204;
inline const QString kClosingHandOffFileName = QStringLiteral("bralfen.ini");
// The lines in code page 932, each ended by CR LF; nullopt when a name holds a
// character the code page cannot.
std::optional<QByteArray> EncodeClosingHandOff(const QStringList& lines);

}  // namespace tallimo
