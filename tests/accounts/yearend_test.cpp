/*
 * Tests the year-end steps: carrying balances into a new next-year book or an existing one,
 * writing the closing hand-off lines and their code page 932 bytes, and deciding when a companion
 * file is offered. It also tests converting a book between the corporate and sole-proprietor
 * charts. Each carry-forward test first recomputes the trial balance and passes it on, so the next
 * year's opening balances come from that trial balance and the business type. A result beyond the
 * amount range is refused with the AmountOverflow message.
 */
#include "accounts/yearend.h"
#include "accounts/conversion.h"

#include "model/cp932.h"
#include "support/book.h"

#include <gtest/gtest.h>

#include <map>

namespace tallimo {
namespace {

using test::Book;
using test::Line;
using test::Posting;

// Opening cash and capital of 100000, a sale of 50000 on 04/01 and rent of
// 30000 on 04/05.
Book WorkedExample(BusinessType type = BusinessType::Corporate) {
    // Cash becomes 100000 + 50000 - 30000 = 120000, and the result of 20000 is carried by a
    // corporation in slot 85.
    return Book()
        .type(type)
        .opening(0, "100000")
        .opening(35, "100000")
        .postings({Line("2024/04/01", "50000", 0, u"売上", 40),
                   Line("2024/04/05", "30000", 61, u"家賃", 0)});
}

struct CarryCase {
    const char* what;
    AccountBook book;
    QString cutOff;
    // Expected opening balances of the next year; every slot not named is
    // "0" up to 39 and empty from 40 on.
    std::map<int, QString> opening;
};

TEST(CarryForward, OpeningBalancesOfTheNextYear) {
    // With the cut-off before the rent, cash is 150000 and the result 50000. For the sole
    // proprietor, capital is 500000 + 80000 (slot 38) - 300000 (slot 19) + 1000000 = 1280000, and
    // slots 19 and 38 are emptied. The exact sum is 83176478.51 + 7252478.38 - 91711823.7 +
    // 1214696.48 = -68170.33. For the non-profit, 200000 - 50000 = 150000 goes to slot 85.
    const CarryCase cases[] = {
        {"corporate worked example",
         WorkedExample(),
         QStringLiteral("2024/04/30"),
         {{0, "120000"}, {35, "100000"}, {85, "20000"}}},
        {"cut-off before the last posting",
         WorkedExample(),
         QStringLiteral("2024/04/03"),
         {{0, "150000"}, {35, "100000"}, {85, "50000"}}},
        {"sole proprietor closes drawings and contributions into capital",
         Book()
             .type(BusinessType::Individual)
             .opening(39, "500000")
             .opening(38, "80000")
             .opening(19, "300000")
             .opening(0, "280000")
             .posting(Line("2024/12/01", "1000000", 0, u"売上", 40)),
         {},
         {{0, "1280000"}, {19, ""}, {38, ""}, {39, "1280000"}}},
        {"sole proprietor's capital is the exact sum",
         Book()
             .type(BusinessType::Individual)
             .opening(39, "83176478.51")
             .opening(38, "7252478.38")
             .opening(19, "91711823.7")
             .posting(Line("2024/12/01", "1214696.48", 0, u"売上", 40)),
         {},
         {{0, "1214696.48"}, {19, ""}, {38, ""}, {39, "-68170.33"}}},
        {"non-profit result into net assets",
         Book()
             .type(BusinessType::NonProfit)
             .opening(85, "200000")
             .opening(0, "200000")
             .posting(Line("2024/06/01", "50000", 61, u"家賃", 0)),
         {},
         {{0, "150000"}, {85, "150000"}}},
    };
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TrialBalance tb = *RecomputeTrialBalance(c.book, c.cutOff);
        AccountBook closed = c.book;
        // The patterns, type and tax switch set here must reach the new book; nextYearFile must
        // start empty.
        closed.patterns << QuickEntry{QStringLiteral("家賃"), QStringLiteral("61,00,家賃,1,0")};
        closed.nextYearFile = QStringLiteral("商店2025");
        closed.taxSwitch = true;
        const AccountBook next = NewNextYearBook(closed, tb).value();
        for (int n = 0; n < kSlotCount; ++n) {
            const auto named = c.opening.find(n);
            // Unnamed balance-sheet slots up to 39 read "0", and every slot from 40 on is empty.
            const QString expected = named != c.opening.end() ? named->second
                                     : n <= 39                ? QStringLiteral("0")
                                                              : QString();
            EXPECT_EQ(next.chart.accounts[n].ZenKuri, expected) << "slot " << n;
        }
        EXPECT_TRUE(next.journal.isEmpty());
        EXPECT_TRUE(next.nextYearFile.isEmpty());
        EXPECT_EQ(next.type, closed.type);
        EXPECT_EQ(next.patterns, closed.patterns);
        EXPECT_TRUE(next.taxSwitch);
        // Account names carry over to the new book.
        EXPECT_EQ(next.chart.accounts[61].KamoName, closed.chart.accounts[61].KamoName);
    }
}

TEST(CarryForward, UpdateReplacesOnlyTheOpeningBalances) {
    const TrialBalance tb = *RecomputeTrialBalance(WorkedExample(), u"2024/04/30");
    // The existing next-year book has its own postings, names, patterns and file name; only its
    // opening balances may change.
    AccountBook next = Book()
                           .opening(0, "999")
                           .opening(40, "5")  // a stale figure on a sales slot goes
                           .posting(Line("2025/04/02", "700", 61, u"電話", 0));
    next.chart.accounts[61].KamoName = QStringLiteral("家賃地代");
    next.patterns << QuickEntry{QStringLiteral("電話"), QStringLiteral("63,00,電話,1,0")};
    next.nextYearFile = QStringLiteral("商店2026");
    const AccountBook before = next;

    ASSERT_TRUE(ReplaceOpeningBalances(next, BusinessType::Corporate, tb).ok());

    EXPECT_EQ(next.chart.accounts[0].ZenKuri, u"120000");
    EXPECT_EQ(next.chart.accounts[85].ZenKuri, u"20000");
    // The stale 5 on slot 40 is cleared, not kept.
    EXPECT_EQ(next.chart.accounts[40].ZenKuri, u"");
    EXPECT_EQ(next.journal, before.journal);
    EXPECT_EQ(next.patterns, before.patterns);
    EXPECT_EQ(next.nextYearFile, before.nextYearFile);
    EXPECT_EQ(next.chart.accounts[61].KamoName, u"家賃地代");
}

// The trial balance stays in range, but the capital that closes drawings of
// minus 100 trillion into 900 trillion would not: refused, nothing replaced.
TEST(CarryForward, CapitalBeyondTheRangeIsRefused) {
    const AccountBook book = Book()
                                 .type(BusinessType::Individual)
                                 .opening(39, "900000000000000")
                                 .opening(19, "-100000000000000");
    // Closing gives 900000000000000 - (-100000000000000) = 1000000000000000, which is above the
    // largest amount.
    const TrialBalance tb = *RecomputeTrialBalance(book, u"");
    const Result<AccountBook> created = NewNextYearBook(book, tb);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.message(), QString::fromUtf8(AmountOverflow().what()));
    AccountBook existing = Book().opening(39, "5");
    // Replacing fails the same way and keeps the old balance of 5.
    EXPECT_FALSE(ReplaceOpeningBalances(existing, BusinessType::Individual, tb).ok());
    EXPECT_EQ(existing.chart.accounts[39].ZenKuri, u"5");
}

