#include "trialbalance.h"

#include "model/date.h"
#include "model/text.h"

namespace tallimo {

namespace {

// Every cell is read back from its text, as the panel, the printout and the
// year-end see it; an empty cell reads as 0. Cells hold FixedAmount texts,
// which read back exactly, so every figure is the exact sum of the amounts
// it stands for; an opening balance with more than four decimals is rounded
// to four, as any amount.
FixedAmount Val(const QString& cell) {
    return FixedAmount::parse(cell);
}

void Put(QString& cell, FixedAmount value) {
    cell = PlainNumberText(value);
}

// Adding to a cell reads it, adds and writes the sum back, so an empty cell
// becomes "0" at its first addition even when the added value is 0.
void AddTo(QString& cell, FixedAmount value) {
    Put(cell, Val(cell) + value);
}

// The magnitude; the most negative amount has none in range.
FixedAmount Abs(FixedAmount value) {
    return value < FixedAmount() ? FixedAmount() - value : value;
}

// Sums the counted postings per slot. The journal may hold a million lines, so
// this reads the columns through views and keeps the sums as FixedAmount; the
// result is the same as writing every partial sum back into the cell, since
// FixedAmount is exact and PlainNumberText writes it exactly.
PostingSums SumPostings(const Journal& journal, QStringView cutOffDate) {
    const std::optional<QDate> cut = ParseDate(cutOffDate);
    const int cutKey = cut ? DayKey(*cut) : 0;
    PostingSums sums;
    for (const QString& line : journal) {
        const QStringView view(line);
        if (cut) {
            // A line whose day cannot be read is not known to be on or before
            // the cut-off.
            const int key = LineDayKey(view);
            if (key < 0 || key > cutKey) continue;
        }
        // Lines carry account numbers 00 to 86; a damaged number must not reach
        // outside the chart.
        sums.add(LineKarikataNo(view), LineKashikataNo(view), LineKingaku(view));
    }
    return sums;
}

std::optional<int> CutKey(QStringView cutOffDate) {
    const std::optional<QDate> cut = ParseDate(cutOffDate);
    if (!cut) return std::nullopt;
    return DayKey(*cut);
}

// The result rows 5 to 12 from the sections' balances, and the retained
// earnings on the liabilities side. Throws AmountOverflow.
void PutResultRows(TrialBalance& tb, const AccountBook& book) {
    const auto& accounts = book.chart.accounts;
    auto Z = [&](int n) { return Val(accounts[n].ZenKuri); };
    auto D = [&](int n) { return Val(tb.Karikata[n]); };
    auto C = [&](int n) { return Val(tb.Kashikata[n]); };
    auto B = [&](int n) { return Val(tb.Zan[n]); };
    auto zanG = [&](int row) { return Val(tb.ZanG[row]); };

    // A profit line stands on the credit side, a loss on the debit side.
    for (int row = 5; row <= 9; ++row) {
        const FixedAmount value = zanG(row);
        if (value < FixedAmount()) {
            Put(tb.KarikataG[row], Abs(value));
        } else {
            Put(tb.KashikataG[row], value);
        }
    }

    tb.ZenKuriG[11] = tb.ZenKuriG[9];
    tb.KarikataG[11] = tb.KarikataG[9];
    tb.KashikataG[11] = tb.KashikataG[9];
    tb.ZanG[11] = tb.ZanG[9];

    // The year's result and the amount brought forward belong to the
    // liabilities side, so that rows 0 and 1 agree in a balanced book.
    constexpr int r = kRetainedEarningsSlot;
    Put(tb.ZenKuriG[1], (Val(tb.ZenKuriG[1]) + Val(tb.ZenKuriG[11])) + Z(r));
    Put(tb.KarikataG[1], (Val(tb.KarikataG[1]) + Val(tb.KarikataG[11])) + D(r));
    Put(tb.KashikataG[1], (Val(tb.KashikataG[1]) + Val(tb.KashikataG[11])) + C(r));
    Put(tb.ZanG[1], (Val(tb.ZanG[1]) + Val(tb.ZanG[11])) + B(r));

    Put(tb.ZenKuriG[10], Z(r));
    Put(tb.KarikataG[10], D(r));
    Put(tb.KashikataG[10], C(r));
    Put(tb.ZanG[10], B(r));

    Put(tb.ZenKuriG[12], Val(tb.ZenKuriG[9]) + Val(tb.ZenKuriG[10]));
    Put(tb.KarikataG[12], Val(tb.KarikataG[9]) + Val(tb.KarikataG[10]));
    Put(tb.KashikataG[12], Val(tb.KashikataG[9]) + Val(tb.KashikataG[10]));
    Put(tb.ZanG[12], Val(tb.ZanG[9]) + Val(tb.ZanG[10]));

    if (book.type == BusinessType::Corporate) {
        // The retained-earnings row of the balance sheet shows the balance
        // carried forward including the year's result; row 11 then shows the
        // result only in its debit or credit cell.
        tb.Karikata[r] = tb.KarikataG[12];
        tb.Kashikata[r] = tb.KashikataG[12];
        tb.Zan[r] = tb.ZanG[12];
        tb.ZenKuriG[10].clear();
        tb.ZanG[11] = QStringLiteral(")");
    }
}

}  // namespace

PostingTally::PostingTally(const Journal& journal, QStringView cutOffDate)
    : cutOffText_(cutOffDate.toString()), cutKey_(CutKey(cutOffDate)) {
    QString start;
    for (qsizetype row = 0; row < journal.size(); ++row) {
        journal.lineStartInto(row, col::kCredit + 2, start);
        change(start, true);
    }
}

void PostingTally::change(QStringView line, bool adding) {
    if (cutKey_) {
        // As SumPostings: a line whose day cannot be read is not counted.
        const int key = LineDayKey(line);
        if (key < 0 || key > *cutKey_) return;
    }
    const int debit = LineKarikataNo(line), credit = LineKashikataNo(line);
    const bool debitIn = debit >= 0 && debit < kSlotCount;
    const bool creditIn = credit >= 0 && credit < kSlotCount;
    if (!debitIn && !creditIn) return;
    const FixedAmount amount = LineKingaku(line);
    const qsizetype step = adding ? 1 : -1;
    if (debitIn) {
        const auto n = size_t(debit);
        sums_.debit[n] = adding ? sums_.debit[n] + amount : sums_.debit[n] - amount;
        debitCount_[n] += step;
        sums_.debitTouched[n] = debitCount_[n] > 0;
    }
    if (creditIn) {
        const auto n = size_t(credit);
        sums_.credit[n] = adding ? sums_.credit[n] + amount : sums_.credit[n] - amount;
        creditCount_[n] += step;
        sums_.creditTouched[n] = creditCount_[n] > 0;
    }
}

PostingSums& PostingSums::operator+=(const PostingSums& other) {
    for (size_t n = 0; n < size_t(kSlotCount); ++n) {
        debit[n] += other.debit[n];
        credit[n] += other.credit[n];
        debitTouched[n] = debitTouched[n] || other.debitTouched[n];
        creditTouched[n] = creditTouched[n] || other.creditTouched[n];
    }
    return *this;
}

TrialBalance TrialBalanceFromSums(const AccountBook& book, const PostingSums& sums) {
    TrialBalance tb;  // every cell starts empty

    for (int n = 0; n < kSlotCount; ++n) {
        if (sums.debitTouched[n]) tb.Karikata[n] = PlainNumberText(sums.debit[n]);
        if (sums.creditTouched[n]) tb.Kashikata[n] = PlainNumberText(sums.credit[n]);
    }

    const auto& accounts = book.chart.accounts;
    auto Z = [&](int n) { return Val(accounts[n].ZenKuri); };
    auto D = [&](int n) { return Val(tb.Karikata[n]); };
    auto C = [&](int n) { return Val(tb.Kashikata[n]); };
    auto B = [&](int n) { return Val(tb.Zan[n]); };

    // Balances; slot 86 belongs to no statement and gets none.
    for (int n = 0; n < kUnusedSlot; ++n) {
        if (DebitNormal(n)) {
            Put(tb.Zan[n], (Z(n) + D(n)) - C(n));
        } else {
            Put(tb.Zan[n], (Z(n) - D(n)) + C(n));
        }
    }

    auto addSlots = [&](int row, int first, int last) {
        for (int n = first; n <= last; ++n) {
            AddTo(tb.ZenKuriG[row], Z(n));
            AddTo(tb.KarikataG[row], D(n));
            AddTo(tb.KashikataG[row], C(n));
            AddTo(tb.ZanG[row], B(n));
        }
    };
    // Returns and closing stock are taken off the section; the debit and credit
    // totals are shown as magnitudes, the opening and closing values keep their
    // sign.
    auto subtractPair = [&](int row, int p, int q) {
        Put(tb.ZenKuriG[row], (Val(tb.ZenKuriG[row]) - Z(p)) - Z(q));
        Put(tb.KarikataG[row], Abs((Val(tb.KarikataG[row]) - D(p)) - D(q)));
        Put(tb.KashikataG[row], Abs((Val(tb.KashikataG[row]) - C(p)) - C(q)));
        Put(tb.ZanG[row], (Val(tb.ZanG[row]) - B(p)) - B(q));
    };

    addSlots(0, 0, 19);
    addSlots(1, 20, 39);
    addSlots(2, 40, 47);
    subtractPair(2, 48, 49);
    addSlots(3, 50, 57);
    subtractPair(3, 58, 59);
    addSlots(4, 60, 79);

    auto zanG = [&](int row) { return Val(tb.ZanG[row]); };
    Put(tb.ZanG[5], zanG(2) - zanG(3));
    Put(tb.ZanG[6], zanG(5) - zanG(4));
    Put(tb.ZanG[7], (zanG(6) + B(80)) - B(81));
    Put(tb.ZanG[8], (zanG(7) + B(82)) - B(83));
    Put(tb.ZanG[9], zanG(8) - B(84));

    PutResultRows(tb, book);
    return tb;
}

Result<TrialBalance> RecomputeTrialBalance(const AccountBook& book, QStringView cutOffDate) {
    return WithinAmountRange(
        [&] { return TrialBalanceFromSums(book, SumPostings(book.journal, cutOffDate)); });
}

FixedAmount OpeningBalanceGap(const AccountBook& book) {
    FixedAmount gap;
    for (int s = 0; s < 20; ++s) gap += Val(book.chart.accounts[size_t(s)].ZenKuri);
    for (int s = 20; s < 40; ++s) gap -= Val(book.chart.accounts[size_t(s)].ZenKuri);
    return gap - Val(book.chart.accounts[kRetainedEarningsSlot].ZenKuri);
}

namespace {

// A group's caption without the mark the sheet puts before it.
QString CaptionWithoutMark(const QString& caption) {
    if (caption.startsWith(u'■') || caption.startsWith(u'○')) return caption.mid(1);
    return caption;
}

// "1234567.5" as "1,234,567.5".
QString GroupedFigure(const QString& plain) {
    const qsizetype point = plain.indexOf(u'.');
    QString whole = point < 0 ? plain : plain.left(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    return point < 0 ? whole : whole + plain.mid(point);
}

}  // namespace

QString OpeningBalanceGapNotice(const AccountBook& book) {
    const Result<FixedAmount> gap = WithinAmountRange([&book] { return OpeningBalanceGap(book); });
    if (!gap || gap->isZero()) return {};
    QString assets = CaptionWithoutMark(book.chart.groups[0].Goukei);
    QString liabilities = CaptionWithoutMark(book.chart.groups[1].Goukei);
    const bool assetsLarger = *gap > FixedAmount();
    if (!assetsLarger) std::swap(assets, liabilities);
    // The most negative amount has no positive counterpart; its text does.
    QString magnitude = PlainNumberText(*gap);
    if (magnitude.startsWith(u'-')) magnitude.remove(0, 1);
    return QStringLiteral("※前期繰越額が一致していません：%1が%2より %3 多くなっています")
        .arg(assets, liabilities, GroupedFigure(magnitude));
}

QString LastPostingDay(const Journal& journal) {
    if (journal.isEmpty()) return {};
    // The latest day, wherever its line stands, so that the default cut-off
    // counts every posting the journal and monthly reports count.
    if (const std::optional<DayRange> days = JournalDayRange(journal))
        return FormatDate(QDate(days->last / 10000, days->last / 100 % 100, days->last % 100));
    return LineColumns(journal.constLast(), col::kDay, col::kDayLen).toString();
}

const std::vector<TrialBalanceRecord>& TrialBalanceRecordOrder() {
    static const std::vector<TrialBalanceRecord> order = [] {
        std::vector<TrialBalanceRecord> rows;
        const auto accounts = [&](int first, int last) {
            for (int n = first; n <= last; ++n) rows.push_back({false, n});
        };
        const auto group = [&](int g) { rows.push_back({true, g}); };
        accounts(0, 19);
        group(0);
        accounts(20, 39);
        group(11);
        accounts(kRetainedEarningsSlot, kRetainedEarningsSlot);
        group(1);
        accounts(40, 49);
        group(2);
        accounts(50, 59);
        group(3);
        group(5);
        accounts(60, 79);
        group(4);
        group(6);
        accounts(80, 81);
        group(7);
        accounts(82, 83);
        group(8);
        accounts(84, 84);
        group(9);
        group(10);
        group(12);
        return rows;
    }();
    return order;
}

}  // namespace tallimo
