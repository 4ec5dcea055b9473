// The ledger screen's account selector: every account of the book as
// "number name", the ledger shown being the selected one's.
#pragma once

#include "app/widgets/accessiblenames.h"
#include "model/book.h"

namespace tallimo {

class AccountSelector : public NamedComboBox {
    Q_OBJECT
public:
    explicit AccountSelector(QWidget* parent = nullptr);

    // The book's accounts, the first selected; without a selection signal,
    // the caller shows the ledger once the lists are all filled.
    void fill(const AccountBook& book);
    // The slot of the selected account (0 when none is).
    int slot() const;
};

}  // namespace tallimo
