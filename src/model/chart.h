// The fixed chart of 87 account slots and 13 group rows, the business types and
// the account lists built from them.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>

namespace tallimo {

enum class BusinessType { Corporate = 0, Individual = 1, NonProfit = 2 };

inline constexpr int kSlotCount = 87;
inline constexpr int kGroupCount = 13;
inline constexpr int kRetainedEarningsSlot = 85;
inline constexpr int kBadDebtSlot = 79;
inline constexpr int kUnusedSlot = 86;

// Whether the balance of a slot grows with debits. Fixed for every chart.
bool DebitNormal(int slot);

struct Account {
    QString KamoName;  // empty for a free slot; may end in a tax mark
    QString ZenKuri;   // opening balance as held in the file; empty reads as 0
    bool Visible = true;
    friend bool operator==(const Account&, const Account&) = default;
};

struct GroupRow {
    QString Goukei;  // caption
    bool Visible = true;
    friend bool operator==(const GroupRow&, const GroupRow&) = default;
};

struct ChartOfAccounts {
    std::array<Account, kSlotCount> accounts;
    std::array<GroupRow, kGroupCount> groups;
    QString secondHeading;  // heading of the P/L or activity statement

    // The corporate chart shown before any chart file is read.
    static ChartOfAccounts initial();
    friend bool operator==(const ChartOfAccounts&, const ChartOfAccounts&) = default;
};

inline const QString kBalanceSheetHeading = QStringLiteral("【　貸　借　対　照　表　】");
QString SecondStatementHeading(BusinessType type);

// "00" .. "86".
QString KamoNo(int slot);
// KamoNo + the name in full width, padded with U+3000 and cut to 10 characters.
QString KamoText(int slot, QStringView name);

// A name or caption of exactly this hides its row.
inline const QString kHiddenMark = QStringLiteral("＊");

// The slots an account list of the type shows, in item order (item -> slot).
const QList<int>& AccountListSlots(BusinessType type);
// The item that shows the slot, or -1 when the type does not list it.
int SlotToItem(BusinessType type, int slot);

// "kamo000.dat" .. "kamo002.dat".
QString ChartFileName(BusinessType type);

}  // namespace tallimo