TEST(CarryForward, HandOffFileHas204LinesInCodePage932) {
    const AccountBook book = WorkedExample();
    const TrialBalance tb = *RecomputeTrialBalance(book, u"2024/04/30");
    // The snapshot fixes the balances at closing time.
    const ClosingSnapshot snapshot = TakeClosingSnapshot(tb);
    // The names may have changed by the time the file is written; the
    // balances are those of the snapshot.
    AccountBook later = NewNextYearBook(book, tb).value();
    later.chart.accounts[0].KamoName = QStringLiteral("手許現金");
    later.chart.groups[3].Visible = false;

    // The lines are the number passed in, the file name, then a name and balance pair per slot, so
    // slot n sits at 2 + 2n and slot 86 at 174. Group rows follow in pairs from 176, up to the two
    // headings at 202 and 203. A hidden entry reads "＊" with an empty balance.
    const QStringList lines =
        ClosingHandOffLines(3, QStringLiteral("商店2024"), snapshot, later.chart);
    ASSERT_EQ(lines.size(), kClosingHandOffLineCount);
    EXPECT_EQ(lines[0], u"3");
    EXPECT_EQ(lines[1], u"商店2024");
    EXPECT_EQ(lines[2], u"手許現金");
    EXPECT_EQ(lines[3], u"120000");
    EXPECT_EQ(lines[174], u"＊");  // slot 86 is hidden
    EXPECT_EQ(lines[175], u"");
    EXPECT_EQ(lines[176], u"■資産合計");
    EXPECT_EQ(lines[177], u"120000");
    // Group row 3 was hidden in the later chart, so it shows the mark too.
    EXPECT_EQ(lines[176 + 2 * 3], u"＊");
    EXPECT_EQ(lines[177 + 2 * 3], u"");
    EXPECT_EQ(lines[176 + 2 * 11 + 1], u")");
    EXPECT_EQ(lines[202], u"【　貸　借　対　照　表　】");
    EXPECT_EQ(lines[203], u"【　損　益　計　算　書　】");

    const std::optional<QByteArray> bytes = EncodeClosingHandOff(lines);
    ASSERT_TRUE(bytes);
    // Every line ends with CR LF, the last one included.
    EXPECT_EQ(bytes->count("\r\n"), kClosingHandOffLineCount);
    EXPECT_TRUE(bytes->endsWith("\r\n"));
    // The file name appears in the output as its code page 932 bytes.
    EXPECT_TRUE(bytes->contains(*cp932::encode(u"商店2024\r\n")));
}

