#include "record.h"

#include "entry/entrydate.h"
#include "entry/messages.h"
#include "entry/taxcategory.h"
#include "model/cp932.h"
#include "model/date.h"
#include "model/text.h"

namespace tallimo {

namespace {

RecordPlan stop(Message message, EntryFocus focus) {
    RecordPlan plan;
    plan.message = std::move(message);
    plan.focus = focus;
    return plan;
}

Message correctionQuestion(const QString& oldLine, const QString& newLine) {
    return {oldLine + kCrLf + QStringLiteral(" を") + kCrLf + newLine + kCrLf +
                QStringLiteral(" に修正しますか？"),
            MessageIcon::None, MessageButtons::YesNo, entrymsg::kCorrectionTitle,
            /*fixedPitch=*/true};
}

}  // namespace

RecordPlan PlanRecording(EntryFields& fields, EntryMode mode, std::optional<qsizetype> selected,
                         const AccountBook& book, const QStringList& accountItems, QDate today) {
    const Journal& journal = book.journal;
    if (mode == EntryMode::Correction &&
        (!selected || *selected < 0 || *selected >= journal.size())) {
        return stop(entrymsg::NoLineToCorrect(), EntryFocus::Unchanged);
    }

    // A pasted line break would split the posting's line in the file.
    fields.day = RemoveControlCharacters(fields.day);
    fields.debit = RemoveControlCharacters(fields.debit);
    fields.credit = RemoveControlCharacters(fields.credit);
    fields.tekiyou = ReplaceControlCharacters(fields.tekiyou);
    fields.kingaku = RemoveControlCharacters(fields.kingaku);

    if (fields.debit == fields.credit) return stop(entrymsg::SameAccounts(), EntryFocus::Debit);
    // Read up to its first other character, "80万" would be recorded as 80.
    const std::optional<QString> kingaku = ReadTypedAmount(fields.kingaku);
    if (!kingaku) {
        return stop(NotAnAmount(fields.kingaku, entrymsg::kRecordTitle), EntryFocus::Kingaku);
    }
    if (LeadingNumber(*kingaku) == 0) return stop(entrymsg::ZeroAmount(), EntryFocus::Kingaku);

    const DateCheck date = CheckEntryDate(fields.day, EntryDateReference(journal, today), today);
    fields.day = date.text;
    if (!date.ok) return stop(*date.message, EntryFocus::Day);

    // A typed number without an item keeps the typed text, which would break
    // the fixed columns of the line.
    if (!accountItems.contains(fields.debit)) {
        return stop(entrymsg::AccountNotListed(), EntryFocus::Debit);
    }
    if (!accountItems.contains(fields.credit)) {
        return stop(entrymsg::AccountNotListed(), EntryFocus::Credit);
    }

    const QString tekiyou = TekiyouWithoutCommas(fields.tekiyou);
    const QString line =
        BuildJournalLine(fields.day, *kingaku, fields.debit, tekiyou, fields.credit,
                         TagForRecording(book.taxSwitch, fields.taxIndex));

    // Only what the line holds enters the book, so the line is what is checked.
    const QString bad = cp932::firstUnencodable(line);
    if (!bad.isEmpty()) {
        EntryFocus focus = EntryFocus::Tekiyou;
        if (fields.debit.contains(bad)) {
            focus = EntryFocus::Debit;
        } else if (fields.credit.contains(bad)) {
            focus = EntryFocus::Credit;
        }
        return stop({cp932::unencodableMessage(bad), MessageIcon::Exclamation, MessageButtons::Ok,
                     entrymsg::kRecordTitle},
                    focus);
    }

    fields.tekiyou = tekiyou;
    fields.kingaku = *kingaku;

    RecordPlan plan;
    plan.line = line;
    if (mode == EntryMode::Normal) {
        plan.step = RecordPlan::Step::Apply;
        return plan;
    }
    const QString& old = journal[*selected];
    if (line == old) return stop(entrymsg::NothingCorrected(), EntryFocus::Unchanged);
    plan.step = RecordPlan::Step::Ask;
    plan.message = correctionQuestion(old, line);
    plan.replacing = selected;
    return plan;
}

std::optional<Message> OutsideYearQuestion(const RecordPlan& plan, const Journal& journal,
                                           std::optional<qsizetype> selected,
                                           const std::optional<BookYear>& year) {
    if (plan.step == RecordPlan::Step::Stop || !year) return std::nullopt;
    const std::optional<QDate> day = LineDay(plan.line);
    if (!day || year->contains(*day)) return std::nullopt;
    if (plan.replacing && selected && *selected >= 0 && *selected < journal.size() &&
        LineDay(journal[*selected]) == day)
        return std::nullopt;
    Message question{FormatDate(*day) + QStringLiteral(" は帳簿の年度の外の日付です") + kCrLf +
                         QStringLiteral("帳簿の年度：") + year->text() + kCrLf + kCrLf +
                         QStringLiteral("この日付で記帳しますか？"),
                     MessageIcon::Exclamation, MessageButtons::YesNo,
                     plan.replacing ? entrymsg::kCorrectionTitle : entrymsg::kRecordTitle};
    question.noByDefault = true;
    return question;
}

RecordResult PlanRecordingEdits(const Journal& journal, const RecordPlan& plan,
                                std::optional<qsizetype> selected, bool daysSorted) {
    RecordResult result;
    if (plan.step == RecordPlan::Step::Stop) return result;
    const int day = LineDayKey(plan.line);
    if (plan.replacing) {
        const qsizetype s = *plan.replacing;
        const std::optional<QDate> oldDay = LineDay(journal[s]);
        if (oldDay && oldDay == LineDay(plan.line)) {
            result.edits = {JournalEdit::replace(s, plan.line)};
            result.index = s;
        } else {
            result.index = DayInsertionRow(journal, day, daysSorted, /*without=*/s);
            result.edits = {JournalEdit::remove(s), JournalEdit::insert(result.index, plan.line)};
        }
        result.selection = result.index;
        result.refill = true;
        return result;
    }
    result.index = DayInsertionRow(journal, day, daysSorted);
    result.edits = {JournalEdit::insert(result.index, plan.line)};
    if (selected) result.selection = *selected >= result.index ? *selected + 1 : *selected;
    return result;
}

}  // namespace tallimo
