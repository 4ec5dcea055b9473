#include "app/widgets/accountselector.h"

#include "entry/accountfield.h"

#include <QSignalBlocker>
#include <algorithm>

namespace tallimo {

AccountSelector::AccountSelector(QWidget* parent) : NamedComboBox(parent) {
    setAccessibleName(QStringLiteral("勘定科目"));
    setMaxVisibleItems(30);
}

void AccountSelector::fill(const AccountBook& book) {
    const QSignalBlocker block(this);
    clear();
    addItems(AccountItems(book.type, book.chart));
    setCurrentIndex(0);
}

int AccountSelector::slot() const {
    return std::max(0, AccountNumberOf(currentText()));
}

}  // namespace tallimo
