// The period of the print dialog as the user edits it: two date boxes, filled
// from the journal, checked and adjusted when the user starts printing.
#pragma once

#include "model/book.h"
#include "model/message.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tallimo {

struct PeriodBoxes {
    QString from, to;
    bool operator==(const PeriodBoxes&) const = default;
};

// "首～末": the first and the last posting's day; both empty for an empty journal.
PeriodBoxes WholePeriodBoxes(const Journal& journal);

// Before the dialog is shown: both boxes from the journal when either is empty,
// otherwise as the user left them.
PeriodBoxes FilledPeriodBoxes(const Journal& journal, const PeriodBoxes& boxes);

// After "印刷開始" on the journal and ledger screens. The boxes read as the
// entry bar's date field reads (reference: the last posting's day). A box that
// is no date gives the message and no period; the boxes keep what was typed.
// Otherwise the period is adjusted to the journal (a start after the end gives
// the whole journal, a start before the first posting or an end after the last
// moves onto it) and the boxes show it as yyyy/mm/dd. An empty journal keeps
// the dates as typed, and two empty boxes on an empty journal are no mistake:
// there is no posting a date could have come from.
struct PeriodCheck {
    bool ok = false;
    QDate from, to;     // the period to print; invalid (no bound) only for an empty journal
    PeriodBoxes boxes;  // what the boxes are to show now
    std::optional<Message> message;  // when not ok
};
PeriodCheck CheckPrintPeriod(const Journal& journal, const PeriodBoxes& boxes, QDate today);

}  // namespace tallimo
