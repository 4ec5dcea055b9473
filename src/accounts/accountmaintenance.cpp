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

Message TooLongBalance(const QString& answer) {
    return {QString(QStringLiteral("「%1」は長すぎます。") + kCrLf +
                    QStringLiteral("前期繰越額は、カンマを除いて符号・小数点を含め%2文字まで"
                                   "入力できます"))
                .arg(ReplaceControlCharacters(answer))
                .arg(kMaxOpeningBalanceInput),
            MessageIcon::Exclamation, MessageButtons::Ok, kOpeningBalanceTitle};
}

// The figure typed, without its separators and blanks, into `stored`; the
// refusal instead when it is no number ("80万" would otherwise be stored as 80)
// or when even so it is longer than the box takes: cutting it would store
// another figure.
std::optional<Message> ReadOpeningBalance(const QString& answer, QString& stored) {
    QString text = RemoveControlCharacters(ToHalfWidth(answer));
    text.remove(QChar(u' '));
    const std::optional<QString> number = ReadTypedAmount(text);
    if (!number) return NotAnAmount(answer, kOpeningBalanceTitle);
    if (number->size() > kMaxOpeningBalanceInput) return TooLongBalance(answer);
    // Held as every figure is read: rounded to four places. Ten characters
    // stay far inside the amount range.
    stored = PlainNumberText(FixedAmount::parse(*number));
    return std::nullopt;
}

}  // namespace

// An empty answer changes nothing; a single " " or "　" empties the name.
// A name holding a character that code page 932 cannot hold is refused.
MaintenanceStep ApplyRename(const AccountBook& book, int slot, const QString& typed) {
    MaintenanceStep step;
    if (!ValidSlot(slot) || IsFixedName(book.type, slot) || typed.isEmpty()) return step;
    ChartOfAccounts chart = book.chart;
    Account& account = chart.accounts[slot];
    if (typed == QStringLiteral(" ") || typed == QString(kIdeographicSpace)) {
        account.KamoName.clear();
        step.chart = std::move(chart);
        return step;
    }
    const QString answer = ReplaceControlCharacters(typed);
    // A surrogate pair cut in half at the limit would be named as half a
    // character; look at the whole pair.
    const qsizetype checked = (answer.size() > kMaxAccountNameLength &&
                               answer.at(kMaxAccountNameLength - 1).isHighSurrogate())
                                  ? kMaxAccountNameLength + 1
                                  : kMaxAccountNameLength;
    const QString bad = cp932::firstUnencodable(QStringView(answer).left(checked));
    if (!bad.isEmpty()) {
        step.refusal = Message{cp932::unencodableMessage(bad), MessageIcon::Exclamation,
                               MessageButtons::Ok, kRenameTitle};
        return step;
    }
    account.KamoName = CleanAccountName(answer);
    step.chart = std::move(chart);
    return step;
}

MaintenanceStep ApplyOpeningBalance(const AccountBook& book, int slot, const QString& answer) {
    MaintenanceStep step;
    if (!ValidSlot(slot) || answer.isEmpty()) return step;
    QString balance;
    if (std::optional<Message> refusal = ReadOpeningBalance(answer, balance)) {
        step.refusal = std::move(refusal);
        return step;
    }
    ChartOfAccounts chart = book.chart;
    chart.accounts[slot].ZenKuri = balance;
    step.chart = std::move(chart);
    return step;
}

std::optional<MaintenanceQuestion> RenameQuestion(const AccountBook& book, int slot) {
    if (!ValidSlot(slot)) return std::nullopt;
    return MaintenanceQuestion{FixedNameMessage(book, slot), RenamePrompt(book, slot), kRenameTitle,
                               book.chart.accounts[slot].KamoName};
}

std::optional<MaintenanceQuestion> OpeningBalanceQuestion(const AccountBook& book, int slot) {
    if (!ValidSlot(slot)) return std::nullopt;
    return MaintenanceQuestion{std::nullopt, OpeningBalancePrompt(book, slot), kOpeningBalanceTitle,
                               book.chart.accounts[slot].ZenKuri};
}

}  // namespace tallimo
