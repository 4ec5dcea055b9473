#include "accountmaintenance.h"

#include "model/amount.h"
#include "model/chart.h"
#include "model/cp932.h"
#include "model/text.h"

namespace tallimo {

bool IsFixedName(BusinessType type, int slot) {
    if (slot == kBadDebtSlot || slot == kRetainedEarningsSlot) return true;
    return type == BusinessType::Individual && (slot == 19 || slot == 38 || slot == 39);
}

namespace {

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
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

struct RenameResult {
    MaintenanceOutcome outcome;
    std::optional<Message> refusal;
};

// Applies an input-box answer to a slot that may be renamed. An empty answer
// changes nothing; a single " " or "　" empties the name without refilling
// the lists or marking the book modified. A name holding a character that
// code page 932 cannot hold is refused and nothing changes.
RenameResult ApplyRename(AccountBook& book, int slot, const QString& answer) {
    RenameResult result;
    MaintenanceOutcome& out = result.outcome;
    if (!ValidSlot(slot) || IsFixedName(book.type, slot) || answer.isEmpty()) return result;
    Account& account = book.chart.accounts[slot];
    if (answer == QStringLiteral(" ") || answer == QString(kIdeographicSpace)) {
        // Emptying a name deliberately leaves the lists and the edit state
        // alone: the lists keep the old name until their next refill.
        account.KamoName.clear();
        out.sheetChanged = true;
        return result;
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
        result.refusal = Message{cp932::unencodableMessage(bad), MessageIcon::Exclamation,
                                 MessageButtons::Ok, kRenameTitle};
        return result;
    }
    account.KamoName = name;
    out.sheetChanged = out.refillLists = out.setModified = true;
    return result;
}

MaintenanceOutcome ApplyOpeningBalance(AccountBook& book, int slot, const QString& answer) {
    MaintenanceOutcome out;
    if (!ValidSlot(slot) || answer.isEmpty()) return out;
    book.chart.accounts[slot].ZenKuri = OpeningBalanceText(answer);
    out.sheetChanged = out.refillLists = out.setModified = out.recompute = true;
    return out;
}

}  // namespace

MaintenanceOutcome RenameAccount(AccountBook& book, int slot, const MaintenanceDialogs& dialogs) {
    if (!ValidSlot(slot)) return {};
    if (const std::optional<Message> refused = FixedNameMessage(book, slot)) {
        dialogs.ask(*refused);
        return {};
    }
    const QString answer =
        dialogs.input(RenamePrompt(book, slot), kRenameTitle, book.chart.accounts[slot].KamoName);
    const RenameResult result = ApplyRename(book, slot, answer);
    if (result.refusal) dialogs.ask(*result.refusal);
    return result.outcome;
}

MaintenanceOutcome ChangeOpeningBalance(AccountBook& book, int slot,
                                        const MaintenanceDialogs& dialogs) {
    if (!ValidSlot(slot)) return {};
    const QString answer = dialogs.input(OpeningBalancePrompt(book, slot), kOpeningBalanceTitle,
                                         book.chart.accounts[slot].ZenKuri);
    return ApplyOpeningBalance(book, slot, answer);
}

}  // namespace tallimo
