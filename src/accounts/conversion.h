// Changing a book between the corporate and the sole-proprietor chart, for a
// business that changes its legal form. The postings are not rewritten.
#pragma once

#include "model/book.h"
#include "model/result.h"

#include <QString>
#include <optional>

namespace tallimo {

// The type a book converts to: corporate and sole proprietor into each other.
// Non-profit books have none.
std::optional<BusinessType> ConversionTarget(BusinessType type);

// Whether the book can be converted; the failure says why not, as the user
// is told (lines joined by CR LF). A corporate book may not carry an opening
// balance in retained earnings, nor any posting on slots 82 to 85, which the
// sole proprietor's chart does not offer.
Result<void> CheckConversion(const AccountBook& book);

// Gives the book the new type and the new type's chart (names, visibility,
// captions, headings) with empty opening balances. Journal, patterns, tax
// switch and next-year file stay as they are.
void ApplyConversion(AccountBook& book, BusinessType target, const ChartOfAccounts& targetChart);

// The questions and the closing warning, as the user sees them.
QString ConversionQuestion(BusinessType current);
QString ConversionDoneWarning();

}  // namespace tallimo
