#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 (a minbase debootstrap
# root) and uses it as a new user would: apt brings in only what the
# package asks for, then the command-line tool keeps a small book, prints it
# to PDF and writes CSV, and the desktop program starts offscreen and under
# Xvfb, where screenshots show whether the Japanese text renders; at the end
# the package is purged again.
# Not run by CI: it needs root, the Debian mirror and a few minutes.
#
# Usage: sudo scripts/try-deb-clean.sh [--recommends] [--strace] [CACHE_DIR]
#   CACHE_DIR (or TALLIMO_CLEAN_CACHE; default /tmp) keeps the clean root as
#   tallimo-clean-bookworm.tar between runs, and receives the log
#   tallimo-clean.log, the screenshots tallimo-clean-shot*.png and the
#   programs' output.
#   --recommends installs the package's Recommends too (apt's default).
#   --strace records the files the desktop program opens under Xvfb and
#   lists the ones it looked for and did not find.
#   DEB=path picks the package (default: the newest build-deb/tallimo_*.deb);
#   MIRROR=url the Debian mirror (default: the first one apt uses here);
#   KEEP=1 leaves the root in place for a look inside.
set -euo pipefail
cd "$(dirname "$0")/.."

recommends=--no-install-recommends
strace_gui=0
cache=${TALLIMO_CLEAN_CACHE:-/tmp}
for arg in "$@"; do
  case "$arg" in
    --recommends) recommends= ;;
    --strace) strace_gui=1 ;;
    -*) echo "unknown option: $arg" >&2; exit 2 ;;
    *) cache=$arg ;;
  esac
done
[[ $(id -u) -eq 0 ]] || { echo "needs root (debootstrap, chroot, mount)" >&2; exit 2; }
deb=${DEB:-$(ls -t build-deb/tallimo_*.deb 2>/dev/null | head -1)}
[[ -f $deb ]] || { echo "no package: run scripts/package-deb.sh first" >&2; exit 2; }
deb=$(realpath "$deb")
mkdir -p "$cache"
cache=$(realpath "$cache")
log=$cache/tallimo-clean.log
shot=$cache/tallimo-clean-shot.png
: >"$log"

say() { echo "== $*" | tee -a "$log"; }
fail() { echo "FAILED: $*" | tee -a "$log" >&2; exit 1; }

for tool in debootstrap Xvfb import xdotool iconv python3 pdftotext pdffonts desktop-file-validate; do
  command -v "$tool" >/dev/null || missing_tools+=" $tool"
