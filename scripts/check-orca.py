#!/usr/bin/python3
"""Presses keys in the running program while Orca runs, ends Orca, and reads
from its debug log (the first argument; Orca's process id is the second) what
Orca would have said after each key: the entry bar's fields by name and role,
記帳 as a button, the tax category by its value and its changes. Orca writes
its log in blocks, so the log is read once Orca has ended. Run by
check-orca.sh."""
import os
import re
import signal
import subprocess
import sys
import time

from a11y_common import check, failures, find_app

log_file, orca_pid = sys.argv[1], int(sys.argv[2])
MODIFIERS = {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R"}
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: ?\{.*)?$")
KEY = re.compile(r"^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '(.*?)'")


def utterances_by_key():
    """[(key, [utterance, ...])] in the order the keys were pressed; the
    echo of the key itself, spoken while Orca handles the key, is left out."""
    keys = []
    in_key = False
    with open(log_file, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            started = KEY.match(line)
            if started:
                in_key = True
                if started.group(1) not in MODIFIERS:
                    keys.append((started.group(1), []))
                continue
            if line.startswith("^^^^^ PROCESS ATSPI_KEY"):
                in_key = False
                continue
            spoken = SPOKEN.search(line)
            if spoken and not in_key and keys:
                keys[-1][1].append(spoken.group(1).strip())
    return keys


if find_app() is None:
    print("FAIL tallimo is not on the accessibility bus")
    sys.exit(1)
# Orca's log tells nothing while it runs: give it time to start.
time.sleep(6)
subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "tallimo",
                "windowactivate", "--sync"], check=False, timeout=10)
time.sleep(1.5)

# The window opens with the date field focused; Tab and back reach it again.
# Then on to 記帳 and the tax switch, which is switched on; back to the tax
# category, which is changed once.
pressed = ["Tab", "shift+Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space",
           "shift+Tab", "shift+Tab", "Down"]
for combo in pressed:
    subprocess.run(["xdotool", "key", "--clearmodifiers", combo], check=True)
    time.sleep(0.8)
time.sleep(1.5)

os.kill(orca_pid, signal.SIGTERM)
for _ in range(100):
    if not os.path.exists("/proc/%d" % orca_pid):
        break
    time.sleep(0.1)

heard = utterances_by_key()
for (key, said), combo in zip(heard, pressed):
    print("     %-10s %-9s -> %s" % (combo, key, said))
check(len(heard) == len(pressed), "Orca saw the %d keys (it saw %d)" % (len(pressed), len(heard)))
if len(heard) == len(pressed):
    said = [" | ".join(s) for _, s in heard]
    expected = [(1, "日付", "text"), (2, "借方", "combo box"), (3, "貸方", "combo box"),
                (4, "摘要", "text"), (5, "金額", "text"), (6, "記帳", "push button"),
                (7, "消費税区分", "check box"), (10, "消費税区分", "combo box")]
    for index, name, role in expected:
        check(name in said[index] and role in said[index],
              "%s is read as its name and role (%s): %s" % (name, role, said[index]))
    # The fields' values come after their names: the date field holds a date.
    check(re.search(r"日付.*\d{4}/\d\d/\d\d", said[1]) is not None,
          "the date field's value follows its name: %s" % said[1])
    check(re.search(r"消費税区分 combo box[^|]*\| \S", said[10]) is not None,
          "the tax category's value follows its name: %s" % said[10])
    check(said[11] != "" and said[11] not in said[10],
          "a change of the tax category is read: %s" % said[11])

sys.exit(1 if failures else 0)