TEST(CarryForward, CompanionOnlyForAYearOf2000OrLater) {
    // Offered only when the name ends in a four-digit year from 2000 on; a bare year counts, and
    // an empty name does not.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"商店2024", true}, {u"商店2000", true}, {u"商店1999", false},
        {u"無題", false},    {u"2000", true},     {u"", false},
    };
    for (const auto& [name, offered] : cases)
        EXPECT_EQ(ClosedNameEndsInModernYear(QString::fromUtf16(name)), offered)
            << QString::fromUtf16(name).toStdString();
}

TEST(Conversion, Refusals) {
    const QString none;
    // Nonzero retained earnings brought forward are refused but "0" is not. A posting on slots 82
    // to 85 is found even when it is not the first line. A sole proprietor passes with the same
    // figures.
    const struct {
        const char* what;
        AccountBook book;
        const char16_t* starts;  // the refusal's first words, or none
    } cases[] = {
        {"non-profit", Book().type(BusinessType::NonProfit), u"その他（非営利）用"},
        {"corporate with retained earnings brought forward", Book().opening(85, "1"),
         u"勘定科目No85前期繰越損益"},
        {"corporate with 0 brought forward", Book().opening(85, "0"), nullptr},
        {"corporate crediting slot 82",
         Book().postings({Line("2024/04/01"), Posting().on("2025/03/31").credit(82)}),
         u"勘定科目No82～85への記帳"},
        {"corporate debiting slot 84", Book().posting(Posting().debit(84)),
         u"勘定科目No82～85への記帳"},
        {"corporate on slots up to 81 only", Book().posting(Posting().debit(81).credit(80)),
         nullptr},
        {"sole proprietor",
         Book().type(BusinessType::Individual).opening(85, "5").posting(Posting().debit(84)),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty message means the conversion is allowed; a refusal is matched by its opening
        // words only.
        const QString refusal = CheckConversion(c.book).message();
        if (c.starts)
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf16(c.starts))) << refusal.toStdString();
        else
            EXPECT_EQ(refusal, none);
    }
    // Non-profit has no target; the other two types swap.
    EXPECT_FALSE(ConversionTarget(BusinessType::NonProfit));
    EXPECT_EQ(ConversionTarget(BusinessType::Corporate), BusinessType::Individual);
    EXPECT_EQ(ConversionTarget(BusinessType::Individual), BusinessType::Corporate);
}

TEST(Conversion, NewChartWithEmptyOpeningBalancesAndTheSamePostings) {
    AccountBook book = WorkedExample();
    book.patterns << QuickEntry{QStringLiteral("家賃"), QStringLiteral("61,00,家賃,1,0")};
    book.nextYearFile = QStringLiteral("商店2025");
    const AccountBook before = book;
    // The new chart brings its own names and visibility, plus an opening of 7 to show that
    // balances are not taken from it.
    ChartOfAccounts individual = ChartOfAccounts::initial();
    individual.accounts[35].KamoName = QStringLiteral("元入金");
    individual.accounts[35].ZenKuri = QStringLiteral("7");  // a chart brings no balances
    individual.accounts[84].Visible = false;

    ApplyConversion(book, BusinessType::Individual, individual);

    EXPECT_EQ(book.type, BusinessType::Individual);
    EXPECT_EQ(book.chart.accounts[35].KamoName, u"元入金");
    EXPECT_FALSE(book.chart.accounts[84].Visible);
    // Every opening balance, the chart's 7 included, ends up empty.
    for (const Account& a : book.chart.accounts) EXPECT_TRUE(a.ZenKuri.isEmpty());
    EXPECT_EQ(book.journal, before.journal);
    EXPECT_EQ(book.patterns, before.patterns);
    EXPECT_EQ(book.nextYearFile, before.nextYearFile);
    // The postings count under the new chart.
    const TrialBalance tb = *RecomputeTrialBalance(book, {});
    EXPECT_EQ(tb.Zan[0], u"20000");
    EXPECT_EQ(tb.ZanG[11], u"20000");
}

}  // namespace
}  // namespace tallimo
