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
                journal[edit.row] = edit.line;
                break;
        }
    }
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

qsizetype DayInsertionRow(const Journal& journal, int dayKey, bool sorted, qsizetype without) {
    const bool skipping = without >= 0 && without < journal.size();
    const qsizetype size = skipping ? journal.size() - 1 : journal.size();
    const auto dayAt = [&](qsizetype row) {
        return LineDayKey(journal[skipping && row >= without ? row + 1 : row]);
    };
    if (size == 0 || dayKey >= dayAt(size - 1)) return size;
    if (sorted) {
        // The first row of a later day.
        qsizetype low = 0, high = size - 1;
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (dayAt(middle) > dayKey) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    }
    qsizetype candidate = size - 1;
    for (qsizetype row = size - 1; row >= 0; --row) {
        const int day = dayAt(row);
        if (day > dayKey) {
            candidate = row;
        } else if (day < dayKey) {
            break;
        }
    }
    return candidate;
}

}  // namespace tallimo
