/*
 * Tests ComputeMonthlyTrend, which gives one row per account or group with an opening figure, one
 * figure per month and a total. Balance-sheet rows show the balance at each month's end, with the
 * last one as the total. Statement rows show each month's movement, with their sum as the total.
 * Fixed cases check chosen rows and month lists. Every case and every generated book is also
 * compared, row by row, with a reference built only from trial balances recomputed at each month's
 * last day. Further tests cover the labels of the two result rows, the empty journal and a balance
 * that leaves the range.
 */
#include "accounts/monthlytrend.h"

#include "../support/book.h"
#include "model/date.h"
#include "output/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace tallimo {
namespace {

using test::Posting;

// The monthly trend as the trial-balance records at each month's last day
// give it: a reference that shares nothing with the one-pass computation but
// the trial balance itself.
struct ReferenceRow {
    QString caption, opening;
    QStringList months;
    QString total;
};

// Puts a figure in the same text form the trend uses, so that texts written differently but
// holding equal values compare equal.
QString Plain(const QString& text) {
    return PlainNumberText(FixedAmount::parse(text));
}

// The balance field of a record; the corporate year's result shows a bracket
// there, its value standing in the debit or credit field.
FixedAmount RecordBalance(const QStringList& fields) {
    // The bracket marks the corporate result row; its value is then field 3 minus field 2.
    if (fields[4] == u")") return FixedAmount::parse(fields[3]) - FixedAmount::parse(fields[2]);
    return FixedAmount::parse(fields[4]);
}

QList<ReferenceRow> Reference(const AccountBook& book, const QList<QDate>& months) {
    // Each call recomputes the trial balance up to the given day, renders it as CSV, drops the
    // first (heading) line, and splits each record into fields.
    auto records = [&](const QString& cutOff) {
        const Result<TrialBalance> tb = RecomputeTrialBalance(book, cutOff);
        EXPECT_TRUE(tb);
        QList<QStringList> fields;
        const QStringList csv = TrialBalanceCsv(book, *tb);
        for (qsizetype i = 1; i < csv.size(); ++i) fields.append(csv[i].split(u','));
        return fields;
    };
    // A cut-off before every posting.
    const auto before = records(FormatDate(months.first().addDays(-1)));
    QList<QList<QStringList>> atMonthEnd;
    for (const QDate& m : months)
        atMonthEnd.append(records(FormatDate(m.addMonths(1).addDays(-1))));

    // Records before the first caption beginning with "40" are balance-sheet rows; the rest are
    // statement rows.
    const qsizetype salesStart =
        std::find_if(before.begin(), before.end(),
                     [](const auto& f) { return f[0].startsWith(u"40"); }) -
        before.begin();
    QList<ReferenceRow> rows;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const bool balance = i < salesStart;
        ReferenceRow row{before[i][0], {}, {}, {}};
        FixedAmount previous = RecordBalance(before[i]), sum;
        for (const auto& tb : atMonthEnd) {
            const FixedAmount now = RecordBalance(tb[i]);
            // For example, cash with opening 100000 and month ends 150000, 120000, 120000 shows
            // those balances, while sales with month ends 50000, 50000, 70000 shows the movements
            // 50000, 0, 20000.
            row.months.append(PlainNumberText(balance ? now : now - previous));
            sum += now - previous;
            previous = now;
        }
        // Only balance-sheet rows carry an opening figure, and only when the record has one.
        if (balance && !before[i][1].isEmpty()) row.opening = Plain(before[i][1]);
        row.total = PlainNumberText(balance ? previous : sum);
        // Captions not starting with a digit are group rows, which are kept even when all zero. An
        // account row that is zero everywhere is left out, as the trend leaves it out.
        const bool group = !row.caption.front().isDigit();
        auto zero = [](const QString& t) { return FixedAmount::parse(t).isZero(); };
        if (!group && zero(row.opening) && zero(row.total) &&
            std::all_of(row.months.begin(), row.months.end(), zero))
            continue;
        rows.append(row);
    }
    return rows;
}

