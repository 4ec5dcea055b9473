/*
 * Tests the trial balance built from an account book: per-slot debit, credit and balance cells,
 * and per-group-row totals. The figures are computed in fixed point up to an optional cut-off day.
 * Small hand-made books pin down exact cells and the retained-earnings handling for each business
 * type. Other tests cover empty journals, fractions, overflow, opening-balance gaps and random
 * books whose sheet must balance. The last test checks that PostingTally, updated by removing and
 * adding single lines, gives through TrialBalanceFromSums the same figures as a full
 * RecomputeTrialBalance.
 */
#include "accounts/trialbalance.h"

#include "model/text.h"
#include "support/randomjournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tallimo {
namespace {

// Builds one journal line whose debit and credit sides name slots by number through KamoText; the
// description is fixed and the last field is empty.
QString Posting(const QString& day, const QString& amount, int debit, int credit) {
    return BuildJournalLine(day, amount, KamoText(debit, u"借方"), u"テスト",
                            KamoText(credit, u"貸方"), u"");
}

AccountBook EmptyBook(BusinessType type) {
    AccountBook book;
    book.type = type;
    // Clears every opening balance so that each test sets only the slots it checks.
    for (Account& a : book.chart.accounts) a.ZenKuri.clear();
    return book;
}

// Opening cash and capital of 100000, a sale of 50000 and rent of 30000.
AccountBook SmallBook(BusinessType type) {
    AccountBook book = EmptyBook(type);
    book.chart.accounts[0].ZenKuri = QStringLiteral("100000");
    // Slot 35 holds the capital, so both sides of the sheet open equal at 100000.
    book.chart.accounts[35].ZenKuri = QStringLiteral("100000");
    book.journal = {Posting("2024/04/01", "50000", 0, 40), Posting("2024/04/05", "30000", 61, 0)};
    return book;
}

// One row of four cells as text; empty text means the cell shows nothing, which differs from "0".
struct Cells {
    QString zen, kari, kashi, zan;
    friend bool operator==(const Cells&, const Cells&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Cells& c) {
        return os << '[' << c.zen.toStdString() << " | " << c.kari.toStdString() << " | "
                  << c.kashi.toStdString() << " | " << c.zan.toStdString() << ']';
    }
};

// Reads a group row; unlike Slot, it includes the opening column.
Cells Group(const TrialBalance& tb, int row) {
    return {tb.ZenKuriG[row], tb.KarikataG[row], tb.KashikataG[row], tb.ZanG[row]};
}
// The opening balance is input, not a result; only the three period cells.
Cells Slot(const TrialBalance& tb, int n) {
    return {{}, tb.Karikata[n], tb.Kashikata[n], tb.Zan[n]};
}

struct Expected {
    bool group;
    int index;
    Cells cells;
};

// Checks only the listed rows and slots; each failure names the row or slot it came from.
void ExpectCells(const TrialBalance& tb, const std::vector<Expected>& table) {
    for (const Expected& e : table) {
        const Cells actual = e.group ? Group(tb, e.index) : Slot(tb, e.index);
        EXPECT_EQ(actual, e.cells) << (e.group ? "row " : "slot ") << e.index;
    }
}

TEST(TrialBalance, SmallCorporateBook) {
    const TrialBalance tb =
        RecomputeTrialBalance(SmallBook(BusinessType::Corporate), u"2024/04/30").value();
    // Cash is 100000 + 50000 - 30000 = 120000. The year's result of 50000 - 30000 = 20000 lands in
    // slot 85 as a credit with a debit of "0". That lifts group row 1 from 100000 to 120000,
    // matching the assets of row 0.
    ExpectCells(tb, {
                        {false, 0, {"", "50000", "30000", "120000"}},
                        {false, 35, {"", "", "", "100000"}},
                        {false, 40, {"", "", "50000", "50000"}},
                        {false, 61, {"", "30000", "", "30000"}},
                        {false, 85, {"", "0", "20000", "20000"}},
                        {true, 0, {"100000", "50000", "30000", "120000"}},
                        {true, 1, {"100000", "0", "20000", "120000"}},
                        {true, 2, {"0", "0", "50000", "50000"}},
                        {true, 3, {"0", "0", "0", "0"}},
                        {true, 4, {"0", "30000", "0", "30000"}},
                        {true, 5, {"", "", "50000", "50000"}},
                        {true, 6, {"", "", "20000", "20000"}},
                        {true, 7, {"", "", "20000", "20000"}},
                        {true, 8, {"", "", "20000", "20000"}},
                        {true, 9, {"", "", "20000", "20000"}},
                        {true, 10, {"", "0", "0", "0"}},
                        {true, 11, {"", "", "20000", ")"}},
                        {true, 12, {"0", "0", "20000", "20000"}},
                    });
    // Every other slot up to 84 had no posting: its period cells stay empty and its balance reads
    // 0.
    for (int n = 0; n <= 84; ++n) {
        if (n == 0 || n == 35 || n == 40 || n == 61) continue;
        EXPECT_EQ(Slot(tb, n), (Cells{"", "", "", "0"})) << "slot " << n;
    }
    // Slot 86 shows nothing at all when it has no postings.
    EXPECT_EQ(Slot(tb, 86), (Cells{}));
}

// Only corporations fold the year's result into the retained-earnings slot.
TEST(TrialBalance, SmallBookOfOtherTypesKeepsSlot85) {
    for (BusinessType type : {BusinessType::Individual, BusinessType::NonProfit}) {
        SCOPED_TRACE(static_cast<int>(type));
        const TrialBalance tb = RecomputeTrialBalance(SmallBook(type), u"2024/04/30").value();
        // For these types slot 85 keeps a balance of 0 and takes no result, yet group rows 1, 11
        // and 12 still show the 20000.
        ExpectCells(tb, {
                            {false, 85, {"", "", "", "0"}},
                            {true, 1, {"100000", "0", "20000", "120000"}},
                            {true, 10, {"0", "0", "0", "0"}},
                            {true, 11, {"", "", "20000", "20000"}},
                            {true, 12, {"0", "0", "20000", "20000"}},
                        });
    }
}

TEST(TrialBalance, NetLossStandsOnTheDebitSide) {
    AccountBook book = EmptyBook(BusinessType::Corporate);
    book.chart.accounts[0].ZenKuri = QStringLiteral("100000");
    book.chart.accounts[35].ZenKuri = QStringLiteral("100000");
    // Purchases of 30000 against sales of 10000.
    book.journal = {Posting("2024/04/01", "10000", 0, 40), Posting("2024/04/02", "30000", 51, 0)};
    // An empty cut-off counts both postings.
    const TrialBalance tb = RecomputeTrialBalance(book, u"").value();
    std::vector<Expected> table;
    // Rows 5 to 9 carry the loss of 30000 - 10000 = 20000 as a debit with a negative balance.
    for (int row = 5; row <= 9; ++row) table.push_back({true, row, {"", "20000", "", "-20000"}});
    table.push_back({true, 0, {"100000", "10000", "30000", "80000"}});
    table.push_back({true, 1, {"100000", "20000", "0", "80000"}});
    table.push_back({true, 12, {"0", "20000", "0", "-20000"}});
    // For a corporation, slot 85 takes the loss on the debit side. That leaves row 1 at 100000 -
    // 20000 = 80000, matching cash at 100000 + 10000 - 30000.
    table.push_back({false, 85, {"", "20000", "0", "-20000"}});
    ExpectCells(tb, table);
}

TEST(TrialBalance, CutOffDayIsIncluded) {
    AccountBook book = EmptyBook(BusinessType::Corporate);
    book.journal = {Posting("2024/04/30", "100", 0, 40), Posting("2024/05/01", "20", 0, 40)};
    struct Case {
        const char16_t* cutOff;
        const char* debitOfCash;
    };
    // An unpadded month and day parse as the same day as the padded form.
    const Case cases[] = {
        {u"2024/04/29", ""},     // nothing counted: the cell stays empty
        {u"2024/04/30", "100"},  // the cut-off day itself
        {u"2024/05/01", "120"}, {u"2024/5/1", "120"}, {u"", "120"},  // no cut-off
        {u"2024/13/01", "120"},  // not a date: no cut-off either
    };
    // The debit of slot 0 shows which of the two postings fell on or before the cut-off.
    for (const Case& c : cases) {
        const TrialBalance tb = RecomputeTrialBalance(book, c.cutOff).value();
        EXPECT_EQ(tb.Karikata[0], QString::fromUtf8(c.debitOfCash))
            << QStringView(c.cutOff).toString().toStdString();
    }
}

TEST(TrialBalance, EmptyJournalShowsOpeningBalances) {
    AccountBook book = EmptyBook(BusinessType::Individual);
    // Slot 3 gets a fractional opening, and slot 86 gets one that must not show.
    book.chart.accounts[3].ZenKuri = QStringLiteral("2500.5");
    book.chart.accounts[86].ZenKuri = QStringLiteral("999");
    const TrialBalance tb = RecomputeTrialBalance(book, u"").value();
    // With no postings every debit and credit cell is empty, while each balance below kUnusedSlot
    // is its opening or "0".
    for (int n = 0; n < kSlotCount; ++n) {
        EXPECT_TRUE(tb.Karikata[n].isEmpty()) << n;
        EXPECT_TRUE(tb.Kashikata[n].isEmpty()) << n;
        if (n < kUnusedSlot) {
            EXPECT_EQ(tb.Zan[n], n == 3 ? "2500.5" : "0") << n;
        }
    }
    // Slot 86 shows no balance even with an opening of 999.
    EXPECT_TRUE(tb.Zan[86].isEmpty());
    // Group rows 0 to 4 always show all four cells, even when they are zero.
    for (int row = 0; row <= 4; ++row) {
        for (const QString* cell :
             {&tb.ZenKuriG[row], &tb.KarikataG[row], &tb.KashikataG[row], &tb.ZanG[row]}) {
            EXPECT_FALSE(cell->isEmpty()) << "row " << row;
        }
    }
    EXPECT_EQ(Group(tb, 0), (Cells{"2500.5", "0", "0", "2500.5"}));
}

TEST(TrialBalance, SalesReturnShowsAsMagnitudeInRow2) {
    AccountBook book = EmptyBook(BusinessType::Corporate);
    // A debit of 5000 on slot 49 turns row 2 negative: the debit column shows the magnitude and
    // the balance shows -5000.
    book.journal = {Posting("2024/04/01", "5000", 49, 0)};
    const TrialBalance tb = RecomputeTrialBalance(book, u"").value();
    EXPECT_EQ(Group(tb, 2), (Cells{"0", "5000", "0", "-5000"}));
}

TEST(TrialBalance, Slot86HasTotalsButNoBalance) {
    AccountBook book = EmptyBook(BusinessType::Corporate);
    book.chart.accounts[86].ZenKuri = QStringLiteral("999");
    // Debit and credit on slot 86 are both totalled, but its balance stays empty.
    book.journal = {Posting("2024/04/01", "100", 86, 86)};
    const TrialBalance tb = RecomputeTrialBalance(book, u"").value();
    EXPECT_EQ(Slot(tb, 86), (Cells{"", "100", "100", ""}));
}

TEST(TrialBalance, FractionalAndZeroAmounts) {
    AccountBook book = EmptyBook(BusinessType::Corporate);
    // Cash gets 0.1 + 0.2, slots 1 and 41 get a zero posting, and slots 2 and 42 get a negative
    // one.
    book.journal = {Posting("2024/04/01", "0.1", 0, 40), Posting("2024/04/01", "0.2", 0, 40),
                    Posting("2024/04/02", "0", 1, 41), Posting("2024/04/03", "-500", 2, 42)};
    const TrialBalance tb = RecomputeTrialBalance(book, u"").value();
    // Posting sums are exact, unlike 0.1 + 0.2 in double.
    EXPECT_EQ(tb.Karikata[0], "0.3");
    // A posting of 0 still turns the cell from empty into "0".
    EXPECT_EQ(tb.Karikata[1], "0");
    EXPECT_EQ(tb.Kashikata[41], "0");
    // The negative amount debits slot 2 and credits slot 42, and both balances read -500, so slot
    // 42 keeps its balance on the credit side.
    EXPECT_EQ(tb.Zan[2], "-500");
    EXPECT_EQ(tb.Zan[42], "-500");
}

TEST(TrialBalance, OverflowingSumFails) {
    AccountBook book = EmptyBook(BusinessType::Corporate);
    // 92234 postings of 9999999999 exceed the range of ten-thousandths in 64 bits.
    book.journal = Journal(92234, Posting("2024/04/01", "9999999999", 0, 40));
    const Result<TrialBalance> over = RecomputeTrialBalance(book, u"");
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.message(), QString::fromUtf8(AmountOverflow().what()));
    book.journal.resize(92233);
    EXPECT_TRUE(RecomputeTrialBalance(book, u"").ok());

