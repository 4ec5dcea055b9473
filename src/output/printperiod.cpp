#include "output/printperiod.h"

#include "entry/entrydate.h"
#include "model/date.h"
#include "model/journal.h"
#include "output/reports.h"

namespace tallimo {

PeriodBoxes WholePeriodBoxes(const Journal& journal) {
    if (journal.isEmpty()) return {};
    // The earliest and the latest day, wherever their lines stand.
    const PrintPeriod whole = WholeJournalPeriod(journal);
    if (!whole.from.isValid()) return {journal.first().left(10), journal.last().left(10)};
    return {FormatDate(whole.from), FormatDate(whole.to)};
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
    // Nothing to adjust to in an empty journal: the dates stay as typed.
    if (!journal.isEmpty()) {
        const PrintPeriod adjusted = AdjustPrintPeriod(journal, check.from, check.to);
        check.from = adjusted.from;
        check.to = adjusted.to;
    }
    check.boxes = {FormatDate(check.from), FormatDate(check.to)};
    check.ok = true;
    return check;
}

}  // namespace tallimo
