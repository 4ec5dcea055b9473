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

// For an account field that lost the focus: the item to select, or nullopt
// when the text names no single listed account and the field must be refused.
// A text that begins with a number (in either width) selects by number; a
// number outside 0..85, an empty text or the number of a slot the chart does
// not use means account 0. Any other text is taken as a name: see
// AccountCandidates; one candidate is chosen, and among several the one whose
// name is exactly the text (with or without its tax mark).
std::optional<int> NormalizeAccountField(QStringView text, const QStringList& items,
                                         const ChartOfAccounts& chart);

// The items whose account name begins with the text in any of the forms the
// journal search tries (as typed, full width, half width, hiragana as
// katakana and back), in list order; slots the chart does not use never
// match. Empty for a text that begins with a number, or holds nothing.
QList<int> AccountCandidates(QStringView text, const QStringList& items,
                             const ChartOfAccounts& chart);

}  // namespace tallimo
