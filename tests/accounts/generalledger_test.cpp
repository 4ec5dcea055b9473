/*
 * Tests the general ledger of one account slot, built from the journal as fixed-column text lines:
 * an opening line, then one line per posting that touches the slot, with a running balance, the
 * posting's 1-based position in the journal and its tag. LedgerLineBalance and
 * LedgerLineJournalIndex read a figure back out of such a line, and LedgerDisplayLine pads it so
 * its columns line up on screen. The status texts sum the journal or the ledger and fail rather
 * than overflow. An AccountLedger index, kept up to date through journal edits and read with
 * LedgerLineAt, must always equal a fresh BuildLedger, and IndexAllLedgers must give each slot
 * what its own build gives.
 */
#include "accounts/generalledger.h"
#include "model/text.h"
#include "support/posting.h"
#include "support/randomjournal.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

// Every posting built here has the description "仕入れ", so lines differ only in day, amount, slots
// and tag.
QString Posting(const AccountBook& book, const QString& day, const QString& amount, int debit,
                int credit, const QString& tag = {}) {
    return test::Line(book.chart, day, amount, debit, u"仕入れ", credit, tag);
}

// Characters 63-72 counted from 1, the balance column, laid out in PostingLineColumns.
QString Balance(const QString& ledgerLine) {
    return ledgerLine.mid(62, 10);
}

// The opening line up to its balance: 14 half-width blanks, 10 full-width blanks, the label padded
// with full-width blanks, then 23 half-width blanks. The balance follows, right-aligned in ten
// characters or wider.
const QString kOpeningPrefix = QString(14, u' ') + QString(10, QChar(0x3000)) +
                               QStringLiteral("前期より繰越　　　　　　　　　") + QString(23, u' ');

