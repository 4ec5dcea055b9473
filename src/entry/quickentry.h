// Quick-entry patterns: registering the entry bar under a name, applying a
// pattern to the entry bar, deleting one.
#pragma once

#include "entry/fields.h"
#include "model/book.h"
#include "model/message.h"

#include <QStringList>
#include <optional>

namespace tallimo {

// The name prompt, showing the fields as they stand.
InputRequest QuickEntryNameRequest(const EntryFields& fields);

// The pattern text of the fields: debit and credit numbers, the description
// padded to 15 full-width characters, the amount as a plain number and the
// tax index, joined by ",".
QString BuildQuickEntryPattern(const EntryFields& fields);

struct QuickEntryRegistration {
    std::optional<QuickEntry> entry;  // to append to the patterns
    std::optional<Message> message;   // a refusal to show
};

// Registers the fields under the answer of the name prompt. An empty answer
// (cancel) does nothing. Line breaks and other control characters become
// spaces in the name and the description and are dropped from the other
// fields. A name or pattern holding a character code page 932 cannot hold is
// refused with a message naming it. Otherwise the control characters and the
// commas of the description and the amount are put right in the fields (to
// be shown) and the pattern is returned; the caller appends it, shows the
// panel with the new name selected and marks the book Modified.
QuickEntryRegistration RegisterQuickEntry(EntryFields& fields, QStringView answer);

// Fills the fields from a pattern; the date stays. Returns where the focus
// goes: the record button when the amount is not 0, else the amount field. A
// tax index the file does not offer, an account number without an item or a
// field the pattern lacks leaves that field as it was.
EntryFocus ApplyQuickEntry(const QuickEntry& entry, const QStringList& accountItems,
                           int offeredTaxCount, EntryFields& fields);

// The question before a pattern is deleted; with no pattern selected the
// notice is entrymsg::NoPatternToDelete(). The book is Modified whatever the
// answer.
Message DeleteQuickEntryQuestion(const QuickEntry& entry);

}  // namespace tallimo
