#!/usr/bin/env python3
"""Writes the chart files data/kamo000.dat .. kamo002.dat.

Each file is code page 932 with CR LF line ends and 101 lines: the names of
slots 0 to 86, one line the program ignores, and the captions of group rows 0
to 12. "＊" hides a slot or a group row; an empty name is a free slot the user
may name.

The slots have fixed roles and normal sides whatever the file says (assets
0-19, liabilities and capital 20-39, sales 40-47 less returns 48-49, cost of
sales 50-57 less 58-59, expenses 60-79 with bad debts on 79, then 80-86), and
the account lists offer slots 0-85 to corporations, 0-81 to sole proprietors
and 0-81 plus 85 to non-profit groups. Each chart puts its accounts where the
fixed roles and the lists make them work.

Run from anywhere: python3 scripts/make-charts.py
"""

from pathlib import Path

HIDE = "＊"

# Marks at the end of a name choose the consumption-tax category:
# "’" outside the tax, "＃" non-taxable sales, "＆" tax-exempt sales.

CORPORATE_SLOTS = [
    # 0-19 assets
    "現金", "普通預金", "当座預金", "定期預金", "定期積立", "その他預金", "",
    "受取手形", "売掛金", "棚卸資産", "", "有価証券", "投資等", "貸倒引当金",
    "仮払消費税", "繰延資産", "有形固定資産", "", "無形固定資産", "",
    # 20-39 liabilities and net assets
    "支払手形", "買掛金", "", "短期借入金", "", "長期借入金", "", "未払金",
    "預り金", "", "", "", "", "", "仮受消費税", "資本金", "資本準備金",
    "利益準備金", "", "",
    # 40-49 sales
    "売上高１", "売上高２", "売上高３", "", "", "", "非課税売上　＃",
    "免税売上　　＆", "", "売上値引戻高",
    # 50-59 cost of sales
    "期首商品棚卸高", "商品仕入高１", "商品仕入高２", "商品仕入高３", "", "", "",
    "", "仕入値引戻高", "期末商品棚卸高",
    # 60-79 selling and administrative expenses
    "給料手当　　’", "地代家賃", "水道光熱費", "通信費", "旅費交通費", "荷造運賃",
    "広告宣伝費", "リース料", "損害保険料　’", "事務用品費", "消耗品費", "修繕費",
    "接待交際費", "諸会費", "その他・雑費", "福利厚生費", "法定福利費　’",
    "租税公課　　’", "減価償却費　’", "貸倒金",
    # 80-86
    "営業外収益", "営業外費用", "特別利益", "特別損失", "法人税住民税",
    "繰越利益剰余金", HIDE,
]

CORPORATE_GROUPS = [
    "■資産合計", "■負債・純資産合計", "○売上高計", "○売上原価計",
    "○販売管理費計", "■売上総損益", "■営業損益", "■経常損益",
    "■税引前当期損益", "■当期純損益", "○前期繰越利益", "○当期純損益",
    "■繰越利益剰余金",
]

# Sole proprietor: the blue-return statement for general business. The owner's
# drawings (19) and contributions (38) are closed into the capital (39) at the
# year-end. Slots 82-85 are not in this type's account lists, so the rows of
# extraordinary items, taxes and retained earnings are hidden; 80 and 81 carry
# the miscellaneous income and the family employee's salary that the statement
# deducts after the expenses.
INDIVIDUAL_SLOTS = [
    # 0-19 assets
    "現金", "普通預金", "当座預金", "定期預金", "定期積立", "その他預金", "",
    "受取手形", "売掛金", "棚卸資産", "前払金", "有価証券", "貸付金", "建物",
    "仮払消費税", "建物附属設備", "車両運搬具", "工具器具備品", "土地", "事業主貸",
    # 20-39 liabilities and capital
    "支払手形", "買掛金", "", "短期借入金", "", "長期借入金", "", "未払金",
    "預り金", "前受金", "貸倒引当金", "", "", "", "仮受消費税", HIDE, HIDE, HIDE,
    "事業主借", "元入金",
    # 40-49 sales
    "売上高１", "売上高２", "売上高３", "家事消費等", "", "", "非課税売上　＃",
    "免税売上　　＆", "", "売上値引戻高",
    # 50-59 cost of sales
    "期首商品棚卸高", "仕入高１", "仕入高２", "仕入高３", "", "", "", "",
    "仕入値引戻高", "期末商品棚卸高",
    # 60-79 expenses, in the order of the statement
    "租税公課　　’", "荷造運賃", "水道光熱費", "旅費交通費", "通信費", "広告宣伝費",
    "接待交際費", "損害保険料　’", "修繕費", "消耗品費", "減価償却費　’", "福利厚生費",
    "給料賃金　　’", "外注工賃", "利子割引料　’", "地代家賃", "", "", "雑費", "貸倒金",
    # 80-86
    "雑収入", "専従者給与　’", HIDE, HIDE, HIDE, HIDE, HIDE,
]

