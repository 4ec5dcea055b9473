#!/usr/bin/env python3
"""Checks that tallimo-cli's trial balance and the balance reports of ledger
and hledger agree on every account of a generated book.

Usage: compare.py TRIAL_BALANCE_CSV LEDGER_OUT [HLEDGER_OUT]

The journal names accounts "A00:現金", "L35:資本金", ...: characters 1-2 are the
slot. ledger and hledger show debit balances positive and credit balances
negative; the trial balance shows every balance positive on its normal side,
so a credit-normal slot's balance is negated before comparing. For a corporate
book the retained-earnings row (slot 85) holds the balance carried forward
including the year's result, which is compared with minus the sum of slots
40-85 in the journal reports.
"""

import re
import sys
from decimal import Decimal


def debit_normal(slot):
    return (slot <= 19 or 48 <= slot <= 57 or 60 <= slot <= 79
            or slot in (81, 83, 84, 86))


def number(text):
    text = text.strip().replace(",", "")
    return Decimal(text) if text else Decimal(0)


def read_trial_balance(path):
    """slot -> (ZenKuri, Karikata, Kashikata, Zan), and the group records in
    file order (rows 0, 11, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 12)."""
    slots, groups = {}, []
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for line in lines[1:]:
        fields = line.split(",")
        if len(fields) != 5:
            raise SystemExit(f"{path}: unexpected record: {line}")
        if re.match(r"\d\d", fields[0]):
            slots[int(fields[0][:2])] = tuple(number(x) for x in fields[1:])
        else:
            groups.append(tuple(number(x) if x != ")" else None for x in fields[1:]))
    return slots, groups


ACCOUNT = re.compile(r"^\s*(-?[\d,]+(?:\.\d+)?)\s+([ALRCEX])(\d\d):")


def read_report(path):
    """slot -> balance from a flat ledger or hledger balance report."""
    balances = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ACCOUNT.match(line)
            if m:
                balances[int(m.group(3))] = number(m.group(1))
    return balances


def compare(tb_slots, report, name):
    errors = []
    for slot in sorted(set(tb_slots) | set(report)):
        if slot == 85:
            continue
        if slot not in tb_slots:
            errors.append(f"{name}: slot {slot:02d} has a balance but no trial-balance record")
            continue
        zan = tb_slots[slot][3]
        expected = zan if debit_normal(slot) else -zan
        got = report.get(slot, Decimal(0))
        if got != expected:
            errors.append(f"{name}: slot {slot:02d}: {got} (trial balance {zan})")
    if 85 in tb_slots:
        carried = tb_slots[85][3]
        result = -sum((report.get(s, Decimal(0)) for s in range(40, 86)), Decimal(0))
        if carried != result:
            errors.append(f"{name}: slot 85: {result} (trial balance {carried})")
    return errors


def main():
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    tb_slots, groups = read_trial_balance(sys.argv[1])
    errors = []
    # A balanced book: total assets equal liabilities and net assets.
    if len(groups) == 13 and groups[0][3] != groups[2][3]:
        errors.append(f"trial balance: assets {groups[0][3]} != liabilities and net assets {groups[2][3]}")
    reports = [("ledger", sys.argv[2])] + ([("hledger", sys.argv[3])] if len(sys.argv) == 4 else [])
    for name, path in reports:
        report = read_report(path)
        if not report:
            errors.append(f"{name}: no balances in {path}")
        errors += compare(tb_slots, report, name)
    if errors:
        print("\n".join(errors[:40]))
        print(f"不一致: {len(errors)} 件")
        return 1
    used = sum(1 for s, v in tb_slots.items() if any(v))
    print(f"一致: {used} 科目（{', '.join(n for n, _ in reports)}）")
    return 0


if __name__ == "__main__":
    sys.exit(main())
