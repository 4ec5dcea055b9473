#include "quickentry.h"

#include "entry/accountfield.h"
#include "entry/messages.h"
#include "model/amount.h"
#include "model/cp932.h"
#include "model/text.h"

namespace tallimo {

InputRequest QuickEntryNameRequest(const EntryFields& fields) {
    return {fields.debit + fields.credit + kCrLf + fields.tekiyou + fields.kingaku + kCrLf + kCrLf +
                QStringLiteral("を登録します。") + kCrLf +
                QStringLiteral("登録名称を入力して下さい") + kCrLf +
                QStringLiteral("   例）現金で仕入れ　現金売上　家賃引落し　など"),
            entrymsg::kRegisterTitle, QStringLiteral("登録名称")};
}

QString BuildQuickEntryPattern(const EntryFields& fields) {
    return QStringList{fields.debit.left(2), fields.credit.left(2), TekiyouColumn(fields.tekiyou),
                       PlainNumberText(LeadingNumber(QString(fields.kingaku).remove(u','))),
                       QString::number(fields.taxIndex)}
        .join(u',');
}

QuickEntryRegistration RegisterQuickEntry(EntryFields& fields, QStringView answer) {
    if (answer.isEmpty()) return {};
    // The name and the pattern are lines of the file: no line breaks.
    const QString name = ToFullWidth(ReplaceControlCharacters(answer));

    EntryFields cleaned = fields;
    cleaned.debit = RemoveControlCharacters(cleaned.debit);
    cleaned.credit = RemoveControlCharacters(cleaned.credit);
    cleaned.tekiyou = TekiyouWithoutCommas(ReplaceControlCharacters(cleaned.tekiyou));
    cleaned.kingaku = RemoveControlCharacters(cleaned.kingaku);
    cleaned.kingaku.remove(u',');
    const QString pattern = BuildQuickEntryPattern(cleaned);

    for (const QString& text : {name, pattern}) {
        const QString bad = cp932::firstUnencodable(text);
        if (!bad.isEmpty()) {
            return {std::nullopt, Message{cp932::unencodableMessage(bad), MessageIcon::Exclamation,
                                          MessageButtons::Ok, entrymsg::kRegisterTitle}};
        }
    }
    fields = cleaned;
    return {QuickEntry{name, pattern}, std::nullopt};
}

EntryFocus ApplyQuickEntry(const QuickEntry& entry, const QStringList& accountItems,
                           int offeredTaxCount, EntryFields& fields) {
    const QList<QStringView> parts = QStringView(entry.pattern).split(u',');
    auto part = [&](int i) -> std::optional<QStringView> {
        if (i < parts.size()) return parts[i];
        return std::nullopt;
    };
    if (const auto p = part(0)) {
        if (const auto item = SelectAccountByNumber(accountItems, int(LeadingNumber(*p)))) {
            fields.debit = accountItems[*item];
        }
    }
    if (const auto p = part(1)) {
        if (const auto item = SelectAccountByNumber(accountItems, int(LeadingNumber(*p)))) {
            fields.credit = accountItems[*item];
        }
    }
    if (const auto p = part(2)) fields.tekiyou = TrimBlanks(*p);
    if (const auto p = part(3)) fields.kingaku = p->toString();
    if (const auto p = part(4)) {
        // An index the file does not offer (a transitional category in a file
        // outside 2023-2029) keeps the current selection.
        const double index = LeadingNumber(*p);
        if (index >= 0 && index < offeredTaxCount) fields.taxIndex = int(index);
    }
    return LeadingNumber(fields.kingaku) != 0 ? EntryFocus::RecordButton : EntryFocus::Kingaku;
}

Message DeleteQuickEntryQuestion(const QuickEntry& entry) {
    return {entry.name + QStringLiteral(" を削除しますか？"),
            MessageIcon::None,
            MessageButtons::YesNo,
            entrymsg::kRegisterTitle,
            /*fixedPitch=*/false,
            /*noByDefault=*/true};
}

}  // namespace tallimo
