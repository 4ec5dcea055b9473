#include "accounts/monthlytrend.h"

#include "model/bookyear.h"
#include "model/date.h"
#include "model/journal.h"
#include "model/text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace tallimo {

namespace {

// Months counted from year 0, so that consecutive months differ by one.
int MonthNumber(int dayKey) {
    return (dayKey / 10000) * 12 + (dayKey / 100 % 100) - 1;
}

QDate FirstDayOf(int monthNumber) {
    return QDate(monthNumber / 12, monthNumber % 12 + 1, 1);
}

// Where a row takes its figures from in a trial balance.
struct RowSource {
    bool group;
    int index;
    bool balance;
};

// The rows in the order of the trial-balance records; the balance sheet ends
// where the sales section begins.
std::vector<RowSource> RowOrder() {
    std::vector<RowSource> rows;
    bool balance = true;
    for (const TrialBalanceRecord& row : TrialBalanceRecordOrder()) {
        if (!row.group && row.index == 40) balance = false;
        rows.push_back({row.group, row.index, balance});
    }
    return rows;
}

// The balance a row shows in a trial balance. A corporate book's year's
// result (group 11) shows only a bracket in its balance cell and the result
// in its debit or credit cell; its balance is that of group 9.
FixedAmount BalanceIn(const TrialBalance& tb, const RowSource& row) {
    if (!row.group) return FixedAmount::parse(tb.Zan[size_t(row.index)]);
    const size_t g = size_t(row.index == 11 ? 9 : row.index);
    return FixedAmount::parse(tb.ZanG[g]);
}

QString OpeningIn(const AccountBook& book, const TrialBalance& tb, const RowSource& row) {
    const QString& shown =
        row.group ? tb.ZenKuriG[size_t(row.index)] : book.chart.accounts[size_t(row.index)].ZenKuri;
    if (TrimBlanksView(shown).isEmpty()) return {};
    return PlainNumberText(FixedAmount::parse(shown));
}

bool IsZeroText(const QString& text) {
    return text.isEmpty() || FixedAmount::parse(text).isZero();
}

// The postings' sums of each month that holds a posting, in month order, and
// the day of the first posting in the journal's order (-1 when none).
struct MonthSums {
    std::map<int, PostingSums> months;
    int firstPostingKey = -1;
};

// One pass over the journal: each posting into its month's sums. Only months
// that hold postings take room, so a posting centuries away costs one month.
MonthSums SumsPerMonth(const Journal& journal) {
    MonthSums sums;
    auto current = sums.months.end();
    for (const QString& line : journal) {
        const QStringView view(line);
        const int key = LineDayKey(view);
        if (key < 0) continue;
        if (sums.firstPostingKey < 0) sums.firstPostingKey = key;
        const int month = MonthNumber(key);
        // The journal is in date order: the month is mostly the last one's.
        if (current == sums.months.end() || current->first != month)
            current = sums.months.try_emplace(month).first;
        current->second.add(LineKarikataNo(view), LineKashikataNo(view), LineKingaku(view));
    }
    return sums;
}

// The months the trend shows: from the earliest posting's to the latest's,
// leaving out those that lie outside the book's year and hold no posting.
std::vector<int> ShownMonths(const MonthSums& sums, const std::optional<BookYear>& year) {
    std::vector<int> shown;
    if (sums.months.empty()) return shown;
    const int first = sums.months.begin()->first, last = sums.months.rbegin()->first;
    if (year) {
        const int yearFirst = std::max(first, MonthNumber(year->firstKey));
        const int yearLast = std::min(last, MonthNumber(year->lastKey));
        for (int m = yearFirst; m <= yearLast; ++m) shown.push_back(m);
    }
    for (const auto& [month, posted] : sums.months) shown.push_back(month);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
}

// A row's caption and opening balance, before any month is added.
MonthlyTrendRow StartedRow(const AccountBook& book, const TrialBalance& before,
                           const RowSource& source) {
    const ChartOfAccounts& chart = book.chart;
    MonthlyTrendRow row;
    row.group = source.group;
    row.index = source.index;
    row.balance = source.balance;
    if (source.group) {
        row.caption = TrimBlanks(chart.groups[size_t(source.index)].Goukei);
    } else {
        QString name = TrimBlanks(chart.accounts[size_t(source.index)].KamoName);
        if (name.isEmpty()) name = QStringLiteral(" -");
        row.caption = KamoNo(source.index) + name;
    }
    if (source.balance) row.opening = OpeningIn(book, before, source);
    return row;
}

// Whether the row is left out: hidden, or an account whose figures are all 0
// or empty.
bool LeftOut(const ChartOfAccounts& chart, const RowSource& source, const MonthlyTrendRow& row) {
    const bool visible = source.group ? chart.groups[size_t(source.index)].Visible
                                      : chart.accounts[size_t(source.index)].Visible;
    if (!visible) return true;
    return !source.group && IsZeroText(row.opening) && IsZeroText(row.total) &&
           std::all_of(row.months.begin(), row.months.end(), IsZeroText);
}

MonthlyTrend Computed(const AccountBook& book, QStringView fileName) {
    MonthlyTrend trend;
    const MonthSums sums = SumsPerMonth(book.journal);
    // Without a posting there are no months; the rows still show the opening
    // balances.
    const std::vector<int> shown =
        ShownMonths(sums, YearOfBook(book.type, fileName, sums.firstPostingKey));
    const int monthCount = int(shown.size());

    const std::vector<RowSource> order = RowOrder();
    // Before every posting: the balances the first month's changes start from.
    PostingSums running;
    const TrialBalance before = TrialBalanceFromSums(book, running);
    std::vector<FixedAmount> previous(order.size()), sumOfChanges(order.size());
    std::vector<MonthlyTrendRow> rows(order.size());
    for (size_t r = 0; r < order.size(); ++r) {
        previous[r] = BalanceIn(before, order[r]);
        rows[r] = StartedRow(book, before, order[r]);
        rows[r].months.reserve(monthCount);
    }

    for (int m = 0; m < monthCount; ++m) {
        trend.months.append(FirstDayOf(shown[size_t(m)]));
        if (const auto posted = sums.months.find(shown[size_t(m)]); posted != sums.months.end())
            running += posted->second;
        const TrialBalance tb = TrialBalanceFromSums(book, running);
        for (size_t r = 0; r < order.size(); ++r) {
            const FixedAmount balance = BalanceIn(tb, order[r]);
            if (order[r].balance) {
                rows[r].months.append(PlainNumberText(balance));
            } else {
                const FixedAmount change = balance - previous[r];
                sumOfChanges[r] += change;
                rows[r].months.append(PlainNumberText(change));
            }
            previous[r] = balance;
        }
    }

    for (size_t r = 0; r < order.size(); ++r) {
        MonthlyTrendRow& row = rows[r];
        row.total = PlainNumberText(order[r].balance ? previous[r] : sumOfChanges[r]);
        if (!LeftOut(book.chart, order[r], row)) trend.rows.append(std::move(row));
    }
    return trend;
}

}  // namespace

const MonthlyTrendRow* MonthlyTrend::groupRow(int group) const {
    for (const MonthlyTrendRow& row : rows)
        if (row.group && row.index == group) return &row;
    return nullptr;
}

QString MonthlyTrend::label(qsizetype row) const {
    const MonthlyTrendRow& shown = rows[row];
    if (!shown.group) return shown.caption;
    const QStringView name = WithoutSheetMark(shown.caption);
    for (const MonthlyTrendRow& other : rows)
        if (other.group && other.balance != shown.balance &&
            WithoutSheetMark(other.caption) == name)
            return shown.caption +
                   (shown.balance ? QStringLiteral("累計") : QStringLiteral("当月"));
    return shown.caption;
}

QStringView WithoutSheetMark(QStringView caption) {
    if (caption.startsWith(u'○') || caption.startsWith(u'■')) return caption.sliced(1);
    return caption;
}

QString MonthText(QDate month) {
    return month.toString(u"yyyy/MM");
}

Result<MonthlyTrend> ComputeMonthlyTrend(const AccountBook& book, QStringView fileName) {
    return WithinAmountRange([&] { return Computed(book, fileName); });
}

}  // namespace tallimo
