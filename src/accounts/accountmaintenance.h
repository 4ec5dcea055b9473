// Renaming an account and changing its opening balance from the trial-balance
// sheet, as plans: the core says what to ask (or the refusal to show
// instead) and what the answer makes of the chart. The caller asks through
// its Prompter and makes the new chart one step of the session.
#pragma once

#include "model/book.h"
#include "model/message.h"

#include <QString>
#include <optional>

namespace tallimo {

// The title of each input box.
inline const QString kRenameTitle = QStringLiteral("勘定科目名称変更");
inline const QString kOpeningBalanceTitle = QStringLiteral("前期繰越額変更");

inline constexpr int kMaxAccountNameLength = 9;
// Characters of an opening balance once commas and blanks are taken out; a
// longer answer is refused, never cut.
inline constexpr int kMaxOpeningBalanceInput = 10;

// What an edit asks: the input box, or a refusal shown instead of it.
struct MaintenanceQuestion {
    std::optional<Message> refusal;  // shown instead of the box; nothing changes
    QString prompt, title, defaultText;
};

// What an answer leads to: the chart as it is to become, or nothing when the
// answer changes nothing; a refused answer changes nothing and has its
// refusal to show.
struct MaintenanceStep {
    std::optional<ChartOfAccounts> chart;
    std::optional<Message> refusal;
};

// Whether the slot's name is fixed in books of the type (79 and 85; for
// sole proprietors also 19, 38 and 39).
bool IsFixedName(BusinessType type, int slot);

// The question of each edit; nullopt for a slot outside the chart, where
// nothing is asked.
std::optional<MaintenanceQuestion> RenameQuestion(const AccountBook& book, int slot);
std::optional<MaintenanceQuestion> OpeningBalanceQuestion(const AccountBook& book, int slot);

// The answer applied to a copy of the book's chart; an empty answer (the box
// cancelled) changes nothing. Line breaks and other control characters in a
// name become spaces.
MaintenanceStep ApplyRename(const AccountBook& book, int slot, const QString& answer);
MaintenanceStep ApplyOpeningBalance(const AccountBook& book, int slot, const QString& answer);

}  // namespace tallimo
