// The account fields of the entry bar: the items of their lists, putting a
// typed account right, and selecting an item by the account number it shows.
#pragma once

#include "model/chart.h"

#include <QStringList>
#include <QStringView>
#include <optional>

namespace tallimo {

// The items of the account lists (debit, credit, ledger) as they are filled
// for the book's type: one KamoText per listed slot, in slot order.
QStringList AccountItems(BusinessType type, const ChartOfAccounts& chart);

// The account number a field or item text shows: its first two characters
// read as a number, cut to a whole number.
int AccountNumberOf(QStringView text);

// The item whose number (never its position) is the given one; the last such
// item if several are. nullopt when no item carries the number: the field is
// then left as it was.
std::optional<int> SelectAccountByNumber(const QStringList& items, int number);

// For an account field that lost the focus: the item to select, or nullopt to
// keep the typed text. A number outside 0..85, or of a slot the chart does not
// use, means account 0.
std::optional<int> NormalizeAccountField(QStringView text, const QStringList& items,
                                         const ChartOfAccounts& chart);

}  // namespace tallimo
