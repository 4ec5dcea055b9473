#include "accountfield.h"

#include "entry/journallist.h"
#include "entry/taxcategory.h"
#include "model/text.h"

namespace tallimo {

QStringList AccountItems(BusinessType type, const ChartOfAccounts& chart) {
    QStringList items;
    const QList<int>& slots = AccountListSlots(type);
    items.reserve(slots.size());
    for (const int slot : slots) items.append(KamoText(slot, chart.accounts[slot].KamoName));
    return items;
}

int AccountNumberOf(QStringView text) {
    return static_cast<int>(LeadingNumber(text.first(qMin<qsizetype>(2, text.size()))));
}

std::optional<int> SelectAccountByNumber(const QStringList& items, int number) {
    std::optional<int> found;
    for (int i = 0; i < items.size(); ++i) {
        if (AccountNumberOf(items[i]) == number) found = i;
    }
    return found;
}

namespace {

// Digits typed with the input method on are full width; they are a number
// all the same.
bool StartsWithNumber(QStringView halfWidth) {
    if (halfWidth.isEmpty()) return false;
    const qsizetype digit = (halfWidth[0] == u'-' || halfWidth[0] == u'+') ? 1 : 0;
    return digit < halfWidth.size() && halfWidth[digit].isDigit() &&
           halfWidth[digit].unicode() < 0x80;
}

// The name an item shows after its number, without the padding.
QStringView ItemName(QStringView item) {
    return TrimTrailingBlanksView(item.mid(qMin<qsizetype>(2, item.size())));
}

bool IsExactName(QStringView name, const QStringList& forms) {
    // The mark may stand after blanks: "非課税売上　＃".
    const QStringView unmarked =
        !name.isEmpty() && IsTaxMark(name.last()) ? TrimTrailingBlanksView(name.chopped(1)) : name;
    for (const QString& form : forms)
        if (name == form || unmarked == form) return true;
    return false;
}

bool UsedSlot(int slot, const ChartOfAccounts& chart) {
    return slot >= 0 && slot < kSlotCount && chart.accounts[size_t(slot)].Visible;
}

}  // namespace

QList<int> AccountCandidates(QStringView text, const QStringList& items,
                             const ChartOfAccounts& chart) {
    const QStringView typed = TrimBlanksView(text);
    if (typed.isEmpty() || StartsWithNumber(ToHalfWidth(typed))) return {};
    const QStringList forms = SearchForms(typed);
    QList<int> found;
    for (int i = 0; i < items.size(); ++i) {
        if (!UsedSlot(AccountNumberOf(items[i]), chart)) continue;
        const QStringView name = ItemName(items[i]);
        if (name.isEmpty()) continue;
        for (const QString& form : forms) {
            if (name.startsWith(form)) {
                found.append(i);
                break;
            }
        }
    }
    return found;
}

std::optional<int> NormalizeAccountField(QStringView text, const QStringList& items,
                                         const ChartOfAccounts& chart) {
    const QStringView typed = TrimBlanksView(text);
    const QString halfWidth = ToHalfWidth(typed);
    if (typed.isEmpty() || StartsWithNumber(halfWidth)) {
        int n = AccountNumberOf(halfWidth);
        if (n < 0 || n > 85) n = 0;
        if (!chart.accounts[size_t(n)].Visible) n = 0;
        return SelectAccountByNumber(items, n);
    }
    const QList<int> candidates = AccountCandidates(typed, items, chart);
    if (candidates.size() == 1) return candidates.first();
    const QStringList forms = SearchForms(typed);
    std::optional<int> exact;
    for (const int i : candidates) {
        if (!IsExactName(ItemName(items[i]), forms)) continue;
        if (exact) return std::nullopt;  // two accounts of the same name
        exact = i;
    }
    return exact;
}

}  // namespace tallimo