done
if [[ -n ${missing_tools:-} ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq debootstrap xvfb imagemagick xdotool python3 poppler-utils desktop-file-utils >>"$log"
fi

# The mirror apt already uses, so the root sees the same archive.
if [[ -z ${MIRROR:-} ]]; then
  MIRROR=$( (grep -rhoE '(URIs:|deb) +https?://[^ ]+/debian/?( |$)' \
               /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null || true) \
           | head -1 | awk '{print $2}')
  MIRROR=${MIRROR:-http://deb.debian.org/debian}
fi

base=$cache/tallimo-clean-bookworm.tar
if [[ ! -f $base ]]; then
  say "debootstrap bookworm (minbase) from $MIRROR"
  fresh=$(mktemp -d "$cache/tallimo-bootstrap.XXXXXX")
  chmod 755 "$fresh" # mktemp's 0700 would lock the user out of the root
  debootstrap --variant=minbase bookworm "$fresh" "$MIRROR" >>"$log" 2>&1 \
    || fail "debootstrap (see $log)"
  chroot "$fresh" apt-get clean
  tar -C "$fresh" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$fresh"
fi

root=$(mktemp -d "$cache/tallimo-clean.XXXXXX")
mounts=()
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" || umount -l "${mounts[i]}"; done
  if [[ ${KEEP:-0} == 1 ]]; then echo "root kept in $root (its mounts are undone)"; else rm -rf "$root"; fi
}
trap cleanup EXIT
bind() { mkdir -p "$root$2"; mount "${@:3}" --bind "$1" "$root$2"; mounts+=("$root$2"); }

say "clean root in $root"
tar -C "$root" -xf "$base"
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounts+=("$root/proc")
bind /dev /dev
bind /dev/pts /dev/pts
mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
bind /tmp/.X11-unix /tmp/.X11-unix

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }

say "apt-get install ${recommends:-(with Recommends)} ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root dpkg-query -W -f '${Package}\n' | sort >"$root/tmp/before"
in_root apt-get update -qq >>"$log" 2>&1 || fail "apt-get update (see $log)"
in_root apt-get install -y $recommends "/tmp/$(basename "$deb")" >>"$log" 2>&1 \
  || fail "apt-get install (see $log)"
in_root dpkg-query -W -f '${Package}\n' | sort | comm -13 "$root/tmp/before" - >"$cache/tallimo-clean-added.txt"
echo "$(wc -l <"$cache/tallimo-clean-added.txt") packages added (list: $cache/tallimo-clean-added.txt)" | tee -a "$log"

# An ordinary user with a fresh home and the session folder a desktop login gives.
in_root useradd -m -u 1000 -s /bin/bash tester
in_root install -d -o tester -g tester -m 700 /run/user/1000
user_env=(chroot --userspec=tester:tester "$root" env -i -C /home/tester HOME=/home/tester
  USER=tester LOGNAME=tester PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/1000)
as_user() { "${user_env[@]}" "$@"; }
home=$root/home/tester
cli() { as_user tallimo-cli "$@" 2>>"$log" || fail "tallimo-cli $*"; }

say "tallimo-cli --help"
cli --help | tee -a "$log" | grep -c "使い方" >/dev/null || fail "no Japanese help text"

say "a book: migrate, convert, postings, CSV and PDF"
# An empty book in the oldest layout, brought to the current one and made a
# sole proprietor's book, which takes the account names from the chart files.
{ for _ in $(seq 47); do printf '\r\n\r\n'; done; printf '[zubrikaEnd]\r\n'; } >"$home/old"
chown 1000:1000 "$home/old"
cli migrate old book >/dev/null
cli convert book kojin --to individual >/dev/null
cli check kojin | tee -a "$log" | grep -c Ver801 >/dev/null || fail "the converted book is not a sole proprietor's"
# Three postings written as the program writes them (date, amount, debit
# number and full-width name, description, credit, amount) before the end
# marker, with the account names the book itself has.
cli trial-balance kojin >"$root/tmp/names.csv"
python3 - "$home/kojin" "$root/tmp/names.csv" <<'EOF'
import sys
book, names_csv = sys.argv[1], sys.argv[2]
names = {}
for row in open(names_csv, encoding='utf-8'):
    field = row.split(',')[0]
    if field[:2].isdigit():
        names.setdefault(int(field[:2]), field[2:])
pad = lambda text, n: (text + '\u3000' * n)[:n]
account = lambda slot: '%02d' % slot + pad(names[slot], 10)
postings = [('2025/04/01', '500000', 0, 39, '元入金'),
            ('2025/04/03', '12000', 69, 0, '事務用品'),
            ('2025/04/10', '88000', 0, 40, '商品売上')]
lines = ''.join('%-10s %10s %s %s %s %10s\r\n' % (day, amount, account(debit),
                pad(text, 15), account(credit), amount)
                for day, amount, debit, credit, text in postings)
data = open(book, 'rb').read()
at = data.index(b'[zubrikaEnd]')
open(book, 'wb').write(data[:at] + lines.encode('cp932') + data[at:])
EOF
cli check kojin | tee -a "$log" | grep -c "仕訳: 3 件" >/dev/null || fail "the postings were not read"
cli journal kojin | tee -a "$log" | grep -c "商品売上" >/dev/null || fail "journal CSV"
cli trial-balance kojin | tee -a "$log" >/dev/null
cli tax kojin >>"$log"
cli trial-balance kojin --cp932 >"$root/tmp/tb.csv"
iconv -f CP932 -t UTF-8 "$root/tmp/tb.csv" | grep -q "^00現金," || fail "CP932 CSV"
cli print journal kojin --pdf journal.pdf
cli print trial-balance kojin --pdf tb.pdf
for pdf in journal tb; do
  pdftotext "$home/$pdf.pdf" - | tee -a "$log" | grep -c "現金" >/dev/null || fail "$pdf.pdf has no Japanese text"
  pdffonts "$home/$pdf.pdf" | tee -a "$log" | grep -iEc "IPA|Noto" >/dev/null || fail "$pdf.pdf has no Japanese font"
done

say "tallimo offscreen (QT_DEBUG_PLUGINS=1)"
errors='cannot open shared|Could not (load|find)|Cannot load|failed to load|not found|missing'
set +e
as_user QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 timeout 8 tallimo >"$cache/tallimo-clean-offscreen.txt" 2>&1
status=$?
set -e
grep -iE "$errors" "$cache/tallimo-clean-offscreen.txt" | tee -a "$log" || true
[[ $status -eq 124 ]] || fail "tallimo ended by itself (status $status): $cache/tallimo-clean-offscreen.txt"
grep -iqE "$errors" "$cache/tallimo-clean-offscreen.txt" && fail "see $cache/tallimo-clean-offscreen.txt"

say "tallimo under Xvfb"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >>"$log" 2>&1 &
xvfb_pid=$!
sleep 2
run=("${user_env[@]}" DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_DEBUG_PLUGINS=1 tallimo)
[[ $strace_gui == 1 ]] && run=(strace -f -e 'trace=openat,open,access,stat,newfstatat' -o "$cache/tallimo-clean-strace.txt" "${run[@]}")
"${run[@]}" >"$cache/tallimo-clean-xcb.txt" 2>&1 &
gui=$!
sleep 10
DISPLAY=$display import -window root "$shot"
kill -0 $gui 2>/dev/null || fail "tallimo under Xvfb ended early: $cache/tallimo-clean-xcb.txt"
# A new user is first asked for the business type, then for the name of
# the book: Enter takes the first type and the proposed name, and the main
# window follows.
press_return() {
  for win in $(DISPLAY=$display xdotool search --onlyvisible --name '' 2>/dev/null); do
    DISPLAY=$display xdotool windowfocus --sync "$win" key Return 2>/dev/null && break
  done
}
press_return
sleep 3
press_return
sleep 5
DISPLAY=$display import -window root "${shot%.png}-main.png"
kill -0 $gui 2>/dev/null || fail "tallimo under Xvfb ended after the business type: $cache/tallimo-clean-xcb.txt"
pkill -TERM -P $gui 2>/dev/null || true; kill $gui 2>/dev/null || true
wait $gui 2>/dev/null || true
kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
grep -iE "$errors" "$cache/tallimo-clean-xcb.txt" | tee -a "$log" || true
grep -iqE "$errors" "$cache/tallimo-clean-xcb.txt" && fail "see $cache/tallimo-clean-xcb.txt"
echo "screenshots: $shot ${shot%.png}-main.png" | tee -a "$log"
if [[ $strace_gui == 1 ]]; then
  echo "looked for and not found (plug-ins, fonts, translations, gconv):" | tee -a "$log"
  grep ENOENT "$cache/tallimo-clean-strace.txt" \
    | grep -E 'plugins|fonts|translations|gconv|\.qm' | grep -oE '"[^"]+"' | sort -u \
    | grep -vE '\.uuid|\.avx2|/home/tester/|local\.conf|_Jpan' | tee -a "$log" || true
fi

say "desktop entry and manual page"
desktop-file-validate "$root/usr/share/applications/tallimo.desktop" | tee -a "$log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || fail "desktop-file-validate"
in_root apt-get install -y -qq --no-install-recommends man-db >>"$log" 2>&1
for page in tallimo-cli tallimo; do
  as_user MANPAGER=cat MANWIDTH=80 man "$page" 2>&1 | tee -a "$log" | grep -c "^名前" >/dev/null \
    || fail "man $page"
done
grep -q "^troff:" "$log" && fail "troff warnings in the manual pages (see $log)"

say "apt-get purge tallimo"
in_root apt-get purge -y -qq tallimo >>"$log" 2>&1 || fail "apt-get purge tallimo"
for path in usr/bin/tallimo usr/bin/tallimo-cli usr/share/tallimo usr/share/applications/tallimo.desktop; do
  [[ ! -e $root/$path ]] || fail "/$path is left after the purge"
done

say "all checks passed"