void ExpectMatchesReference(const AccountBook& book, const MonthlyTrend& trend) {
    const QList<ReferenceRow> expected = Reference(book, trend.months);
    // The trend must give the same rows in the same order as the reference, not merely a subset of
    // them.
    ASSERT_EQ(trend.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const MonthlyTrendRow& got = trend.rows[i];
        SCOPED_TRACE(expected[i].caption.toStdString());
        EXPECT_EQ(got.caption, expected[i].caption);
        EXPECT_EQ(got.opening, expected[i].opening);
        EXPECT_EQ(got.months, expected[i].months);
        EXPECT_EQ(got.total, expected[i].total);
    }
}

const MonthlyTrendRow* Row(const MonthlyTrend& trend, const QString& caption) {
    for (const MonthlyTrendRow& row : trend.rows)
        if (row.caption == caption) return &row;
    return nullptr;
}

// A row expected with its opening, month and total figures.
struct Figures {
    const char16_t* caption;
    QString opening;
    QStringList months;
    QString total;
};

struct Case {
    const char* name;
    test::Book book;
    QStringList months;
    std::vector<Figures> figures;
    std::vector<const char16_t*> absent;
};

Posting On(const char* day, qint64 amount, int debit, int credit) {
    return Posting().on(day).amount(amount).debit(debit).credit(credit);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Cash opens at 100000 and ends the months at 150000, 120000 and 120000. ■当期純損益 gives each
    // month's result (50000, -30000, 20000) and ○当期純損益 its running total (50000, 20000, 40000).
    // ■資産合計 reaches 140000 in June: cash 120000 plus 20000 receivable. Slots 01 and 62, never
    // touched, have no row.
    cases.push_back({"ThreeMonthsWithOpeningBalances",
                     test::Book()
                         .opening(0, "100000")
                         .opening(35, "100000")
                         .postings({On("2024/04/03", 50000, 0, 40), On("2024/05/10", 30000, 61, 0),
                                    On("2024/06/30", 20000, 8, 40)}),
                     {"2024/04", "2024/05", "2024/06"},
                     {{u"00現金", "100000", {"150000", "120000", "120000"}, "120000"},
                      {u"08売掛金", {}, {"0", "0", "20000"}, "20000"},
                      {u"40売上高１", {}, {"50000", "0", "20000"}, "70000"},
                      {u"61地代家賃", {}, {"0", "30000", "0"}, "30000"},
                      {u"■当期純損益", {}, {"50000", "-30000", "20000"}, "40000"},
                      {u"○当期純損益", {}, {"50000", "20000", "40000"}, "40000"},
                      {u"■資産合計", "100000", {"150000", "120000", "140000"}, "140000"}},
                     {u"01普通預金", u"62水道光熱費"}});
    // May has no postings but is still listed: the balance row carries its April figure forward
    // and the statement rows show 0.
    cases.push_back({"EmptyMonthInTheMiddle",
                     test::Book().opening(1, "5000").postings(
                         {On("2024/04/30", 1000, 1, 40), On("2024/06/01", 300, 62, 1)}),
                     {"2024/04", "2024/05", "2024/06"},
                     {{u"01普通預金", "5000", {"6000", "6000", "5700"}, "5700"},
                      {u"40売上高１", {}, {"1000", "0", "0"}, "1000"},
                      {u"62水道光熱費", {}, {"0", "0", "300"}, "300"}},
                     {}});
    // The last day of a month belongs to it, the first of the next does not;
    // a leap day too.
    cases.push_back(
        {"LastDaysOfMonths",
         test::Book().postings({On("2024/01/31", 1, 0, 40), On("2024/02/01", 10, 0, 40),
                                On("2024/02/29", 100, 0, 40), On("2024/03/01", 1000, 0, 40)}),
         {"2024/01", "2024/02", "2024/03"},
         {{u"40売上高１", {}, {"1", "110", "1000"}, "1111"},
          {u"00現金", {}, {"1", "111", "1111"}, "1111"}},
         {}});
    // A non-profit book keeps the retained-earnings slot as a running balance row next to the two
    // result rows.
    cases.push_back({"NonProfitBook",
                     test::Book()
                         .type(BusinessType::NonProfit)
                         .opening(0, "2000")
                         .opening(kRetainedEarningsSlot, "2000")
                         .postings({On("2024/04/15", 700, 0, 40), On("2024/05/15", 200, 60, 0)}),
                     {"2024/04", "2024/05"},
                     {{u"00現金", "2000", {"2700", "2500"}, "2500"},
                      {u"85繰越利益剰余金", "2000", {"2000", "2000"}, "2000"},
                      {u"○当期純損益", {}, {"700", "500"}, "500"},
                      {u"■当期純損益", {}, {"700", "-200"}, "500"}},
                     {}});
    // February has no postings, yet it is listed and shows 0 for the month's result.
    cases.push_back({"IndividualBook",
                     test::Book()
                         .type(BusinessType::Individual)
                         .postings({On("2024/01/05", 400, 0, 40), On("2024/03/05", 100, 74, 0)}),
                     {"2024/01", "2024/02", "2024/03"},
                     {{u"■当期純損益", {}, {"400", "0", "-100"}, "300"}},
                     {}});
    // A journal out of date order (a file edited by hand) still sums each
    // line into its own month. The book's year runs from the first line's
    // month (2024/06): an empty month outside it (2024/05) is not shown.
    cases.push_back({"LinesOutOfDateOrder",
                     test::Book().postings({On("2024/06/02", 3, 0, 40), On("2024/04/02", 1, 0, 40),
                                            On("2024/06/01", 2, 0, 40)}),
                     {"2024/04", "2024/06"},
                     {{u"40売上高１", {}, {"1", "5"}, "6"}},
                     {}});
    // Fractions are written only where a figure is not whole. Beyond the
    // book's twelve months only a month with postings is shown.
    cases.push_back(
        {"MoreThanTwelveMonthsAndFractions",
         test::Book().postings({On("2023/11/20", 10, 0, 40),
                                Posting().on("2025/01/02").amount("0.5").debit(0).credit(40)}),
         {},
         {{u"40売上高１",
           {},
           QStringList{"10"} + QStringList(11, "0") + QStringList{"0.5"},
           "10.5"}},
         {}});
    // A posting centuries away is one month, not the span to it.
    cases.push_back(
        {"PostingsFarOutsideTheYear",
         test::Book().postings(
             {On("2024/04/01", 1, 0, 40), On("1900/01/01", 2, 0, 40), On("9999/12/31", 4, 0, 40)}),
         QStringList{"1900/01"} + QStringList{"2024/04", "2024/05", "2024/06", "2024/07", "2024/08",
                                              "2024/09", "2024/10", "2024/11", "2024/12", "2025/01",
                                              "2025/02", "2025/03", "9999/12"},
         {{u"40売上高１",
           {},
           QStringList{"2", "1"} + QStringList(11, "0") + QStringList{"4"},
           "7"}},
         {}});
    return cases;
}

