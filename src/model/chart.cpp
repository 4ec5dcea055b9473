#include "chart.h"

#include "text.h"

namespace tallimo {

namespace {

QList<int> SlotRange(int first, int last) {
    QList<int> slots;
    for (int s = first; s <= last; ++s) slots.append(s);
    return slots;
}

}  // namespace

bool DebitNormal(int slot) {
    if (slot <= 19) return true;
    if (slot <= 47) return false;
    if (slot <= 57) return true;
    if (slot <= 59) return false;
    if (slot <= 79) return true;
    switch (slot) {
        case 80:
        case 82:
        case 85:
            return false;
        default:
            return true;  // 81, 83, 84, 86
    }
}

ChartOfAccounts ChartOfAccounts::initial() {
    static const char16_t* const kNames[kSlotCount] = {
        // 0-19: assets
        u"現金", u"普通預金", u"当座預金", u"定期預金", u"定期積立", u"その他預金", u"",
        u"受取手形", u"売掛金", u"棚卸資産", u"", u"有価証券", u"投資等", u"貸倒引当金",
        u"仮払消費税", u"繰延資産", u"有形固定資産", u"", u"無形固定資産", u"",
        // 20-39: liabilities and net assets
        u"支払手形", u"買掛金", u"", u"短期借入金", u"", u"長期借入金", u"", u"未払金", u"預り金",
        u"", u"", u"", u"", u"", u"仮受消費税", u"資本金", u"資本準備金", u"利益準備金", u"", u"",
        // 40-49: sales
        u"売上高１", u"売上高２", u"売上高３", u"", u"", u"", u"非課税売上　＃", u"免税売上　　＆",
        u"", u"売上値引戻高",
        // 50-59: cost of sales
        u"期首商品棚卸高", u"商品仕入高１", u"商品仕入高２", u"商品仕入高３", u"", u"", u"", u"",
        u"仕入値引戻高", u"期末商品棚卸高",
        // 60-79: selling and administrative expenses
        u"給料手当　　’", u"地代家賃", u"水道光熱費", u"通信費", u"旅費交通費", u"荷造運賃",
        u"広告宣伝費", u"リース料", u"損害保険料　’", u"事務用品費", u"消耗品費", u"修繕費",
        u"接待交際費", u"諸会費", u"その他・雑費", u"福利厚生費", u"法定福利費　’",
        u"租税公課　　’", u"減価償却費　’", u"貸倒金",
        // 80-86
        u"営業外収益", u"営業外費用", u"特別利益", u"特別損失", u"法人税住民税", u"繰越利益剰余金",
        u"＊"};
    static const char16_t* const kCaptions[kGroupCount] = {
        u"■資産合計",       u"■負債・純資産合計", u"○売上高計",     u"○売上原価計",
        u"○販売管理費計",   u"■売上総損益",       u"■営業損益",     u"■経常損益",
        u"■税引前当期損益", u"■当期純損益",       u"○前期繰越利益", u"○当期純損益",
        u"■繰越利益剰余金"};

    ChartOfAccounts chart;
    for (int s = 0; s < kSlotCount; ++s) {
        chart.accounts[s].KamoName = QString::fromUtf16(kNames[s]);
        chart.accounts[s].Visible = chart.accounts[s].KamoName != kHiddenMark;
    }
    for (int g = 0; g < kGroupCount; ++g) chart.groups[g].Goukei = QString::fromUtf16(kCaptions[g]);
    chart.secondHeading = SecondStatementHeading(BusinessType::Corporate);
    return chart;
}

QString SecondStatementHeading(BusinessType type) {
    return type == BusinessType::NonProfit ? QStringLiteral("【　活　動　計　算　書　】")
                                           : QStringLiteral("【　損　益　計　算　書　】");
}

QString KamoNo(int slot) {
    return (QLatin1Char('0') + QString::number(slot)).right(2);
}

QString KamoText(int slot, QStringView name) {
    QString field = ToFullWidth(name);
    field.append(QString(10, kIdeographicSpace));
    field.truncate(10);
    return KamoNo(slot) + field;
}

const QList<int>& AccountListSlots(BusinessType type) {
    static const QList<int> corporate = SlotRange(0, 85);
    static const QList<int> individual = SlotRange(0, 81);
    static const QList<int> nonProfit = SlotRange(0, 81) << kRetainedEarningsSlot;
    switch (type) {
        case BusinessType::Individual:
            return individual;
        case BusinessType::NonProfit:
            return nonProfit;
        case BusinessType::Corporate:
            break;
    }
    return corporate;
}

int SlotToItem(BusinessType type, int slot) {
    return static_cast<int>(AccountListSlots(type).indexOf(slot));
}

QString ChartFileName(BusinessType type) {
    return QStringLiteral("kamo%1.dat").arg(static_cast<int>(type), 3, 10, QLatin1Char('0'));
}

}  // namespace tallimo
