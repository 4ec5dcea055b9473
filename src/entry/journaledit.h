// Changes to the journal as the entry core decides them: which row a line goes
// to, which line goes. Whoever shows the journal carries them out, the list
// model inside its begin/end calls, so that the rows a view knows and the
// journal never differ.
#pragma once

#include "model/journal.h"

#include <QList>

namespace tallimo {

struct JournalEdit {
    enum class Kind { Insert, Remove, Replace };
    Kind kind = Kind::Insert;
    // Counted in the journal as the edits before this one left it.
    qsizetype row = 0;
    QString line;  // Insert, Replace

    static JournalEdit insert(qsizetype row, QString line) {
        return {Kind::Insert, row, std::move(line)};
    }
    static JournalEdit remove(qsizetype row) { return {Kind::Remove, row, {}}; }
    static JournalEdit replace(qsizetype row, QString line) {
        return {Kind::Replace, row, std::move(line)};
    }
    friend bool operator==(const JournalEdit&, const JournalEdit&) = default;
};
using JournalEdits = QList<JournalEdit>;

// Carries the edits out, in order, on a journal nobody shows.
void ApplyJournalEdits(Journal& journal, const JournalEdits& edits);

// Whether the edit names a row the journal has (an insertion may also go
// after the last line).
bool EditFits(const Journal& journal, const JournalEdit& edit);
// The edit that takes this one back, worked out on the journal as it stands
// before this one is carried out.
JournalEdit InverseEdit(const Journal& journal, const JournalEdit& edit);

// Whether the days of a journal never go down (a line without a date counting
// before every date). Worked out by one pass the first time it is asked, then
// kept through each edit by looking at the neighbours of the changed row, so
// that recording into a million lines never walks the journal.
class DayOrder {
public:
    bool sorted(const Journal& journal);
    // After the edit was carried out on the journal.
    void edited(const Journal& journal, const JournalEdit& edit);
    // The journal was replaced.
    void forget() { state_ = State::Unknown; }

private:
    enum class State { Unknown, Sorted, Unsorted };
    State state_ = State::Unknown;
};

}  // namespace tallimo