TEST(MonthlyTrend, Cases) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const AccountBook& book = c.book;
        const Result<MonthlyTrend> trend = ComputeMonthlyTrend(book);
        ASSERT_TRUE(trend);
        // The month list is checked only where the case gives one;
        // MoreThanTwelveMonthsAndFractions checks figures only.
        if (!c.months.isEmpty()) {
            QStringList months;
            for (const QDate& m : trend->months) months.append(MonthText(m));
            EXPECT_EQ(months, c.months);
        }
        for (const Figures& f : c.figures) {
            const QString caption = QString::fromUtf16(f.caption);
            SCOPED_TRACE(caption.toStdString());
            const MonthlyTrendRow* row = Row(*trend, caption);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->opening, f.opening);
            EXPECT_EQ(row->months, f.months);
            EXPECT_EQ(row->total, f.total);
        }
        for (const char16_t* caption : c.absent)
            EXPECT_EQ(Row(*trend, QString::fromUtf16(caption)), nullptr);
        ExpectMatchesReference(book, *trend);
    }
}

TEST(MonthlyTrend, EmptyJournalHasNoMonthsAndGroupRowsStay) {
    const AccountBook book = test::Book().opening(0, "100");
    const Result<MonthlyTrend> trend = ComputeMonthlyTrend(book);
    ASSERT_TRUE(trend);
    EXPECT_TRUE(trend->months.isEmpty());
    // With no months the total is the opening balance alone. The sales group row stays, but the
    // all-zero sales account row is dropped.
    ASSERT_NE(Row(*trend, QStringLiteral("00現金")), nullptr);
    EXPECT_EQ(Row(*trend, QStringLiteral("00現金"))->total, "100");
    EXPECT_NE(trend->groupRow(kSalesGroup), nullptr);
    EXPECT_EQ(Row(*trend, QStringLiteral("40売上高１")), nullptr);
}