INDIVIDUAL_GROUPS = [
    "■資産合計", "■負債・資本合計", "○売上（収入）金額計", "○売上原価計",
    "○経費計", "■売上総利益", "■差引金額",
    HIDE,  # 7: equals row 9, since 82-84 are not used
    HIDE,  # 8
    "■所得金額", HIDE,  # 10: slot 85 is not used
    "○所得金額", HIDE,  # 12: nothing is carried as retained earnings
]

# Non-profit group: the activity statement of the accounting standard for
# specified non-profit corporations. Revenues on the sales slots, programme
# costs on the cost-of-sales slots, administrative costs on the expense slots.
# Only 0-81 and 85 are in this type's account lists, so the extraordinary
# revenues and costs go on 80 and 81, and the rows for 82-84 are hidden.
NONPROFIT_SLOTS = [
    # 0-19 assets
    "現金", "普通預金", "当座預金", "定期預金", "定期積立", "その他預金", "", "",
    "未収金", "棚卸資産", "前払金", "立替金", "仮払金", "貸付金", "仮払消費税",
    "敷金・保証金", "有形固定資産", "", "無形固定資産", "",
    # 20-39 liabilities (net assets are slot 85 and the year's change)
    "", "", "前受金", "短期借入金", "", "長期借入金", "", "未払金", "預り金",
    "仮受金", "", "", "", "", "仮受消費税", HIDE, HIDE, HIDE, "", "",
    # 40-49 ordinary revenues
    "受取会費　　’", "受取寄付金　’", "受取助成金等’", "事業収益１", "事業収益２",
    "事業収益３", "受取利息　　＃", "その他収益", HIDE, HIDE,
    # 50-59 programme costs
    "事業給料手当’", "事業法定福利’", "事業旅費交通費", "事業通信運搬費",
    "事業消耗品費", "事業委託費", "事業地代家賃", "事業その他経費", HIDE, HIDE,
    # 60-79 administrative costs
    "給料手当　　’", "地代家賃", "水道光熱費", "通信運搬費", "旅費交通費", "会議費",
    "広告宣伝費", "賃借料", "損害保険料　’", "事務用品費", "消耗品費", "修繕費",
    "交際費", "諸会費", "雑費", "福利厚生費", "法定福利費　’", "租税公課　　’",
    "減価償却費　’", "貸倒金",
    # 80-86
    "経常外収益", "経常外費用", HIDE, HIDE, HIDE, "前期繰越正味財産額", HIDE,
]

NONPROFIT_GROUPS = [
    "■資産合計", "■負債・正味財産合計", "○経常収益計", "○事業費計",
    "○管理費計",
    HIDE,  # 5: revenues less programme costs alone is no figure of the statement
    "■当期経常増減額",
    HIDE,  # 7: equals row 9, since 82-84 are not used
    HIDE,  # 8
    "■当期正味財産増減額", "○前期繰越正味財産額", "○当期正味財産増減額",
    "■次期繰越正味財産額",
]

CHARTS = {
    "kamo000.dat": (CORPORATE_SLOTS, CORPORATE_GROUPS),
    "kamo001.dat": (INDIVIDUAL_SLOTS, INDIVIDUAL_GROUPS),
    "kamo002.dat": (NONPROFIT_SLOTS, NONPROFIT_GROUPS),
}


def main():
    data = Path(__file__).resolve().parent.parent / "data"
    for name, (slots, groups) in CHARTS.items():
        assert len(slots) == 87, (name, len(slots))
        assert len(groups) == 13, (name, len(groups))
        assert slots[86] == HIDE, name
        assert slots[79] != HIDE and slots[79] != "", name
        lines = slots + [""] + groups
        text = "".join(line + "\r\n" for line in lines)
        (data / name).write_bytes(text.encode("cp932"))


if __name__ == "__main__":
    main()
