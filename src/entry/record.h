// Recording the entry bar into the journal, as a new posting or as the
// correction of the selected one.
#pragma once

#include "entry/fields.h"
#include "entry/journaledit.h"
#include "model/book.h"
#include "model/bookyear.h"
#include "model/message.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace tallimo {

enum class EntryMode { Normal = 0, Correction = 1 };

// What a recording does, decided before the journal changes. The fields given
// to PlanRecording have already been rewritten with their cleaned texts; show
// them in every case.
struct RecordPlan {
    enum class Step {
        Stop,   // show the message, move the focus; nothing is recorded
        Ask,    // ask the Yes/No question; on Yes, PlanRecordingEdits
        Apply,  // PlanRecordingEdits at once
    };
    Step step = Step::Stop;
    std::optional<Message> message;            // Stop: the notice; Ask: the question
    EntryFocus focus = EntryFocus::Unchanged;  // Stop: where the focus goes
    QString line;                              // Ask, Apply: the line to record
    std::optional<qsizetype> replacing;        // Correction: the row of the line it replaces
};

// Checks the fields and builds the line. selected is the row selected in the
// journal list, if any; accountItems are the items of the account lists.
// Besides the plan, the fields are cleaned in place: line breaks and other
// control characters become spaces in the description and are removed from
// the other fields, the date normalised (or reset to today when it is not a
// date) and, once every check has passed, commas in the description turned
// into "、" and the amount kept as ReadTypedAmount reads it (commas, yen sign
// and "円" gone). An amount that is no number (ReadTypedAmount) is refused.
RecordPlan PlanRecording(EntryFields& fields, EntryMode mode, std::optional<qsizetype> selected,
                         const AccountBook& book, const QStringList& accountItems, QDate today);

// The question asked before a plan that records (Ask or Apply) puts a
// posting outside the book's year: it names the year, and No is its default.
// nullopt for a day inside the year, a year nothing tells, a Stop plan, and a
// correction that keeps the day of the line it replaces (selected).
std::optional<Message> OutsideYearQuestion(const RecordPlan& plan, const Journal& journal,
                                           std::optional<qsizetype> selected,
                                           const std::optional<BookYear>& year);

struct RecordResult {
    // What to carry out on the journal, in order.
    JournalEdits edits;
    qsizetype index = -1;  // where the new line stands afterwards
    // The row to show selected afterwards: in a correction the recorded line,
    // as a selection change that fills the entry bar again (refill); in a new
    // recording the line that was selected before, at its row after the
    // insertion, without refilling.
    std::optional<qsizetype> selection;
    bool refill = false;
};

// What an Apply plan, or an Ask plan answered Yes, does to the journal; the
// journal itself is left as it is. The new line goes after its day (see
// DayInsertionRow; daysSorted says the journal's days never go down); a
// correction of the same day replaces the line where it stands. Afterwards the
// date field takes the focus and the book is Modified. A Stop plan changes
// nothing (no edits, index -1).
RecordResult PlanRecordingEdits(const Journal& journal, const RecordPlan& plan,
                                std::optional<qsizetype> selected, bool daysSorted);

}  // namespace tallimo
