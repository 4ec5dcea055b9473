// Renaming an account and changing its opening balance from the trial-balance
// sheet. The core asks through callbacks and tells the caller what else has
// to happen (refill the account lists, mark the book modified, recompute).
#pragma once

#include "model/book.h"
#include "model/message.h"

#include <QString>
#include <functional>
#include <optional>

namespace tallimo {

// The title of each input box.
inline const QString kRenameTitle = QStringLiteral("勘定科目名称変更");
inline const QString kOpeningBalanceTitle = QStringLiteral("前期繰越額変更");

inline constexpr int kMaxAccountNameLength = 9;
// Characters of an opening balance once commas and blanks are taken out; a
// longer answer is refused, never cut.
inline constexpr int kMaxOpeningBalanceInput = 10;

// The boxes the operations show. input returns an empty text on cancel.
struct MaintenanceDialogs {
    std::function<MessageAnswer(const Message&)> ask;
    std::function<QString(const QString& prompt, const QString& title, const QString& defaultText)>
        input;
};

// What the caller does after an operation, in this order: refresh the sheet,
// refill the account lists, mark the book modified, recompute the figures.
struct MaintenanceOutcome {
    bool sheetChanged = false;  // a name or an opening balance was written
    bool refillLists = false;
    bool setModified = false;
    bool recompute = false;
    friend bool operator==(const MaintenanceOutcome&, const MaintenanceOutcome&) = default;
};

// Whether the slot's name is fixed in books of the type (79 and 85; for
// sole proprietors also 19, 38 and 39).
bool IsFixedName(BusinessType type, int slot);

// Line breaks and other control characters in the answer become spaces.
MaintenanceOutcome RenameAccount(AccountBook& book, int slot, const MaintenanceDialogs& dialogs);
MaintenanceOutcome ChangeOpeningBalance(AccountBook& book, int slot,
                                        const MaintenanceDialogs& dialogs);

}  // namespace tallimo
