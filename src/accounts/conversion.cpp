/*
 * Decides whether a book can switch between the corporate and sole-proprietor types, and carries
 * out the switch. ApplyConversion checks nothing itself, so CheckConversion is the gate before it.
 * ApplyConversion replaces the chart with the target's and clears every opening balance. The
 * journal lines keep their account numbers, which is why the check refuses postings the target's
 * lists lack. The question and the closing warning are the texts shown around this step.
 */
#include "accounts/conversion.h"

#include "model/message.h"
#include "model/text.h"

namespace tallimo {

namespace {
// The first slot the sole proprietor's account lists do not offer.
constexpr int kFirstCorporateOnlySlot = 82;
}  // namespace

// Corporate and Individual map to each other. NonProfit, and any value outside the three
// enumerators, falls through to nullopt.
std::optional<BusinessType> ConversionTarget(BusinessType type) {
    switch (type) {
        case BusinessType::Corporate:
            return BusinessType::Individual;
        case BusinessType::Individual:
            return BusinessType::Corporate;
        case BusinessType::NonProfit:
            break;
    }
    return std::nullopt;
}

Result<void> CheckConversion(const AccountBook& book) {
    if (book.type == BusinessType::NonProfit)
        return Failure{
            QStringLiteral("その他（非営利）用のファイルは他の事業種類へ変換できません")};
    // A sole-proprietor book passes with no further check; only corporate books are examined.
    if (book.type != BusinessType::Corporate) return {};
    if (LeadingNumber(book.chart.accounts[kRetainedEarningsSlot].ZenKuri) != 0)
        return Failure{
            QStringLiteral(
                "勘定科目No85前期繰越損益の前期繰越額が設定されているため変換できません") +
            kCrLf + QStringLiteral("前期繰越を0に設定し直してから変換を実行して下さい")};
    // Every line counts, whatever its date.
    for (const QString& line : book.journal) {
        // The test covers either side of a posting, on any slot from 82 upward.
        if (LineKarikataNo(line) >= kFirstCorporateOnlySlot ||
            LineKashikataNo(line) >= kFirstCorporateOnlySlot)
            return Failure{
                QStringLiteral("勘定科目No82～85への記帳があるため変換できません") + kCrLf +
                QStringLiteral(
                    "仕訳日記帳で他の勘定科目へ振り替えし直してから変換を実行して下さい")};
    }
    return {};
}

void ApplyConversion(AccountBook& book, BusinessType target, const ChartOfAccounts& targetChart) {
    book.type = target;
    book.chart = targetChart;
    // Balances are cleared even where targetChart carries them, so no opening balance of either
    // chart survives the change.
    for (Account& a : book.chart.accounts) a.ZenKuri.clear();
    // Set after the copy, so this heading replaces whatever targetChart held.
    book.chart.secondHeading = SecondStatementHeading(target);
}

// Every type other than Corporate is worded as the sole-proprietor type here.
QString ConversionQuestion(BusinessType current) {
    const QString now =
        current == BusinessType::Corporate ? QStringLiteral("法人用") : QStringLiteral("個人用");
    const QString to =
        current == BusinessType::Corporate ? QStringLiteral("個人用") : QStringLiteral("法人用");
    // Said before it happens: nothing of the two is left after the change.
    return QStringLiteral("現在：%1　です").arg(now) + kCrLf +
           QStringLiteral("%1に変換しますか?").arg(to) + kCrLf + kCrLf +
           QStringLiteral("前期繰越額と変更した勘定科目名はすべて消去されます");
}

QString ConversionDoneWarning() {
    return QStringLiteral("変換は完了しましたが、一部の勘定科目の設定が変更、移動しています") +
           kCrLf + QStringLiteral("仕訳日記帳で手動で修正記帳を行って下さい") + kCrLf +
           QStringLiteral("例）資本金⇔元入金　特別損失⇔専従者給与　など");
}

}  // namespace tallimo
