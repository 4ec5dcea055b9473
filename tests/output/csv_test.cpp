/*
 * Tests the CSV output of an account book. JournalCsv turns fixed-width journal lines into a
 * header plus one record each, and JournalCsvRecord does the same for a single line. LedgerCsv
 * turns a BuildLedger result into an opening line and postings with a running balance.
 * TrialBalanceCsv writes the visible trial-balance rows, and EncodeCsv turns the lines into
 * CRLF-ended bytes, refusing characters it cannot carry. CsvFileName builds the export path from a
 * folder, book name, screen title and account.
 */
#include "output/csv.h"

#include "accounts/generalledger.h"
#include "support/posting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tallimo {
namespace {

// Each posting is built against the book's chart, so the account names in the records come from
// it; debit and credit are account slots, and the tag defaults to empty.
QString Posting(const AccountBook& book, const QString& day, const QString& amount, int debit,
                const QString& tekiyou, int credit, const QString& tag = {}) {
    return test::Line(book.chart, day, amount, debit, tekiyou, credit, tag);
}

TEST(JournalCsv, OneRecordPerLine) {
    AccountBook book;
    // An empty journal still yields the header.
    EXPECT_EQ(JournalCsv({}), QStringList{"日付,借方金額,借方科目,摘要,貸方科目,貸方金額,税区分"});

    const Journal journal = {
        Posting(book, "2024/04/01", "1,234", 0, "売上", 40),
        Posting(book, "2024/04/02", "-500", 61, "家賃　５月分", 1, "課仕10(80%)")};
    // The amount "1,234" loses its thousands separator, and the same figure fills both the debit
    // and the credit amount fields.
    EXPECT_EQ(JournalCsv(journal),
              (QStringList{"日付,借方金額,借方科目,摘要,貸方科目,貸方金額,税区分",
                           // Untagged: the seventh field is empty.
                           "2024/04/01,1234,00現金,売上,40売上高１,1234,",
                           "2024/04/02,-500,61地代家賃,家賃　５月分,01普通預金,-500,課仕10(80%)"}));
}

// Books written elsewhere may hold what a CSV field cannot take as it is: a
// comma, a quote or a line break is quoted, and a text a spreadsheet would run
// as a formula gets an apostrophe in front; a negative amount stays a number.
TEST(JournalCsv, FieldsASpreadsheetReadsAsWritten) {
    AccountBook book;
    struct Case {
        QString tekiyou;
        QString field;
    };
    // Only a leading =, +, - or @ gets the apostrophe, so "お茶代=100" passes unchanged; an inner
    // quote is doubled and the whole field quoted.
    const Case cases[] = {
        {u"=SUM(1,2)"_s, u"\"'=SUM(1,2)\""_s},
        {u"+81"_s, u"'+81"_s},
        {u"-返金"_s, u"'-返金"_s},
        {u"@担当"_s, u"'@担当"_s},
        {u"a,b"_s, u"\"a,b\""_s},
        {u"15\"モニタ"_s, u"\"15\"\"モニタ\""_s},
        {u"一行目\n二行目"_s, u"\"一行目\n二行目\""_s},
        {u"一行目\r\n二行目"_s, u"\"一行目\r\n二行目\""_s},
        {u"お茶代=100"_s, u"お茶代=100"_s},
    };
    for (const Case& c : cases) {
        QString line = Posting(book, "2024/04/01", "-500", 61, "x", 1);
        // Columns 35 to 49 of the fixed-width line hold the description; leftJustified pads to 15
        // or cuts longer text. The padding spaces do not reach the record, as the expected fields
        // show.
        line.replace(35, 15, c.tekiyou.leftJustified(15, u' ', true));
        // The -500 amounts keep their minus with no apostrophe.
        EXPECT_EQ(JournalCsvRecord(line),
                  u"2024/04/01,-500,61地代家賃,"_s + c.field + u",01普通預金,-500,"_s)
            << c.tekiyou.toStdString();
    }
    // An amount column that is not a number is text like any other.
    QString odd = Posting(book, "2024/04/01", "500", 61, "家賃", 1);
    // Columns 11 to 20 are the amount, here overwritten with a formula padded to ten characters.
    odd.replace(11, 10, u"=1+1      "_s);
    EXPECT_TRUE(JournalCsvRecord(odd).startsWith(u"2024/04/01,'=1+1,"_s))
        << JournalCsvRecord(odd).toStdString();
    // The ledger's description likewise.
    QString quoted = Posting(book, "2024/04/01", "500", 61, "x", 1);
    quoted.replace(35, 15, u"=A1,\"b\""_s.leftJustified(15, u' ', true));
    book.journal = {quoted};
    // Slot 1 opens at zero, so crediting it 500 gives debit 0, credit 500 and balance -500.
    EXPECT_EQ(LedgerCsv(BuildLedger(book, 1).value()).last(),
              u"2024/04/01,61地代家賃,\"'=A1,\"\"b\"\"\",0,500,-500"_s);
}

TEST(LedgerCsv, OpeningLineThenPostings) {
    AccountBook book;
    book.chart.accounts[0].ZenKuri = QStringLiteral("150000");
    book.journal = {Posting(book, "2024/04/01", "20000", 0, "売上", 40, "課売10"),
                    Posting(book, "2024/04/02", "5000", 61, "家賃", 0)};
    // The balance rises with a debit and falls with a credit: 150000 + 20000 = 170000, then 170000
    // - 5000 = 165000.
    EXPECT_EQ(LedgerCsv(BuildLedger(book, 0).value()),
              (QStringList{"日付,相手科目,摘要,借方金額,貸方金額,残高", ",,前期より繰越,,,150000",
                           "2024/04/01,40売上高１,売上,20000,0,170000",
                           "2024/04/02,61地代家賃,家賃,0,5000,165000"}));
    // An account without postings: the header and the opening line.
    EXPECT_EQ(LedgerCsv(BuildLedger(book, 2).value()),
              (QStringList{"日付,相手科目,摘要,借方金額,貸方金額,残高", ",,前期より繰越,,,0"}));
}

TEST(LedgerCsv, WideBalancesWhole) {
    AccountBook book;
    book.chart.accounts[1].ZenKuri = QStringLiteral("12345678901");
    book.journal = {Posting(book, "2024/04/01", "9999999999", 61, "家賃", 1),
                    Posting(book, "2024/04/02", "9999999999", 61, "家賃", 1, "課仕10(80%)"),
                    Posting(book, "2024/04/03", "4691357804", 61, "家賃", 1)};
    // These figures pass the 32-bit range. 12345678901 - 9999999999 = 2345678902, then
    // -7654321097, and finally -4691357804 more ends at exactly -12345678901.
    EXPECT_EQ(
        LedgerCsv(BuildLedger(book, 1).value()),
        (QStringList{"日付,相手科目,摘要,借方金額,貸方金額,残高", ",,前期より繰越,,,12345678901",
                     "2024/04/01,61地代家賃,家賃,0,9999999999,2345678902",
                     "2024/04/02,61地代家賃,家賃,0,9999999999,-7654321097",
                     "2024/04/03,61地代家賃,家賃,0,4691357804,-12345678901"}));
}

TEST(TrialBalanceCsv, VisibleRowsInExportOrder) {
    AccountBook book;
    book.chart.accounts[0].ZenKuri = QStringLiteral("100000");
    book.chart.accounts[35].ZenKuri = QStringLiteral("100000");
    // The full-width padding around the name is trimmed in the output, giving "00現金".
    book.chart.accounts[0].KamoName = QStringLiteral("　現金　　");
    book.journal = {Posting(book, "2024/04/01", "50000", 0, "売上", 40),
                    Posting(book, "2024/04/05", "30000", 61, "家賃", 0)};
    // Only the ten listed slots stay visible; every other account is left out of the export.
    for (int n = 0; n < kSlotCount; ++n) {
        book.chart.accounts[n].Visible =
            QList<int>{0, 6, 35, 40, 61, 80, 82, 84, 85, 86}.contains(n);
    }
    book.chart.groups[3].Visible = false;
    // The second argument is the closing date of the balance.
    const TrialBalance tb = RecomputeTrialBalance(book, u"2024/04/30").value();

    // Cash runs 100000 + 50000 - 30000 = 120000. The totals and profit rows follow the visible
    // accounts, in the order shown.
    EXPECT_EQ(TrialBalanceCsv(book, tb), (QStringList{
                                             "勘定科目,前期繰越,借方金額,貸方金額,当期残高",
                                             "00現金,100000,50000,30000,120000",
                                             "06 -,,,,0",
                                             "■資産合計,100000,50000,30000,120000",
                                             "35資本金,100000,,,100000",
                                             "○当期純損益,,,20000,)",
                                             "85繰越利益剰余金,,0,20000,20000",
                                             "■負債・純資産合計,100000,0,20000,120000",
                                             "40売上高１,,,50000,50000",
                                             "○売上高計,0,0,50000,50000",
                                             "■売上総損益,,,50000,50000",
                                             "61地代家賃,,30000,,30000",
                                             "○販売管理費計,0,30000,0,30000",
                                             "■営業損益,,,20000,20000",
                                             "80営業外収益,,,,0",
                                             "■経常損益,,,20000,20000",
                                             "82特別利益,,,,0",
                                             "■税引前当期損益,,,20000,20000",
                                             "84法人税住民税,,,,0",
                                             "■当期純損益,,,20000,20000",
                                             "○前期繰越利益,,0,0,0",
                                             "■繰越利益剰余金,0,0,20000,20000",
                                         }));
}

TEST(EncodeCsv, CodePage932WithCrLf) {
    // No lines give no bytes at all, not even a line ending.
    const Result<QByteArray> empty = EncodeCsv({});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->isEmpty());

