#!/bin/sh
# Checks that LibreOffice Calc opens a UTF-8 CSV export as it was written:
# the CSV files of tallimo-cli --utf8-bom (the bytes the desktop export writes
# when the user chooses UTF-8) are converted headless to xlsx with no filter
# options, as a user's double click would read them, and every cell of the
# sheet is compared with its field: Japanese text intact, amounts numbers.
#
#   scripts/check-csv-libreoffice.sh [ACCOUNTING_FILE]
#
# Without a file, a book of 300 everyday postings is generated
# (build/bench/tallimo-bench-gen). Needs LibreOffice Calc (Debian:
# libreoffice-calc) and a built tallimo-cli (TALLIMO_CLI, default
# build/src/cli/tallimo-cli). Not part of the default
# test run: LibreOffice is large and slow to start. The files are also read
# with the system's character set (what the import dialog proposes on a UTF-8
# desktop) and with UTF-8 named, to tell a wrong guess of the code from wrong
# content.
#
# Older LibreOffice (7.4, in Debian 12) reads every CSV file imported without
# filter options as Windows-1252, whatever its byte-order mark; newer versions
# read it as UTF-8. The script finds out which its LibreOffice does
# with a file of one accented letter. Where it is Windows-1252 no UTF-8 file
# can pass the import without options, so the status is that of the import as
# the dialog proposes it instead, and the script says so.
#
# A visible account without a name is written "06 -" (number, space, minus),
# as the Windows program writes it; Calc reads that as the number -6. These
# cells are counted and shown, not failed: they are neither Japanese text nor
# amounts, and the format keeps them as they are.
#
# Exit status 0 when every cell matches, 1 when one does not, 77 when
# LibreOffice is missing.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${TALLIMO_CLI:-$root/build/src/cli/tallimo-cli}
gen=${TALLIMO_BOOKGEN:-$root/build/bench/tallimo-bench-gen}
office=$(command -v libreoffice || command -v soffice || true)
if [ -z "$office" ]; then
    echo "LibreOffice がありません（sudo apt install libreoffice-calc）" >&2
    exit 77
