// The date field of the entry bar: reading what the user types, the check on
// leaving the field and the arrow-key steps.
#pragma once

#include "model/date.h"
#include "model/journal.h"
#include "model/message.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <Qt>
#include <optional>

namespace tallimo {

// Reads the text of the date field. Blanks around the text are ignored and
// full-width digits and separators count as half-width. Accepted:
//   yyyy/m/d, yyyy/mm/dd and the same with "-" or "." (one separator kind)
//   yyyymmdd                   eight digits
//   m/d, mm/dd, m-d, m.d       month and day alone
//   mmdd, mdd                  four or three digits: the last two are the day
// Month and day alone are taken in the year (of reference's year and the two
// around it) that puts the date nearest to reference; on a tie the earlier.
// The year must have four digits and lie in 1..9999. Anything else, or a day
// the calendar does not have, gives nullopt.
std::optional<QDate> ReadEntryDate(QStringView text, QDate reference);

// The date month-and-day spellings are read against: the day of the last line
// of the journal, or today when the journal is empty.
QDate EntryDateReference(const Journal& journal, QDate today);

struct DateCheck {
    bool ok = false;
    QString text;                    // the field's new text: the date as yyyy/mm/dd, or today's
    std::optional<Message> message;  // on failure; the field then keeps the focus
};

// The check on leaving the date field and before recording.
DateCheck CheckEntryDate(QStringView text, QDate reference, QDate today);

// The step an arrow key asks for in the date field: Up and Down, by a month
// while Shift, Ctrl or Alt is held. nullopt for every other key.
std::optional<DateStep> DateStepForKey(int key, Qt::KeyboardModifiers modifiers);

// The field's text after the step, or nullopt when the text does not read as a
// date or the result leaves the years 1..9999 (the text then stays as it is).
std::optional<QString> StepEntryDate(QStringView text, QDate reference, DateStep step);

}  // namespace tallimo
