#!/usr/bin/python3
"""Reads the running program as a screen reader does, over AT-SPI, and checks
what one needs: named fields and buttons, the journal lines as list items,
the trial-balance sheet as a table of names and figures, and the focus
following the keyboard in the list and on the sheet. Writes the tree it saw
to the file given as the first argument. Run by check-accessibility.sh."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from a11y_common import check, failures, find_app

tree_file = sys.argv[1]


def walk(node, depth=0, out=None, limit=40):
    if out is None:
        out = []
    out.append((depth, node))
    if depth < limit:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, depth + 1, out, limit)
    return out


def describe(node):
    states = node.getState().getStates()
    mark = " focused" if pyatspi.STATE_FOCUSED in states else ""
    return "[%s] %r%s" % (node.getRoleName(), node.name, mark)


def snapshot(app, title):
    nodes = walk(app)
    with open(tree_file, "a", encoding="utf-8") as f:
        f.write("== %s\n" % title)
        for depth, node in nodes:
            f.write("  " * depth + describe(node) + "\n")
    return [n for _, n in nodes]


def named(nodes, role, name):
    return [n for n in nodes if n.getRoleName() == role and n.name == name]


def keys(*combos):
    for combo in combos:
        subprocess.run(["xdotool", "key", "--clearmodifiers", combo], check=True)
        time.sleep(0.4)


def focus_events_for(action, seconds=3.0):
    """The names of the objects reported focused while `action` runs."""
    seen = []

    def on_event(event):
        if event.type.startswith("focus") or event.detail1 == 1:
            seen.append((event.source.getRoleName(), event.source.name))

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused", "focus:")

    def run():
        action()
        return False

    GLib.timeout_add(300, run)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_event, "object:state-changed:focused", "focus:")
    return seen


app = find_app()
if app is None:
    print("FAIL tallimo is not on the accessibility bus")
    sys.exit(1)
time.sleep(1.5)
subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "tallimo",
                "windowactivate", "--sync"], check=False, timeout=10)
time.sleep(0.5)
open(tree_file, "w").close()

nodes = snapshot(app, "journal screen")
for role, name in [("text", "日付"), ("text", "摘要"), ("text", "金額"), ("combo box", "借方"),
                   ("combo box", "貸方"), ("push button", "記帳"), ("push button", "保存"),
                   ("push button", "印刷"), ("push button", "行を削除します"),
                   ("push button", "かんたん記帳"), ("text", "ファイル名称")]:
    check(bool(named(nodes, role, name)), "%s named %s" % (role, name))

journal = named(nodes, "list", "仕訳日記帳")
check(bool(journal), "the journal is a list")
if journal:
    items = [journal[0].getChildAtIndex(i) for i in range(journal[0].childCount)]
    check(len(items) == 3 and all(i.getRoleName() == "list item" for i in items),
          "the journal's three lines are list items")
    check(any("売上入金" in (i.name or "") for i in items), "a line reads its description")

    # Home and Down in the list move through its lines.
    journal[0].queryComponent().grabFocus()
    time.sleep(0.3)
    seen = focus_events_for(lambda: keys("Home", "Down"))
    print("     focus events:", [(r, n[:16]) for r, n in seen])
    check(("list item", items[0].name) in seen and ("list item", items[1].name) in seen,
          "Home and Down in the journal announce the first and the second line")

keys("ctrl+3")
time.sleep(0.5)
nodes = snapshot(app, "trial-balance screen")
for name in ["次年度ファイルを作成し繰越処理をします", "消費税関係の計算をします"]:
    check(bool(named(nodes, "push button", name)), "push button named %s" % name)
tables = [n for n in nodes if n.getRoleName() == "table"]
check(bool(tables), "the trial-balance sheet is a table")
if tables:
    table = tables[0]
    cells = [table.getChildAtIndex(i) for i in range(min(table.childCount, 10))]
    # The book's first account has no name; the second is 当座預金.
    check([c.name for c in cells[5:7]] == ["当座預金", "1000"],
          "a row reads the account's name and its opening balance")
    check(any(c.name == "120000" for c in cells), "a row reads the account's figures")
    # From the cut-off date Tab reaches the sheet; Right moves to the other half.
    cutoff = named(nodes, "text", "期首～")
    check(bool(cutoff), "the cut-off date is named")
    if cutoff:
        cutoff[0].queryComponent().grabFocus()
        time.sleep(0.3)
    seen = focus_events_for(lambda: keys("Tab", "Down"))
    print("     focus events:", [(r, n[:16]) for r, n in seen])
    check(("table", "試算表") in seen, "Tab reaches the sheet")
    check(("table cell", "当座預金") in seen, "Down on the sheet announces the next account")
    snapshot(app, "trial-balance screen, the sheet focused")

sys.exit(1 if failures else 0)