    const Result<QByteArray> csv = EncodeCsv({"a,b", "日付,～"});
    ASSERT_TRUE(csv.ok());
    // Every line, the last included, ends in CRLF.
    EXPECT_EQ(*csv, QByteArray("a,b\r\n\x93\xfa\x95\x74,\x81\x60\r\n"));

    // A character outside code page 932 fails the whole encoding, and the message names that
    // character.
    const Result<QByteArray> refused = EncodeCsv({"a", QStringLiteral("絵文字😀")});
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("😀"))) << refused.message().toStdString();

    // A line break comes quoted from the records; other control characters
    // are refused.
    EXPECT_TRUE(EncodeCsv({"a", QStringLiteral("\"お茶\r\n代\"")}).ok());
    // A tab inside a field is refused even though the line is otherwise encodable.
    const Result<QByteArray> broken = EncodeCsv({"a", QStringLiteral("2024/05/01,お茶\t代")});
    EXPECT_FALSE(broken.ok());
    // The message counts lines from one and shows the offending line with the tab as a space.
    EXPECT_TRUE(broken.message().startsWith(QStringLiteral("2行目「2024/05/01,お茶 代」")))
        << broken.message().toStdString();
}

TEST(EncodeCsv, Utf8AfterAByteOrderMark) {
    const Result<QByteArray> csv = EncodeCsv({"a,b", "日付,～"}, CsvEncoding::Utf8Bom);
    ASSERT_TRUE(csv.ok());
    // The three bytes EF BB BF are the UTF-8 byte order mark, written once before the first line.
    EXPECT_EQ(*csv, QByteArray("\xef\xbb\xbf"
                               "a,b\r\n") +
                        u"日付,～\r\n"_s.toUtf8());
    // The records' rules hold whatever the code.
    EXPECT_FALSE(EncodeCsv({"a", u"お茶\x1b代"_s}, CsvEncoding::Utf8Bom).ok());
}