// Slot 0 goes 150000 +20000 (debit) = 170000, then -5000 (credit) = 165000. Slot 21 moves the
// other way: 130000, then 135000. The 700 posting between 61 and 1 touches neither, so each ledger
// has exactly 3 lines.
TEST(BuildLedger, RunningBalanceFollowsTheNormalSide) {
    struct Case {
        int slot;
        QStringList balances;
    };
    // 0 cash is debit-normal, 21 accounts payable credit-normal.
    const Case cases[] = {
        {0, {"    150000", "    170000", "    165000"}},
        {21, {"    150000", "    130000", "    135000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        AccountBook book;
        book.chart.accounts[c.slot].ZenKuri = QStringLiteral("150000");
        book.journal = {Posting(book, "2024/04/01", "20000", c.slot, 40),
                        Posting(book, "2024/04/02", "700", 61, 1),  // another account
                        Posting(book, "2024/04/03", "5000", 61, c.slot)};
        const QStringList ledger = BuildLedger(book, c.slot).value();
        ASSERT_EQ(ledger.size(), 3);
        EXPECT_TRUE(ledger[0].startsWith(kOpeningPrefix));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Balance(ledger[i]), c.balances[i]) << i;
    }
}

TEST(BuildLedger, PostingLineColumns) {
    AccountBook book;
    book.chart.accounts[0].ZenKuri = QStringLiteral("150000");
    book.journal = {Posting(book, "2024/04/01", "700", 61, 1),
                    Posting(book, "2024/04/02", "20000", 0, 40, QStringLiteral("課売10"))};
    // The first posting does not touch cash, so the ledger has the opening line and this one only.
    // Its position column reads 2 because positions count from 1.
    const QStringList ledger = BuildLedger(book, 0).value();
    ASSERT_EQ(ledger.size(), 2);
    const QString expected = QStringLiteral("2024/04/02 ") +                      // 1-11
                             QStringLiteral("40売上高１　　　　　　 ") +          // 12-24
                             QStringLiteral("仕入れ　　　　　　　　　　　　 ") +  // 25-40
                             QStringLiteral("     20000 ") +                      // 41-51 debit
                             QStringLiteral("         0 ") +                      // 52-62 credit
                             QStringLiteral("    170000") +                       // 63-72 balance
                             QStringLiteral("  ") +                               // 73-74
                             QStringLiteral("         2") +                       // 75-84 position
                             QStringLiteral("課売10");                            // 85- tag
    EXPECT_EQ(ledger[1], expected);
}

// Shown, the ledger's columns keep their cells whatever width the book's
// text has, and the tag stands one blank apart from the posting's number.
TEST(LedgerDisplayLine, ColumnsKeepTheirCells) {
    AccountBook book;
    book.chart.accounts[0].ZenKuri = QStringLiteral("150000");
    book.journal = {Posting(book, "2024/04/02", "20000", 0, 40, QStringLiteral("課売10"))};
    // A copy of the line with its counterpart name and description replaced by half-width text,
    // which takes fewer display cells than the full-width text of the usual line.
    QString odd = book.journal[0];
    odd.replace(col::kCredit + 2, 10, QStringLiteral("ｳﾘｱｹﾞ     "));
    odd.replace(col::kTekiyou, 15, QStringLiteral("Sales (cash)   "));
    const QString usual = BuildLedger(book, 0).value()[1];
    book.journal = {odd};
    const QString written = BuildLedger(book, 0).value()[1];

    const QString shown = LedgerDisplayLine(usual);
    // On the usual line the display only puts a blank before the four-character tag.
    EXPECT_EQ(shown, usual.left(usual.size() - 4) + QStringLiteral(" 課売10"));
    const QString padded = LedgerDisplayLine(written);
    // The half-width line is padded to the same display width as the full-width one.
    EXPECT_EQ(CellWidth(padded), CellWidth(shown));
    EXPECT_TRUE(padded.endsWith(QStringLiteral("    170000           1 課売10")))
        << padded.toStdString();
    // Slot 5 has no postings, so this is an opening line without a tag, and it comes back
    // unchanged.
    EXPECT_EQ(LedgerDisplayLine(BuildLedger(book, 5).value()[0]), BuildLedger(book, 5).value()[0]);
}

TEST(BuildLedger, OpeningLineAlone) {
    AccountBook book;
    // An empty opening balance is shown as 0.
    book.chart.accounts[5].ZenKuri.clear();
    book.journal = {Posting(book, "2024/04/01", "100", 0, 40)};
    const QStringList ledger = BuildLedger(book, 5).value();
    ASSERT_EQ(ledger.size(), 1);
    EXPECT_EQ(ledger[0], kOpeningPrefix + QStringLiteral("         0"));
}

TEST(BuildLedger, WideFiguresAreKeptWhole) {
    AccountBook book;
    // Opening balances of 11 digits; postings of the largest amount the
    // amount column holds take slot 1 down to -12,345,678,901.
    book.chart.accounts[0].ZenKuri = QStringLiteral("-12345678901.5");
    book.chart.accounts[1].ZenKuri = QStringLiteral("12345678901");
    book.journal = {Posting(book, "2024/04/01", "9999999999", 61, 1, QStringLiteral("課仕 8")),
                    Posting(book, "2024/04/02", "9999999999", 61, 1),
                    Posting(book, "2024/04/03", "4691357804", 61, 1)};
    // The opening figure is shown as written, fraction and all, even when it is wider than ten
    // characters.
    EXPECT_EQ(BuildLedger(book, 0).value()[0], kOpeningPrefix + QStringLiteral("-12345678901.5"));

    const QStringList ledger = BuildLedger(book, 1).value();
    ASSERT_EQ(ledger.size(), 4);
    EXPECT_EQ(ledger[0], kOpeningPrefix + QStringLiteral("12345678901"));
    // Everything before the balance keeps its columns, everything after a
    // wide balance moves right.
    EXPECT_EQ(ledger[1].mid(40),
              QStringLiteral("         0 9999999999 2345678902           1課仕 8"));
    EXPECT_EQ(ledger[2].mid(40), QStringLiteral("         0 9999999999 -7654321097           2"));
    EXPECT_EQ(ledger[3].mid(40), QStringLiteral("         0 4691357804 -12345678901           3"));

    // The readers of the line take the figure and the position after it whole.
    struct Case {
        qsizetype line;
        const char* balance;
        qsizetype journalIndex;
    };
    const Case cases[] = {{0, "12345678901", -1},
                          {1, "2345678902", 0},
                          {2, "-7654321097", 1},
                          {3, "-12345678901", 2}};
    for (const Case& c : cases) {
        // Both readers must find the whole figure even when a wide balance has moved it right. The
        // opening line has no journal position and gives -1.
        EXPECT_EQ(LedgerLineBalance(ledger[c.line]), QString::fromUtf8(c.balance)) << c.line;
        EXPECT_EQ(LedgerLineJournalIndex(ledger[c.line]), c.journalIndex) << c.line;
    }
    // A wide position too.
    const QString far = ledger[3].left(62) + QStringLiteral("-12345678901  12345678901課売10");
    EXPECT_EQ(LedgerLineJournalIndex(far), 12345678900);
}

TEST(BuildLedger, BothSidesCountAsCredit) {
    AccountBook book;
    book.chart.accounts[5].ZenKuri = QStringLiteral("100");
    // A posting with slot 5 on both sides: the counterpart column names slot 5 itself, the 1000
    // stands only in the credit column, and the balance is 100 - 1000 = -900.
    book.journal = {Posting(book, "2024/04/01", "1000", 5, 5)};
    const QStringList ledger = BuildLedger(book, 5).value();
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(ledger[1].mid(11, 13), KamoText(5, book.chart.accounts[5].KamoName) + u' ');
    EXPECT_EQ(ledger[1].mid(40, 22), QStringLiteral("         0       1000 "));
    EXPECT_EQ(Balance(ledger[1]), QStringLiteral("      -900"));
}

TEST(BuildLedger, NegativeSlotIsSlotZero) {
    AccountBook book;
    book.chart.accounts[0].ZenKuri = QStringLiteral("42");
    // A slot below zero gives the same ledger as slot 0.
    EXPECT_EQ(BuildLedger(book, -1).value(), BuildLedger(book, 0).value());
}

TEST(LedgerLineJournalIndex, PointsBackIntoTheJournal) {
    AccountBook book;
    for (int i = 0; i < 12; ++i) {
        // Cash is on lines 3, 6, 9 and 12 (positions counted from 1).
        const bool cash = i % 3 == 2;
        // With i counted from 0, cash is at i = 2, 5, 8 and 11, so the ledger has the opening line
        // plus four posting lines.
        book.journal.append(Posting(book, "2024/04/01", "10", cash ? 0 : 61, 1));
    }
    const QStringList ledger = BuildLedger(book, 0).value();
    ASSERT_EQ(ledger.size(), 5);
    // The last cash posting is shown at position 12, and the reader turns it into journal index
    // 11. ledger[1] is position 3, so index 2.
    EXPECT_EQ(ledger[4].mid(74, 10), QStringLiteral("        12"));
    EXPECT_EQ(LedgerLineJournalIndex(ledger[4]), 11);
    EXPECT_EQ(LedgerLineJournalIndex(ledger[1]), 2);
    EXPECT_EQ(LedgerLineJournalIndex(ledger[0]), -1);
    EXPECT_EQ(LedgerLineJournalIndex(u""), -1);
}

TEST(StatusText, JournalAndLedgerTotals) {
    AccountBook book;
    book.chart.accounts[0].ZenKuri = QStringLiteral("150000");
    book.journal = {Posting(book, "2024/04/01", "20000", 0, 40),
                    Posting(book, "2024/04/02", "700", 61, 1),
                    Posting(book, "2024/04/03", "5000.5", 61, 0)};
    // Amount sum 20000 + 700 + 5000.5 = 25700.5. For cash, debit 20000 and credit 5000.5 (the 61/0
    // posting) give 150000 + 20000 - 5000.5 = 164999.5.
    EXPECT_EQ(JournalStatusText(book.journal).value(), u"仕訳 3 件　金額合計 25700.5");
    EXPECT_EQ(LedgerStatusText(BuildLedger(book, 0).value()).value(),
              u"借方合計 20000　貸方合計 5000.5　残高 164999.5");
    // An account without postings: its opening balance.
    EXPECT_EQ(LedgerStatusText(BuildLedger(book, 5).value()).value(),
              u"借方合計 0　貸方合計 0　残高 0");
    EXPECT_EQ(JournalStatusText({}).value(), u"仕訳 0 件　金額合計 0");
    // A sum out of range is a failure, not a wrong figure.
    const Journal huge(100000, Posting(book, "2024/04/01", "9999999999", 0, 40));
    EXPECT_FALSE(JournalStatusText(huge));
}

// Rebuilds the line text from the index and the journal, one line at a time, so it can be compared
// with BuildLedger's output.
QStringList Composed(const Journal& journal, const AccountLedger& ledger) {
    QStringList lines;
    for (qsizetype i = 0; i < ledger.lineCount(); ++i)
        lines.append(LedgerLineAt(journal, ledger, i));
    return lines;
}

// A ledger kept through random edits of the journal reads, line by line and
// in its status, as the ledger built anew from the edited journal: the
// positions after an edited row move, the balances after an edited posting
// take its amount, on either normal side and with the account on both sides.
TEST(AccountLedger, FollowsEditsAsABuildWould) {
    test::RandomJournal random(11);
    for (const int slot : {0, 21, 86}) {
        SCOPED_TRACE(slot);
        AccountBook book;
        book.chart.accounts[slot].ZenKuri = QStringLiteral("5000.5");
        book.journal = random.journal(8);
        AccountLedger ledger = IndexLedger(book, slot).value();
        for (int step = 0; step < 300; ++step) {
            const auto edit = random.edit(book.journal.size());
            SCOPED_TRACE(testing::Message() << "step " << step << " kind " << edit.kind);
            // Any edit other than an insert removes its row first, and any edit other than a
            // remove inserts at that row afterwards, so a replacement is a remove and then an
            // insert. Journal and index take the same steps in the same order.
            if (edit.kind != edit.Insert) {
                book.journal.removeAt(edit.row);
                RemoveJournalRow(ledger, edit.row);
            }
            if (edit.kind != edit.Remove) {
                book.journal.insert(edit.row, edit.line);
                InsertJournalRow(ledger, edit.row, edit.line);
            }
            const QStringList built = BuildLedger(book, slot).value();
            ASSERT_EQ(Composed(book.journal, ledger), built);
            // The index's own status must match the status computed from the rebuilt lines.
            ASSERT_EQ(LedgerStatusText(ledger), LedgerStatusText(built).value());
        }
    }
}

// One pass gives every slot the ledger its own pass gives; a slot whose
// balance leaves the range fails alone.
TEST(IndexAllLedgers, EveryLedgerAsItsOwnPass) {
    test::RandomJournal random(3);
    AccountBook book;
    book.journal = random.journal(200);
    // The opening balance sits near the top of the range; the prepended credit of 9999999 to slot
    // 40 pushes that slot past it, so only slot 40 fails.
    book.chart.accounts[40].ZenKuri = QStringLiteral("922337203685000");
    book.journal.prepend(test::Line("2024/04/02", "9999999", 0, u"溢れ", 40));
    const std::vector<Result<AccountLedger>> all = IndexAllLedgers(book);
    ASSERT_EQ(all.size(), size_t(kSlotCount));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const Result<QStringList> own = BuildLedger(book, slot);
        // A slot fails in the one pass exactly when its own build fails; for the slots that
        // succeed, the lines must match.
        ASSERT_EQ(bool(all[size_t(slot)]), bool(own));
        if (own) {
            EXPECT_EQ(Composed(book.journal, *all[size_t(slot)]), *own);
        }
    }
    EXPECT_FALSE(all[40]);
    EXPECT_TRUE(all[0]);
}

}  // namespace
}  // namespace tallimo
