#include "accountmaintenance.h"

#include "model/amount.h"
#include "model/chart.h"
#include "model/cp932.h"
#include "model/text.h"

namespace tallimo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

}  // namespace

bool IsFixedName(BusinessType type, int slot) {
    if (slot == kBadDebtSlot || slot == kRetainedEarningsSlot) return true;
    return type == BusinessType::Individual && (slot == 19 || slot == 38 || slot == 39);
}

std::optional<Message> FixedNameMessage(const AccountBook& book, int slot) {
    if (!IsFixedName(book.type, slot)) return std::nullopt;
    Message m;
    m.text = KamoNo(slot) + book.chart.accounts[slot].KamoName +
             QStringLiteral(" の名称は変更できません");
    m.icon = MessageIcon::Exclamation;
    m.buttons = MessageButtons::Ok;
    m.title = kMainCaption;
    return m;
}

QString RenamePrompt(const AccountBook& book, int slot) {
    return QStringLiteral("勘定科目No.") + KamoNo(slot) + book.chart.accounts[slot].KamoName +
           QStringLiteral(" の名称を変更します（最大９文字）") + kCrLf +
           QStringLiteral("※勘定科目名称を消去するにはスペース1文字を入力して") + kCrLf +
           QStringLiteral("　[OK]を押して下さい");
}

QString OpeningBalancePrompt(const AccountBook& book, int slot) {
    return QStringLiteral("勘定科目No.") + KamoNo(slot) + book.chart.accounts[slot].KamoName +
           QStringLiteral(" の前期繰越額を変更します");
}

QString CleanAccountName(const QString& answer) {
    QString name = answer.left(kMaxAccountNameLength);
    // The order matters: the first step produces "’", which the second turns
    // into "，" like the rest, so a stored name holds none of the five.
    name.replace(QChar(u'"'), QChar(u'’'));
    name.replace(QChar(u'’'), QChar(u'，'));
    name.replace(QChar(u'\''), QChar(u'，'));
    name.replace(QChar(u','), QChar(u'，'));
    name.replace(QChar(u'、'), QChar(u'，'));
    return name;
}

QString OpeningBalanceText(const QString& answer) {
    QString text = ToHalfWidth(QStringView(answer).left(kMaxOpeningBalanceInput));
    text.remove(QChar(u','));
    return PlainNumberText(LeadingNumber(text));
}

MaintenanceOutcome ApplyRename(AccountBook& book, int slot, const QString& answer,
                               Message* refusal) {
    MaintenanceOutcome out;
    if (!ValidSlot(slot) || IsFixedName(book.type, slot) || answer.isEmpty()) return out;
    Account& account = book.chart.accounts[slot];
    if (answer == QStringLiteral(" ") || answer == QString(kIdeographicSpace)) {
        // Emptying a name deliberately leaves the lists and the edit state
        // alone: the lists keep the old name until their next refill.
        account.KamoName.clear();
        out.sheetChanged = true;
        return out;
    }
    const QString name = CleanAccountName(answer);
    // A surrogate pair cut in half at the limit would be named as half a
    // character; look at the whole pair.
    const qsizetype checked = (answer.size() > kMaxAccountNameLength &&
                               answer.at(kMaxAccountNameLength - 1).isHighSurrogate())
                                  ? kMaxAccountNameLength + 1
                                  : kMaxAccountNameLength;
    const QString bad = cp932::firstUnencodable(QStringView(answer).left(checked));
    if (!bad.isEmpty()) {
        if (refusal) {
            refusal->text = cp932::unencodableMessage(bad);
            refusal->icon = MessageIcon::Exclamation;
            refusal->buttons = MessageButtons::Ok;
            refusal->title = kRenameTitle;
        }
        return out;
    }
    account.KamoName = name;
    out.sheetChanged = out.refillLists = out.setModified = true;
    return out;
}

MaintenanceOutcome ApplyOpeningBalance(AccountBook& book, int slot, const QString& answer) {
    MaintenanceOutcome out;
    if (!ValidSlot(slot) || answer.isEmpty()) return out;
    book.chart.accounts[slot].ZenKuri = OpeningBalanceText(answer);
    out.sheetChanged = out.refillLists = out.setModified = out.recompute = true;
    return out;
}

MaintenanceOutcome RenameAccount(AccountBook& book, int slot, const MaintenanceDialogs& dialogs) {
    if (!ValidSlot(slot)) return {};
    if (const std::optional<Message> refused = FixedNameMessage(book, slot)) {
        dialogs.ask(*refused);
        return {};
    }
    const QString answer =
        dialogs.input(RenamePrompt(book, slot), kRenameTitle, book.chart.accounts[slot].KamoName);
    Message refusal;
    refusal.title.clear();
    const MaintenanceOutcome out = ApplyRename(book, slot, answer, &refusal);
    if (!refusal.title.isEmpty()) dialogs.ask(refusal);
    return out;
}

MaintenanceOutcome ChangeOpeningBalance(AccountBook& book, int slot,
                                        const MaintenanceDialogs& dialogs) {
    if (!ValidSlot(slot)) return {};
    const QString answer = dialogs.input(OpeningBalancePrompt(book, slot), kOpeningBalanceTitle,
                                         book.chart.accounts[slot].ZenKuri);
    return ApplyOpeningBalance(book, slot, answer);
}

}  // namespace tallimo
