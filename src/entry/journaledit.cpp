#include "journaledit.h"

namespace tallimo {

void ApplyJournalEdits(Journal& journal, const JournalEdits& edits) {
    for (const JournalEdit& edit : edits) {
        switch (edit.kind) {
            case JournalEdit::Kind::Insert:
                journal.insert(edit.row, edit.line);
                break;
            case JournalEdit::Kind::Remove:
                journal.removeAt(edit.row);
                break;
            case JournalEdit::Kind::Replace:
                journal.replace(edit.row, edit.line);
                break;
        }
    }
}

bool EditFits(const Journal& journal, const JournalEdit& edit) {
    const qsizetype last =
        edit.kind == JournalEdit::Kind::Insert ? journal.size() : journal.size() - 1;
    return edit.row >= 0 && edit.row <= last;
}

JournalEdit InverseEdit(const Journal& journal, const JournalEdit& edit) {
    switch (edit.kind) {
        case JournalEdit::Kind::Insert:
            return JournalEdit::remove(edit.row);
        case JournalEdit::Kind::Remove:
            return JournalEdit::insert(edit.row, journal[edit.row]);
        case JournalEdit::Kind::Replace:
            break;
    }
    return JournalEdit::replace(edit.row, journal[edit.row]);
}

namespace {

// The row's day fits between its neighbours'.
bool fitsBetweenNeighbours(const Journal& journal, qsizetype row) {
    const int day = LineDayKey(journal[row]);
    if (row > 0 && LineDayKey(journal[row - 1]) > day) return false;
    if (row + 1 < journal.size() && day > LineDayKey(journal[row + 1])) return false;
    return true;
}

}  // namespace

bool DayOrder::sorted(const Journal& journal) {
    if (state_ == State::Unknown) {
        state_ = State::Sorted;
        int previous = -1;
        for (const QString& line : journal) {
            const int day = LineDayKey(line);
            if (day < previous) {
                state_ = State::Unsorted;
                break;
            }
            previous = day;
        }
    }
    return state_ == State::Sorted;
}

void DayOrder::edited(const Journal& journal, const JournalEdit& edit) {
    if (state_ == State::Sorted) {
        if (edit.kind != JournalEdit::Kind::Remove && !fitsBetweenNeighbours(journal, edit.row))
            state_ = State::Unsorted;
    } else if (state_ == State::Unsorted && edit.kind != JournalEdit::Kind::Insert) {
        // Taking a line out or changing one may have mended the order; adding
        // one never does.
        state_ = State::Unknown;
    }
}

}  // namespace tallimo
