#include "accountfield.h"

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

std::optional<int> NormalizeAccountField(QStringView text, const QStringList& items,
                                         const ChartOfAccounts& chart) {
    int n = AccountNumberOf(text);
    if (n < 0 || n > 85) n = 0;
    if (!chart.accounts[n].Visible) n = 0;
    return SelectAccountByNumber(items, n);
}

}  // namespace tallimo