TEST(CsvFileName, DesktopFileScreenAndAccount) {
    struct Case {
        const char* screen;
        const char* file;
        const char* expected;
    };
    // The trailing full-width spaces of the account are dropped in the file name.
    const QString account = QStringLiteral("00現金　　　　　　　　");
    const Case cases[] = {
        {"【　仕　訳　日　記　帳　】", "商店2024", "/home/u/Desktop/商店2024-仕訳日記帳.csv"},
        {"【　総　勘　定　元　帳　】", "商店2024", "/home/u/Desktop/商店2024-総勘定元帳00現金.csv"},
        {"【　　試　　算　　表　　】", "商店2024", "/home/u/Desktop/商店2024-試算表.csv"},
        // Every ".csv" of the path takes the account in front of it.
        {"【　総　勘　定　元　帳　】", "a.csv", "/home/u/Desktop/a00現金.csv-総勘定元帳00現金.csv"},
    };
    for (const Case& c : cases) {
        // The name is the folder, the book name, a hyphen, the screen title without its brackets
        // and spaces, the account for the ledger only, then ".csv".
        EXPECT_EQ(CsvFileName(QStringLiteral("/home/u/Desktop"), QString::fromUtf8(c.file),
                              QString::fromUtf8(c.screen), account),
                  QString::fromUtf8(c.expected));
    }
}

}  // namespace
}  // namespace tallimo