fi
[ -x "$cli" ] || { echo "$cli がありません。先にビルドしてください" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
if [ $# -ge 1 ]; then
    book=$1
else
    book="$work/見本2024"
    "$gen" 300 "$book" "$work/book.journal" >/dev/null
fi
"$cli" journal "$book" --utf8-bom >"$work/journal.csv"
"$cli" ledger "$book" 0 --utf8-bom >"$work/ledger.csv"
"$cli" trial-balance "$book" --utf8-bom >"$work/trial-balance.csv"

# Converts files into $work/$1 as xlsx; $2 is an --infilter option or empty;
# the files follow (the three exports when none is named). A profile of its own, so that a running LibreOffice of the
# user is not disturbed and none of the user's settings changes the import.
convert() {
    out=$1 filter=$2
    shift 2
    [ $# -gt 0 ] || set -- "$work/journal.csv" "$work/ledger.csv" "$work/trial-balance.csv"
    mkdir -p "$work/$out"
    LC_ALL=C.UTF-8 HOME="$work/home" "$office" -env:UserInstallation="file://$work/profile" \
        --headless ${filter:+"$filter"} --convert-to xlsx --outdir "$work/$out" "$@" \
        >"$work/convert.log" 2>&1 || {
        cat "$work/convert.log" >&2
        exit 1
    }
}

cat >"$work/compare.py" <<'EOF'
import csv, datetime, re, sys, zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
DATE = re.compile(r"^(\d{4})/(\d{2})/(\d{2})$")
NAMELESS = re.compile(r"^(\d{2}) -$")


def column(ref):
    n = 0
    for ch in re.match(r"[A-Z]+", ref).group(0):
        n = n * 26 + ord(ch) - 64
    return n - 1


def sheet(path):
    with zipfile.ZipFile(path) as z:
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
                shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
        rows = {}
        root = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
        for row in root.iter("{%s}row" % NS["m"]):
            cells = {}
            for c in row.findall("m:c", NS):
                v = c.find("m:v", NS)
                kind = c.get("t", "n")
                if kind == "s":
                    cells[column(c.get("r"))] = ("text", shared[int(v.text)])
                elif kind in ("str", "inlineStr"):
                    t = c.find(".//m:t", NS)
                    cells[column(c.get("r"))] = ("text", (v if v is not None else t).text or "")
                elif v is not None:
                    cells[column(c.get("r"))] = ("number", float(v.text))
            rows[int(row.get("r")) - 1] = cells
        return rows


work, sheets = sys.argv[1], sys.argv[2]
failures = nameless = 0
for name in ("journal", "ledger", "trial-balance"):
    with open(f"{work}/{name}.csv", encoding="utf-8-sig", newline="") as f:
        records = list(csv.reader(f))
    cells = sheet(f"{work}/{sheets}/{name}.xlsx")
    texts = numbers = dates = 0
    for r, record in enumerate(records):
        for c, field in enumerate(record):
            got = cells.get(r, {}).get(c)
            ok = False
            if field == "":
                ok = got is None or got == ("text", "")
            elif NUMBER.match(field):
                ok = got is not None and got[0] == "number" and abs(got[1] - float(field)) < 1e-9
                numbers += ok
            elif NAMELESS.match(field):
                ok = True
                if got != ("text", field):
                    nameless += 1
                    print(f"{name}.csv {r + 1}行 {c + 1}列: 名前のない勘定科目 {field!r} -> {got!r}")
            elif DATE.match(field):
                # Calc may take a date as a date (a day number) or keep the text.
                y, m, d = map(int, DATE.match(field).groups())
                serial = (datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days
                ok = got in (("text", field), ("number", float(serial)))
                dates += ok
            else:
                ok = got == ("text", field)
                texts += ok
            if not ok:
                failures += 1
                if failures <= 5:
                    print(f"{name}.csv {r + 1}行 {c + 1}列: {field!r} -> {got!r}")
    print(f"{name}: {len(records)} 行、文字列 {texts}、数値 {numbers}、日付 {dates} が一致")
if nameless:
    print(f"名前のない勘定科目の欄 {nameless} 件は数値として読まれました（書式どおりの「番号 -」）")
if failures:
    print(f"一致しないセル: {failures}")
    sys.exit(1)
print("OK: 日本語の文字列はそのまま、金額は数値として読まれました")
EOF

# Which code this LibreOffice assumes for a CSV file given without options.
printf '\357\273\277\303\251\n' >"$work/probe.csv"
convert probe "" "$work/probe.csv"
mkdir -p "$work/probe-csv"
LC_ALL=C.UTF-8 HOME="$work/home" "$office" -env:UserInstallation="file://$work/profile" \
    --headless --convert-to "csv:Text - txt - csv (StarCalc):44,34,76" \
    --outdir "$work/probe-csv" "$work/probe/probe.xlsx" >/dev/null 2>&1
if [ "$(cat "$work/probe-csv/probe.csv" 2>/dev/null)" = "é" ]; then
    default_utf8=1
else
    default_utf8=0
fi

# As a user's double click reads them: no filter options.
echo "== フィルタオプションなし（LibreOffice $("$office" --version | cut -d' ' -f2)）"
convert plain ""
python3 "$work/compare.py" "$work" plain && plain=0 || plain=1
# As the import dialog proposes on Linux: the system's character set.
echo "== システムの文字コード（--infilter=CSV:44,34,SYSTEM、ダイアログの既定）"
convert system "--infilter=CSV:44,34,SYSTEM"
python3 "$work/compare.py" "$work" system && system=0 || system=1
# With UTF-8 (76) named: the content itself, whatever LibreOffice guesses.
echo "== 文字コード UTF-8 を指定（--infilter=CSV:44,34,76）"
convert utf8 "--infilter=CSV:44,34,76"
python3 "$work/compare.py" "$work" utf8 || true

if [ "$default_utf8" = 1 ]; then
    exit "$plain"
fi
echo "この LibreOffice はオプションなしの CSV を常に Windows-1252 として読みます" \
    "（BOM を見ません。新しい版では UTF-8）。ダイアログの既定での結果を終了状態とします。"
exit "$system"