// The year's result is a row of the statement (each month's) and of the
// balance sheet (running): shown, the two say which is which instead of
// differing by the sheet's mark alone; other rows keep their captions.
TEST(MonthlyTrend, TheTwoResultRowsSayWhichIsWhich) {
    const AccountBook book = test::Book().postings({On("2024/04/01", 500, 0, 40)});
    const Result<MonthlyTrend> trend = ComputeMonthlyTrend(book);
    ASSERT_TRUE(trend);
    QStringList labels;
    for (qsizetype r = 0; r < trend->rows.size(); ++r)
        if (trend->rows[r].caption.endsWith(QStringLiteral("当期純損益")) ||
            trend->rows[r].caption == QStringLiteral("00現金"))
            labels.append(trend->label(r));
    // label appends 累計 to the ○ result row and 当月 to the ■ one, and leaves the cash row as it is.
    // WithoutSheetMark strips only a leading ○ or ■.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("00現金"), QStringLiteral("○当期純損益累計"),
                                   QStringLiteral("■当期純損益当月")}));
    EXPECT_EQ(WithoutSheetMark(u"○売上高計"), u"売上高計");
    EXPECT_EQ(WithoutSheetMark(u"■営業損益"), u"営業損益");
    EXPECT_EQ(WithoutSheetMark(u"40売上高１"), u"40売上高１");
}

// A balance that leaves the range in the second month fails the whole trend.
TEST(MonthlyTrend, SumOutOfRangeFails) {
    // April adds 1 to an opening near the top of the range, and May's 9999999999 carries cash past
    // it, so the whole computation fails.
    const AccountBook book =
        test::Book()
            .opening(0, "922337203685000")
            .postings({On("2024/04/01", 1, 0, 40), On("2024/05/01", 9999999999, 0, 40)});
    EXPECT_FALSE(ComputeMonthlyTrend(book));
}

// Generated books: random postings over random months, each type, checked
// against the trial balance at every month's end.
TEST(MonthlyTrend, GeneratedBooksMatchTheTrialBalance) {
    // The fixed seed makes every run draw the same books.
    std::mt19937 rng(20261213);
    for (int round = 0; round < 12; ++round) {
        test::Book book;
        // Each round is of type round % 3, so the three type values 0, 1 and 2 take turns.
        book.type(BusinessType(round % 3));
        // Amounts may be negative. Dates span about two years from 2024/01/01, and both sides of a
        // posting may be the same slot.
        std::uniform_int_distribution<int> slot(0, 85), amount(-500, 50000), day(0, 700);
        for (int s : {0, 1, 8, 21, 35})
            book.opening(s, QString::number(std::uniform_int_distribution<int>(0, 99999)(rng)));
        QStringList lines;
        const int count = std::uniform_int_distribution<int>(1, 60)(rng);
        for (int i = 0; i < count; ++i) {
            const QDate d = QDate(2024, 1, 1).addDays(day(rng));
            lines.append(
                On(FormatDate(d).toLatin1().constData(), amount(rng), slot(rng), slot(rng)));
        }
        // Sorted by the ten-character date, stably, so the journal runs in date order and the
        // book's year starts at its earliest month.
        std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
            return a.left(10) < b.left(10);
        });
        for (const QString& line : lines) book.posting(line);
        const Result<MonthlyTrend> trend = ComputeMonthlyTrend(book);
        ASSERT_TRUE(trend);
        SCOPED_TRACE(round);
        ExpectMatchesReference(book, *trend);
    }
}

}  // namespace
}  // namespace tallimo
