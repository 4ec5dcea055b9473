#include "output/printperiod.h"

#include "entry/entrydate.h"
#include "model/date.h"
#include "model/journal.h"

namespace tallimo {

namespace {

// The journal's first and last day; invalid for an empty journal.
std::pair<QDate, QDate> JournalDays(const Journal& journal) {
    if (journal.isEmpty()) return {};
    return {LineDay(journal.first()).value_or(QDate()), LineDay(journal.last()).value_or(QDate())};
}

}  // namespace

PeriodBoxes WholePeriodBoxes(const Journal& journal) {
    if (journal.isEmpty()) return {};
    return {journal.first().left(10), journal.last().left(10)};
}

PeriodBoxes FilledPeriodBoxes(const Journal& journal, const PeriodBoxes& boxes) {
    if (boxes.from.isEmpty() || boxes.to.isEmpty()) return WholePeriodBoxes(journal);
    return boxes;
}

PeriodCheck CheckPrintPeriod(const Journal& journal, const PeriodBoxes& boxes, QDate today) {
    PeriodCheck check;
    check.boxes = boxes;
    if (journal.isEmpty() && boxes.from.isEmpty() && boxes.to.isEmpty()) {
        check.ok = true;
        return check;
    }
    const QDate reference = EntryDateReference(journal, today);
    const std::optional<QDate> from = ReadEntryDate(boxes.from, reference);
    const std::optional<QDate> to = ReadEntryDate(boxes.to, reference);
    if (!from || !to) {
        check.message =
            Message{QStringLiteral("指定した日付が正しくありません。入力し直して下さい"),
                    MessageIcon::Exclamation, MessageButtons::Ok, QStringLiteral("印刷")};
        return check;
    }
    check.from = *from;
    check.to = *to;
    const auto [first, last] = JournalDays(journal);
    if (check.from > check.to && first.isValid() && last.isValid()) {
        check.from = first;
        check.to = last;
    }
    if (first.isValid() && check.from < first) check.from = first;
    if (last.isValid() && check.to > last) check.to = last;
    check.boxes = {FormatDate(check.from), FormatDate(check.to)};
    check.ok = true;
    return check;
}

}  // namespace tallimo