    // Balances and group values are held to the same range as the sums.
    AccountBook huge = EmptyBook(BusinessType::Corporate);
    // A 1 followed by 400 zeros cannot be held at all.
    huge.chart.accounts[0].ZenKuri = u'1' + QString(400, u'0');
    AccountBook section = EmptyBook(BusinessType::Corporate);
    // Each opening fits on its own, but their section total of 1000000000000000 does not.
    section.chart.accounts[0].ZenKuri = QStringLiteral("900000000000000");
    section.chart.accounts[1].ZenKuri = QStringLiteral("100000000000000");
    for (const AccountBook& b : {huge, section}) {
        const Result<TrialBalance> refused = RecomputeTrialBalance(b, u"");
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.message(), QString::fromUtf8(AmountOverflow().what()));
    }
}

// Every balance and group value is the exact sum of the amounts it stands
// for. Each book below once came out of double arithmetic with noise in its
// last digits (-97448.6699999999), or without the last digit of a wide figure.
TEST(TrialBalance, FiguresAreExactSums) {
    // Slot 0 is debit-normal: opening + debit - credit.
    auto slot0 = [](const char* opening, const char* debit, const char* credit) {
        AccountBook book = EmptyBook(BusinessType::Corporate);
        book.chart.accounts[0].ZenKuri = QString::fromLatin1(opening);
        book.journal = {Posting("2024/04/01", debit, 0, 40), Posting("2024/04/02", credit, 61, 0)};
        return book;
    };
    // Openings on slots 0 and 1, which both count toward group row 0.
    auto openings = [](const char* a, const char* b) {
        AccountBook book = EmptyBook(BusinessType::Corporate);
        book.chart.accounts[0].ZenKuri = QString::fromLatin1(a);
        book.chart.accounts[1].ZenKuri = QString::fromLatin1(b);
        return book;
    };
    // Sales on slot 40 and purchases on slot 50: the gross profit of row 5.
    auto trade = [](const char* sales, const char* purchases) {
        AccountBook book = EmptyBook(BusinessType::Corporate);
        book.journal = {Posting("2024/04/01", sales, 0, 40),
                        Posting("2024/04/02", purchases, 50, 0)};
        return book;
    };
    using Cell = QString (*)(const TrialBalance&);
    // Plain function pointers let each table case pick the cell it checks.
    const Cell zan0 = [](const TrialBalance& tb) { return tb.Zan[0]; };
    const Cell zenKuriG0 = [](const TrialBalance& tb) { return tb.ZenKuriG[0]; };
    const Cell zanG0 = [](const TrialBalance& tb) { return tb.ZanG[0]; };
    const Cell zanG5 = [](const TrialBalance& tb) { return tb.ZanG[5]; };
    const Cell kashikataG5 = [](const TrialBalance& tb) { return tb.KashikataG[5]; };
    const Cell karikataG5 = [](const TrialBalance& tb) { return tb.KarikataG[5]; };
    struct Case {
        const char* what;
        AccountBook book;
        Cell cell;
        const char* expected;
    };
    // The first case gives 3477127.82 + 1619730.69 - 5194307.18 = -97448.67. The last sums to
    // 922337203685477.5807, the largest value a signed 64-bit count of ten-thousandths can hold.
    const Case cases[] = {
        {"balance", slot0("3477127.82", "1619730.69", "5194307.18"), zan0, "-97448.67"},
        {"balance", slot0("518471.56", "777778.68", "1287118.53"), zan0, "9131.71"},
        {"balance", slot0("1010713.64", "3926554.86", "4939853.92"), zan0, "-2585.42"},
        {"section total of openings", openings("2515277.26", "-2612725.93"), zenKuriG0,
         "-97448.67"},
        {"section total of balances", openings("-8754482.62", "8763614.33"), zanG0, "9131.71"},
        {"section total of balances", openings("9535746.02", "-9538331.44"), zanG0, "-2585.42"},
        {"gross profit", trade("5448549.73", "5439418.02"), zanG5, "9131.71"},
        {"gross profit on the credit side", trade("5448549.73", "5439418.02"), kashikataG5,
         "9131.71"},
        {"gross loss on the debit side", trade("2305304.19", "2307889.61"), karikataG5, "2585.42"},
        {"a sixteen-digit balance", slot0("129999999987.0001", "0", "0"), zan0,
         "129999999987.0001"},
        {"a sixteen-digit section total", openings("129999999987.0001", ""), zanG0,
         "129999999987.0001"},
        {"a stored opening balance with noise, rounded to four places",
         slot0("-97448.6699999999", "0", "0"), zan0, "-97448.67"},
        {"the largest figure", openings("900000000000000.0001", "22337203685477.5806"), zanG0,
         "922337203685477.5807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<TrialBalance> tb = RecomputeTrialBalance(c.book, u"");
        // On failure the result's message is printed before the test stops.
        ASSERT_TRUE(tb.ok()) << tb.message().toStdString();
        EXPECT_EQ(c.cell(*tb).toStdString(), c.expected);
    }
}

// The balance sheet's opening balances balance when the assets (slots 0-19)
// equal the liabilities and net assets (slots 20-39 and the retained earnings).
TEST(OpeningBalanceGap, NamesTheLargerSideAndByHowMuch) {
    for (const BusinessType type :
         {BusinessType::Corporate, BusinessType::Individual, BusinessType::NonProfit}) {
        // SmallBook opens at 100000 on each side, so there is no notice.
        AccountBook book = SmallBook(type);
        EXPECT_TRUE(OpeningBalanceGapNotice(book).isEmpty());
        book.chart.accounts[35].ZenKuri = QStringLiteral("80");
        // Lowering slot 35 to 80 leaves the assets larger by 100000 - 80 = 99920.
        EXPECT_EQ(OpeningBalanceGap(book), FixedAmount::parse(u"99920"));
        EXPECT_EQ(OpeningBalanceGapNotice(book),
                  QStringLiteral("※前期繰越額が一致していません：資産合計が負債・純資産合計より "
                                 "99,920 多くなっています"));
        // Retained earnings brought forward stand with the liabilities;
        // postings and profit-and-loss slots do not count.
        book.chart.accounts[kRetainedEarningsSlot].ZenKuri = QStringLiteral("100000.5");
        // Slot 85 at 100000.5 puts the other side at 80 + 100000.5 = 100080.5, which is 80.5 above
        // the assets; the 999 on slot 61 is ignored.
        book.chart.accounts[61].ZenKuri = QStringLiteral("999");
        EXPECT_EQ(OpeningBalanceGapNotice(book),
                  QStringLiteral("※前期繰越額が一致していません：負債・純資産合計が資産合計より "
                                 "80.5 多くなっています"));
    }
    // Each opening of 900000000000000 fits, but their sum is beyond the range, and then no gap
    // notice is given.
    AccountBook huge = EmptyBook(BusinessType::Corporate);
    huge.chart.accounts[0].ZenKuri = QStringLiteral("900000000000000");
    huge.chart.accounts[1].ZenKuri = QStringLiteral("900000000000000");
    EXPECT_TRUE(OpeningBalanceGapNotice(huge).isEmpty());  // the sheet tells the overflow
}

TEST(LastPostingDay, IsTheDayOfTheLastLine) {
    // An empty journal gives empty text; otherwise the result is the day of the last line in
    // journal order.
    EXPECT_EQ(LastPostingDay({}), "");
    EXPECT_EQ(
        LastPostingDay({Posting("2024/04/01", "1", 0, 40), Posting("2024/06/30", "1", 0, 40)}),
        "2024/06/30");
}

// Text of a number of hundredths, written the way a user might type it.
QString Cents(std::int64_t cents, bool whole) {
    // Whole mode writes only the integer part; callers pass multiples of 100 there, so nothing is
    // dropped.
    if (whole) return QString::number(cents / 100);
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const std::int64_t a = std::llabs(cents);
    // For example, -1234 gives "-12.34" and -5 gives "-0.05"; the sign is taken off first so that
    // the remainder is never negative.
    return sign + QString::number(a / 100) + u'.' +
           QString::number(a % 100).rightJustified(2, u'0');
}

// In a book whose opening balance sheet balances and whose postings avoid slot
// 86, the asset total equals the total of liabilities, net assets and result.
TEST(TrialBalance, RandomBalancedBooksBalance) {
    // A fixed seed makes each run build the same 300 books.
    std::mt19937 rng(20240401);
    auto uniform = [&](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    };
    for (int bookNo = 0; bookNo < 300; ++bookNo) {
        // Even-numbered books use whole amounts and odd-numbered ones use two decimals.
        const bool whole = bookNo % 2 == 0;
        const std::int64_t unit = whole ? 100 : 1;  // in hundredths
        AccountBook book = EmptyBook(BusinessType::Corporate);

        std::int64_t assets = 0, liabilities = 0;
        for (int n = 0; n < 40; ++n) {
            // About one slot in three stays empty.
            if (uniform(0, 2) == 0) continue;  // left empty
            const std::int64_t v = uniform(-100000, 10000000) * unit;
            book.chart.accounts[n].ZenKuri = Cents(v, whole);
            (n < 20 ? assets : liabilities) += v;
        }
        // Retained earnings take the assets minus the other side, which balances the opening
        // sheet.
        book.chart.accounts[kRetainedEarningsSlot].ZenKuri = Cents(assets - liabilities, whole);

        std::vector<int> days;
        const int count = static_cast<int>(uniform(0, 40));
        for (int i = 0; i < count; ++i) days.push_back(static_cast<int>(uniform(1, 60)));
        // Sorted so that the journal runs in day order over a 60-day span.
        std::sort(days.begin(), days.end());
        for (int day : days) {
            const QDate date = QDate(2024, 4, 1).addDays(day - 1);
            const std::int64_t amount = uniform(-10000, 1000000) * unit;
            // Slots are drawn from 0 to 85, which keeps slot 86 out of the journal.
            book.journal.append(Posting(date.toString(u"yyyy/MM/dd"), Cents(amount, whole),
                                        static_cast<int>(uniform(0, 85)),
                                        static_cast<int>(uniform(0, 85))));
        }
        // About a third of the books have no cut-off; the rest are cut at a random day of the
        // span.
        const QString cutOff =
            uniform(0, 2) == 0
                ? QString()
                : QDate(2024, 4, 1).addDays(uniform(0, 60)).toString(QStringLiteral("yyyy/MM/dd"));

        for (BusinessType type :
             {BusinessType::Corporate, BusinessType::Individual, BusinessType::NonProfit}) {
            // The same book is checked under each business type.
            book.type = type;
            const TrialBalance tb = RecomputeTrialBalance(book, cutOff).value();
            SCOPED_TRACE(testing::Message()
                         << "book " << bookNo << " type " << static_cast<int>(type));
            // Exactly, with fractions too.
            EXPECT_EQ(tb.ZanG[0], tb.ZanG[1]);
        }
    }
}

// The sums kept through random edits give the figures a recompute of the
// edited journal gives, at each kind of cut-off: the group rows, the opening
// balances and the sides a posting leaves untouched again included.
TEST(PostingTally, FollowsEditsAsARecomputeWould) {
    // A seeded generator of journals and edits, so every run replays the same steps.
    test::RandomJournal random(7);
    // The text "x" is not a date, so it acts as no cut-off.
    for (const QString& cutOff : {QString(), QStringLiteral("2024/06/30"), QStringLiteral("x")}) {
        for (const BusinessType type : {BusinessType::Corporate, BusinessType::NonProfit}) {
            AccountBook book = SmallBook(type);
            book.chart.accounts[1].ZenKuri = QStringLiteral("-3000.25");
            book.journal = random.journal(10);
            // The tally starts from the initial journal with the same cut-off the recompute uses.
            PostingTally tally(book.journal, cutOff);
            for (int step = 0; step < 300; ++step) {
                const auto edit = random.edit(book.journal.size());
                SCOPED_TRACE(testing::Message() << "cut-off " << cutOff.toStdString() << " step "
                                                << step << " kind " << edit.kind);
                // The old line leaves the tally before the journal changes, because after a
                // replace the row would hold the new line.
                if (edit.kind != edit.Insert) tally.remove(book.journal.at(edit.row));
                if (edit.kind == edit.Insert) book.journal.insert(edit.row, edit.line);
                if (edit.kind == edit.Remove) book.journal.removeAt(edit.row);
                if (edit.kind == edit.Replace) book.journal.replace(edit.row, edit.line);
                // Inserts and replaces add the new line; a line after the cut-off has to leave the
                // sums as they were for the figures to match.
                if (edit.kind != edit.Remove) tally.add(edit.line);

                // Builds the full figures, opening balances and group rows included, from the book
                // and the tally's sums.
                const TrialBalance kept = TrialBalanceFromSums(book, tally.sums());
                const TrialBalance anew = RecomputeTrialBalance(book, cutOff).value();
                ASSERT_EQ(kept.Karikata, anew.Karikata);
                ASSERT_EQ(kept.Kashikata, anew.Kashikata);
                ASSERT_EQ(kept.Zan, anew.Zan);
                ASSERT_EQ(kept.ZenKuriG, anew.ZenKuriG);
                ASSERT_EQ(kept.KarikataG, anew.KarikataG);
                ASSERT_EQ(kept.KashikataG, anew.KashikataG);
                ASSERT_EQ(kept.ZanG, anew.ZanG);
            }
        }
    }
}

}  // namespace
}  // namespace tallimo
