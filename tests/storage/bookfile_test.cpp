/*
 * Tests for reading, writing and copying the account book file. Each test builds a file's lines
 * with FileLines, turns them into CP932 bytes with Encode, writes them into the fixture's
 * temporary folder and reads them back. Reading goes through ReadBook (from disk, in pieces) or
 * ReadBookData (from memory). Into then flattens the answer into a Read and moves the book, or the
 * part read before a fault, back into the caller's AccountBook. Writing goes through EncodeBook
 * and WriteBook; the backup, copy and file-name helpers are checked at the end. Several checks
 * depend on a file's line numbers, which follow from the layout FileLines produces.
 */
#include "storage/bookfile.h"
#include "storage/backupcopy.h"

#include "model/cp932.h"
#include "model/journal.h"
#include "storage/bookformat.h"
#include "storage/chartfile.h"
#include "support/book.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>

namespace tallimo {
namespace {

using namespace Qt::StringLiterals;

// The chart folder every ordinary read is given. Tests that need the chart load to fail pass the
// empty temporary folder instead.
const QString kDataDir = QStringLiteral(TALLIMO_DATA_DIR);

// Every posting built here carries the same amount on both sides, so the debit and credit amounts
// agree unless a test edits one of them. The debit and credit accounts are given by number, with
// fixed names, and the tax tag is optional.
QString Line(const char16_t* day, int debit, int credit, QStringView tag = {}) {
    return BuildJournalLine(day, u"12,000", KamoText(debit, u"借方"), u"摘要",
                            KamoText(credit, u"貸方"), tag);
}

// Slot s is named "科目s", so a check can tell which file slot ended up in which chart slot.
QString SlotName(int slot) {
    return QStringLiteral("科目%1").arg(slot);
}
// Every third slot has an empty balance, so both empty and filled balances are read. Slot 0 is
// empty, slot 1 is "100" and slot 5 is "500"; balance5 below searches for that "500".
QString SlotBalance(int slot) {
    return slot % 3 == 0 ? QString() : QString::number(slot * 100);
}

// The lines of a file: the version line (if any), `slots` name and balance
// pairs, the journal and what follows it.
QStringList FileLines(const QString& version, int slots, const QStringList& journal,
                      const QStringList& tail) {
    QStringList lines;
    if (!version.isEmpty()) lines << version;
    for (int s = 0; s < slots; ++s) lines << SlotName(s) << SlotBalance(s);
    return lines + journal + tail;
}

// Every line, including the last, gets the line end, so the bytes always end in one. An empty list
// gives empty bytes, which the empty-file case relies on. The encoder's result is dereferenced
// unchecked, so only encodable lines are passed here.
QByteArray Encode(const QStringList& lines, const QByteArray& end = "\r\n") {
    QByteArray bytes;
    for (const QString& line : lines) bytes += *cp932::encode(line) + end;
    return bytes;
}

// The end marker, then a pattern block opened by "Ver1100{" holding one "name/text" line, closed
// by "}", then next year's file name. The full-width brackets matter: a file with them reads with
// taxSwitch set, and the ASCII form reads with it clear.
const QStringList kStandardTail = {
    QStringLiteral("［zubrikaEnd］"),
    QStringLiteral("Ver1100{"),
    QStringLiteral("売上入金/00,40,売上　　　　　　　　　　　　　,5000,3"),
    QStringLiteral("}"),
    QStringLiteral("株式会社テスト2025"),
};

// The reader's answer flattened for the checks, with the book read (or what
// was read before a fault) put into `book`.
struct Read {
    // Empty on success. When set, only its message is kept; the line and the kind of fault are
    // kept in the fields below.
    std::optional<Failure> failure;
    // Left at Current on failure; the reader's format is only copied on success.
    BookFormat format = BookFormat::Current;
    QStringList warnings;
    // The file line the failure names. It stays 0 on success, and also for a failure that names no
    // line, such as a missing file.
    int line = 0;
    // True only for ReadFault::ChartMissing, so damage to the file and a missing chart file can be
    // told apart.
    bool chartFault = false;

    bool ok() const { return !failure; }
    // Notices are not part of this: a book with postings outside its year can still be clean.
    bool clean() const { return ok() && warnings.isEmpty(); }
    QString message() const { return failure ? failure->message : QString(); }
};

// On success the book read replaces the caller's. On failure the partial book does, so the tests
// can check what a read keeps from before the fault.
Read Into(BookRead read, AccountBook& book) {
    Read flat;
    if (read) {
        book = std::move(read->book);
        flat.format = read->format;
        flat.warnings = read->warnings;
        return flat;
    }
    // failure() is called on an rvalue so the partial book can be moved out rather than copied.
    ReadFailure failure = std::move(read).failure();
    book = std::move(failure.partial);
    flat.failure = Failure{failure.message};
    flat.line = failure.line;
    flat.chartFault = failure.fault == ReadFault::ChartMissing;
    return flat;
}

// Each test gets a fresh temporary folder, removed with the fixture, and a default book file name
// inside it.
class BookFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("株式会社テスト2024")) const {
        return QDir(dir.path()).filePath(name);
    }
    // WriteOnly truncates, so a test can write a shorter file over a longer one. The ASSERT in
    // this void helper ends only the helper, not the test.
    void write(const QByteArray& bytes,
               const QString& name = QStringLiteral("株式会社テスト2024")) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An unreadable or missing file gives empty bytes here.
    QByteArray contents(const QString& name = QStringLiteral("株式会社テスト2024")) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The book passed in is the reader's starting point. The result is moved back into the same
    // object through Into.
    Read read(AccountBook& book, bool keepBalances = false) const {
        return Into(ReadBook(path(), {keepBalances, kDataDir}, std::move(book)), book);
    }

    QTemporaryDir dir;
};

// The same lines are read with CR LF, lone CR and lone LF line ends; each pass must give the same
// book.
TEST_F(BookFileTest, ReadsTheCurrentFormat) {
    const QStringList journal = {Line(u"2024/04/01", 0, 40, u"課売10"), Line(u"2024/04/02", 61, 0),
                                 Line(u"2024/04/03", 62, 1, u"課仕")};
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        // The trace shows the line end in hex, such as "0d0a", so a failing pass is identifiable.
        SCOPED_TRACE(end.toHex().toStdString());
        // "Ver801" names a sole proprietor's book, which the type check below confirms.
        write(Encode(FileLines(QStringLiteral("Ver801"), kSlotCount, journal, kStandardTail), end));
        AccountBook book;
        const Read result = read(book);
        ASSERT_TRUE(result.ok()) << result.message().toStdString();
        EXPECT_EQ(result.warnings, QStringList());
        EXPECT_EQ(result.format, BookFormat::Current);
        EXPECT_EQ(book.type, BusinessType::Individual);
        // Names and balances from the file, visibility and captions from the chart.
        EXPECT_EQ(book.chart.accounts[1].KamoName, u"科目1");
        EXPECT_EQ(book.chart.accounts[1].ZenKuri, u"100");
        // SlotBalance(0) is empty, and an empty balance stays empty rather than becoming "0".
        EXPECT_EQ(book.chart.accounts[0].ZenKuri, QString());
        EXPECT_EQ(book.chart.accounts[85].KamoName, u"科目85");  // kept for this type
        EXPECT_FALSE(book.chart.accounts[85].Visible);
        EXPECT_EQ(book.chart.groups[1].Goukei, u"■負債・資本合計");
        ASSERT_EQ(book.journal.size(), 3);
        EXPECT_EQ(book.journal[0], journal[0]);
        // The third posting's tag "課仕" has no rate, so reading adds " 8". The first posting's
        // "課売10" already has a rate and is unchanged.
        EXPECT_EQ(book.journal[2], journal[2] + QStringLiteral(" 8"));
        // Set because kStandardTail's marker uses the full-width brackets.
        EXPECT_TRUE(book.taxSwitch);
        ASSERT_EQ(book.patterns.size(), 1);
        EXPECT_EQ(book.patterns[0].name, u"売上入金");
        EXPECT_EQ(book.patterns[0].pattern, u"00,40,売上　　　　　　　　　　　　　,5000,3");
        EXPECT_EQ(book.nextYearFile, u"株式会社テスト2025");
    }
}

// The journal's amounts come added up with the book; past the amount range
// there is no total rather than a wrong one.
TEST_F(BookFileTest, JournalTotalComesWithTheBook) {
    // Builds a current file whose postings carry the given amounts, one posting per amount.
    auto fileWith = [](const QStringList& amounts) {
        QStringList journal;
        for (const QString& amount : amounts)
            journal << BuildJournalLine(u"2024/04/01", amount, KamoText(0, u"現金"), u"摘要",
                                        KamoText(40, u"売上"), {});
        return Encode(FileLines(QStringLiteral("Ver801"), kSlotCount, journal, kStandardTail));
    };
    // 1000.5 - 200 + 3000 = 3800.5.
    BookRead read = ReadBookData(fileWith({u"1000.5"_s, u"-200"_s, u"3000"_s}), {false, kDataDir});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->journalTotal, FixedAmount::parse(u"3800.5"));

    // The widest amount 92,234 times is past the range.
    read = ReadBookData(fileWith(QStringList(92'234, u"9999999999"_s)), {false, kDataDir});
    // 9,999,999,999 × 92,234 = 922,339,999,907,766, past the 922,337,203,685,477 magnitude the
    // opening-balance cases show for the range. At 92,233 lines the sum would be
    // 922,329,999,907,767, still inside it.
    ASSERT_TRUE(read);
    // The postings are all kept; only the total is withheld.
    EXPECT_EQ(read->book.journal.size(), 92'234);
    EXPECT_EQ(read->journalTotal, std::nullopt);
}

// The file names slot 85 "科目85", but for these two types the reader sets the name the type
// requires.
TEST_F(BookFileTest, FixesTheNameOfSlot85ForCorporationsAndNonProfits) {
    struct Case {
        const char16_t* version;
        const char16_t* name;
    };
    // The sixth character of the version line is the business type: "0" reads as a corporation and
    // "2" as a non-profit.
    const Case cases[] = {{u"Ver800", u"繰越利益剰余金"}, {u"Ver802", u"前期繰越正味財産額"}};
    for (const Case& c : cases) {
        write(Encode(FileLines(QString::fromUtf16(c.version), kSlotCount, {}, kStandardTail)));
        AccountBook book;
        ASSERT_TRUE(read(book).ok());
        EXPECT_EQ(book.chart.accounts[85].KamoName, QString::fromUtf16(c.name));
        EXPECT_EQ(book.chart.secondHeading,
                  SecondStatementHeading(static_cast<BusinessType>(c.version[5] - u'0')));
    }
}

// A "Ver503" line followed by a current version line is not read as the old 57-slot layout.
TEST_F(BookFileTest, Ver503FollowedByACurrentVersionLineIsTheCurrentFormat) {
    write(Encode(QStringList{QStringLiteral("Ver503")} +
                 FileLines(QStringLiteral("Ver802"), kSlotCount, {Line(u"2024/05/01", 3, 41)},
                           {QStringLiteral("[zubrikaEnd]")})));
    AccountBook book;
    // Set beforehand so the check below shows the reader clears it: this tail's marker has ASCII
    // brackets.
    book.taxSwitch = true;
    const Read result = read(book);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(result.format, BookFormat::Current);
    EXPECT_EQ(book.type, BusinessType::NonProfit);
    EXPECT_EQ(book.chart.accounts[86].KamoName, u"科目86");
    EXPECT_EQ(book.journal, QStringList{Line(u"2024/05/01", 3, 41)});
    EXPECT_FALSE(book.taxSwitch);
    // The tail has no pattern block and no next-year line, so the name is empty.
    EXPECT_EQ(book.nextYearFile, QString());
}

// The slot tables of the two older layouts, written out independently of the
// reader: old slot -> chart slot.
QList<int> OldLayout(int slots) {
    QList<int> map;
    auto range = [&](int first, int last) {
        for (int s = first; s <= last; ++s) map << s;
    };
    range(0, 9);
    range(20, 26);
    range(35, 37);
    range(40, 43);
    range(49, 53);
    range(59, 69);
    if (slots == 57) range(70, 79);
    range(80, 86);
    return map;
}

// In the cases, old slot 12 is index 12, which lies in the 20–26 run at its third place: chart
// slot 22. Old slot 41 is 81 in the 47-slot layout but 71 in the 57-slot one, because 70–79 come
// first there.
TEST_F(BookFileTest, OlderLayoutsMoveSlotsAndRenumberJournalLines) {
    struct Case {
        int slots;
        QStringList header;
        BookFormat format;
        int debit, credit;        // in the file
        int newDebit, newCredit;  // after reading
    };
    const Case cases[] = {
        {47, {}, BookFormat::Oldest47, 12, 41, 22, 81},
        {57, {QStringLiteral("Ver503")}, BookFormat::Ver503, 12, 41, 22, 71},
        {57, {QStringLiteral("Ver503")}, BookFormat::Ver503, 47, 56, 77, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        // "返売" has no rate, so the line read back also gains " 8".
        const QString old = Line(u"2024/04/01", c.debit, c.credit, u"返売");
        write(Encode(c.header + FileLines({}, c.slots, {old}, kStandardTail)));
        AccountBook book;
        // Set beforehand: an old file names no type, so whatever type the book held must survive.
        book.type = BusinessType::Individual;
        // Every held balance is set to "999" first, so the check below catches chart slots that no
        // old slot feeds and that are not emptied.
        for (Account& a : book.chart.accounts) a.ZenKuri = QStringLiteral("999");
        const Read result = read(book);
        ASSERT_TRUE(result.ok()) << result.message().toStdString();
        EXPECT_EQ(result.warnings, QStringList());
        EXPECT_EQ(result.format, c.format);
        EXPECT_EQ(book.type, BusinessType::Individual);  // an old file names no type

        const QList<int> map = OldLayout(c.slots);
        ASSERT_EQ(map.size(), c.slots);
        for (int s = 0; s < kSlotCount; ++s) {
            // -1 for a chart slot that no old slot maps to; its name and balance must then be
            // empty.
            const int from = map.indexOf(s);
            const Account& a = book.chart.accounts[s];
            EXPECT_EQ(a.KamoName, from < 0 ? QString() : SlotName(from)) << s;
            EXPECT_EQ(a.ZenKuri, from < 0 ? QString() : SlotBalance(from)) << s;
        }
        // Only the account numbers change; the names in the line stay as written.
        QString expected = old + QStringLiteral(" 8");
        expected.replace(col::kDebit, 2, KamoNo(c.newDebit));
        expected.replace(col::kCredit, 2, KamoNo(c.newCredit));
        ASSERT_EQ(book.journal.size(), 1);
        EXPECT_EQ(book.journal[0], expected);
        EXPECT_EQ(LineKarikataNo(book.journal[0]), c.newDebit);
        EXPECT_EQ(LineKashikataNo(book.journal[0]), c.newCredit);
    }
}

// Only a taxed tag without a rate gets " 8". A tag with a rate (with or without a proportion), a
// non-taxed tag, "外" and an empty tag are read as written.
TEST_F(BookFileTest, OnlyRatelessTagsGainTheRate) {
    const struct {
        const char16_t* tag;
        const char16_t* read;
    } cases[] = {
        {u"課仕", u"課仕 8"},
        {u"課売", u"課売 8"},
        {u"返仕", u"返仕 8"},
        {u"返売", u"返売 8"},
        {u"貸倒", u"貸倒 8"},
        {u"課仕10", u"課仕10"},
        {u"課売 8", u"課売 8"},
        {u"非売", u"非売"},
        {u"外", u"外"},
        {u"", u""},
        {u"課仕10(80%)", u"課仕10(80%)"},
    };
    QStringList journal;
    for (const auto& c : cases) journal << Line(u"2024/04/01", 60, 0, c.tag);
    write(Encode(FileLines(QStringLiteral("Ver800"), kSlotCount, journal, kStandardTail)));
    AccountBook book;
    ASSERT_TRUE(read(book).ok());
    ASSERT_EQ(book.journal.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(LineZeiTag(book.journal[i]), QString::fromUtf16(cases[i].read)) << i;
}

// The file is read a piece at a time; wherever a piece ends (within a line,
// a double-byte character or a CR LF), the book and the warnings are those
// of the whole file.
TEST_F(BookFileTest, ReadingInPiecesGivesWhatTheWholeFileGives) {
    // Twelve postings alternate two tags, so some lines are lengthened by the added rate and
    // others are not.
    QStringList journal;
    for (int i = 0; i < 12; ++i)
        journal << Line(u"2024/04/01", i, 40, i % 3 == 0 ? u"課売" : u"課売10");
    // Index 5 of the journal; in the file that is index 180, since the journal starts at 175.
    journal.insert(5, QString());  // an empty line: a warning
    const QStringList lines =
        FileLines(QStringLiteral("Ver800"), kSlotCount, journal, kStandardTail);
    // Every kind of line end, in turn (a lone CR never before an empty line
    // ended by LF, which would read as one CR LF).
    const QByteArray ends[] = {"\r\n", "\n", "\r"};
    QByteArray bytes;
    // Index 180, the empty line, ends with ends[0] (CR LF). Index 179 before it ends with a lone
    // CR, giving CR CR LF rather than a CR LF read as one end.
    for (qsizetype i = 0; i < lines.size(); ++i) bytes += *cp932::encode(lines[i]) + ends[i % 3];
    write(bytes);

    AccountBook whole;
    // The whole-buffer read from memory is the reference each piece size must match.
    const Read expected = Into(ReadBookData(bytes, {false, kDataDir}), whole);
    ASSERT_TRUE(expected.ok()) << expected.message().toStdString();
    ASSERT_EQ(expected.warnings.size(), 1);
    ASSERT_EQ(whole.journal.size(), 12);
    // Pieces of 1 and 2 bytes split every double-byte character and every CR LF. A 1 MiB piece
    // takes the whole file at once.
    for (const qsizetype piece : {1, 2, 3, 5, 64, 1 << 20}) {
        AccountBook book;
        ReadOptions options{false, kDataDir};
        options.pieceBytes = piece;
        const Read result = Into(ReadBook(path(), options, std::move(book)), book);
        ASSERT_TRUE(result.ok()) << piece << result.message().toStdString();
        EXPECT_EQ(result.warnings, expected.warnings) << piece;
        EXPECT_EQ(book.journal, whole.journal) << piece;
        EXPECT_EQ(book.patterns, whole.patterns) << piece;
        EXPECT_EQ(book.nextYearFile, whole.nextYearFile) << piece;
        EXPECT_EQ(book.chart.accounts[5].ZenKuri, whole.chart.accounts[5].ZenKuri) << piece;
    }
}

// With keepBalances the chart folder given has no chart files, so the read only succeeds if the
// chart is not loaded.
TEST_F(BookFileTest, WithKeepBalancesTheHeldBalancesAndChartStay) {
    write(Encode(FileLines(QStringLiteral("Ver801"), kSlotCount, {}, kStandardTail)));
    AccountBook book;
    book.chart.accounts[1].ZenKuri = QStringLiteral("777");
    book.chart.groups[0].Goukei = QStringLiteral("前の見出し");
    // No chart files there: loading one would fail the read.
    const Read result = Into(ReadBook(path(), {true, dir.path()}, std::move(book)), book);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(book.type, BusinessType::Individual);
    EXPECT_EQ(book.chart.accounts[1].KamoName, u"科目1");
    // The held "777" wins over the file's "100" for slot 1. Slot 2's held balance was empty and
    // stays empty, although the file has "200".
    EXPECT_EQ(book.chart.accounts[1].ZenKuri, u"777");
    EXPECT_EQ(book.chart.accounts[2].ZenKuri, QString());
    EXPECT_EQ(book.chart.groups[0].Goukei, u"前の見出し");
}

TEST_F(BookFileTest, WhatFollowsTheMarkerIsOptional) {
    // Without the pattern block the patterns held before stay; a line after
    // the marker that does not open the block is passed over (with a warning
    // unless it is blank).
    const QList<QStringList> tails = {
        {QStringLiteral("[zubrikaEnd]")},
        {QStringLiteral("[zubrikaEnd]"), QStringLiteral("古い行"), QStringLiteral("翌年度")},
    };
    // Marker alone: no next-year name, so the held one is cleared. With a skipped line, the last
    // line "翌年度" is taken as the name.
    const QString nextYear[] = {QString(), QStringLiteral("翌年度")};
    for (int i = 0; i < 2; ++i) {
        write(Encode(FileLines(QStringLiteral("Ver800"), kSlotCount, {}, tails[i])));
        AccountBook book;
        // A held pattern; no pattern block in either tail, so it must still be there after the
        // read.
        book.patterns = {{QStringLiteral("前の型"), QStringLiteral("00,40,,0,0")}};
        book.nextYearFile = QStringLiteral("前の名前");
        ASSERT_TRUE(read(book).ok());
        EXPECT_EQ(book.patterns.size(), 1);
        EXPECT_EQ(book.nextYearFile, nextYear[i]);
        EXPECT_TRUE(book.journal.isEmpty());
    }
}

TEST_F(BookFileTest, FailuresSayWhatAndWhere) {
    const QStringList journal = {Line(u"2024/04/01", 0, 40), Line(u"2024/04/02", 61, 0)};
    const QStringList noSlash = {QStringLiteral("[zubrikaEnd]"), QStringLiteral("Ver1100{"),
                                 QStringLiteral("型１/00,40,,1,0"), QStringLiteral("型２のみ"),
                                 QStringLiteral("}")};
    const QStringList openBlock = {QStringLiteral("[zubrikaEnd]"), QStringLiteral("Ver1100{"),
                                   QStringLiteral("型１/00,40,,1,0")};
    struct Case {
        const char* name;
        QStringList lines;
        int line;
        const char16_t* says;
        int journalKept;
    };
    const Case cases[] = {
        {"no end marker", FileLines(QStringLiteral("Ver800"), kSlotCount, journal, {}), 178,
         u"zubrikaEnd", 2},
        {"too few slots", FileLines(QStringLiteral("Ver800"), 40, {}, {}), 82, u"41番目の科目名",
         0},
        {"missing balance", FileLines({}, 46, {}, {QStringLiteral("科目46")}), 94,
         u"47番目の科目の前期繰越", 0},
        {"pattern without slash", FileLines(QStringLiteral("Ver800"), kSlotCount, journal, noSlash),
         181, u"「/」", 2},
        {"pattern block not closed",
         FileLines(QStringLiteral("Ver800"), kSlotCount, journal, openBlock), 181, u"}", 2},
        {"empty file", {}, 1, u"空", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(Encode(c.lines));
        AccountBook book;
        // A failure before the journal leaves 0 postings, which shows the held journal is not kept
        // on failure.
        book.journal = {QStringLiteral("前の仕訳")};
        const Read result = read(book);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.line, c.line);
        EXPECT_TRUE(result.message().contains(QString::fromUtf16(c.says)))
            << result.message().toStdString();
        // Every failure message starts with "N行目：".
        EXPECT_TRUE(result.message().startsWith(QStringLiteral("%1行目：").arg(c.line)))
            << result.message().toStdString();
        EXPECT_EQ(book.journal.size(), c.journalKept);  // what was read before stays
    }
}

// A line longer than any a book holds is damage at that line, however the
// file is read; what came before it stays.
TEST_F(BookFileTest, ALineLongerThanAnyBookHoldsIsDamageAtThatLine) {
    const QStringList journal = {Line(u"2024/04/01", 0, 40), Line(u"2024/04/02", 61, 0)};
    const QByteArray head = Encode(FileLines(QStringLiteral("Ver800"), kSlotCount, journal, {}));
    struct Case {
        const char* name;
        QByteArray bytes;
        int line;
        int journalKept;
    };
    const qsizetype tooLong = bookformat::kLongestLineBytes + 1;
    const Case cases[] = {
        {"zeros only", QByteArray(3 * tooLong, '\0'), 1, 0},
        {"an account name without its line end",
         Encode({QStringLiteral("Ver800")}) + QByteArray(tooLong, 'x'), 2, 0},
        {"a journal line that runs on", head + QByteArray(tooLong, '\0') + "\r\n", 178, 2},
        {"the file name line",
         head + Encode({QStringLiteral("［zubrikaEnd］")}) + QByteArray(2 * tooLong, 'n'), 179, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        // Piece 0 stands for reading from memory with ReadBookData; pieceBytes is still given at
        // least 1 there. Piece 7 splits the long line across many pieces.
        for (const qsizetype piece : {qsizetype(0), qsizetype(7), qsizetype(1) << 20}) {
            AccountBook book;
            ReadOptions options{false, kDataDir};
            // pieceBytes is set from piece, raised to at least 1.
            options.pieceBytes = std::max<qsizetype>(piece, 1);
            const Read result = piece == 0 ? Into(ReadBookData(c.bytes, options), book)
                                           : Into(ReadBook(path(), options, std::move(book)), book);
            ASSERT_FALSE(result.ok()) << piece;
            EXPECT_EQ(result.line, c.line) << piece;
            EXPECT_TRUE(
                result.message().startsWith(QStringLiteral("%1行目：行が長すぎます").arg(c.line)))
                << result.message().toStdString();
            EXPECT_EQ(book.journal.size(), c.journalKept) << piece;
        }
    }
}

// The longest line the program itself writes: a pattern named with all an
// input box takes.
TEST_F(BookFileTest, TheLongestLineTheProgramWritesReadsBack) {
    // In CP932 each "名" takes two bytes, so this pattern line is over 65,534 bytes and must fit
    // within kLongestLineBytes to read back clean.
    AccountBook book = test::Book().sales(1);
    book.patterns = {{QString(32767, u'名'), QStringLiteral("00,40,売上,5000,3")}};
    ASSERT_TRUE(WriteBook(path(), book).ok());
    AccountBook read;
    const Read result = this->read(read);
    ASSERT_TRUE(result.clean()) << result.message().toStdString();
    EXPECT_EQ(read.patterns, book.patterns);
}

// A huge file of one line (zeros, as a sparse file reads) is refused with
// memory for what a book could hold, not for the file.
TEST_F(BookFileTest, AHugeLineIsRefusedWithoutTakingItsSize) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize makes a 256 MiB file of zeros with no line end, one line longer than any book holds.
    ASSERT_TRUE(file.resize(qint64(256) << 20));
    file.close();
    // On Linux ru_maxrss is the peak resident size in kilobytes, so dividing by 1024 gives
    // megabytes. It is a peak: the difference only grows if the read raises it.
    const auto peakMb = [] {
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024;
    };
    const long before = peakMb();
    AccountBook book;
    const Read result = read(book);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.line, 1);
    // The growth must stay under 64 MB, far below the 256 MiB the file would take if read whole.
    EXPECT_LT(peakMb() - before, 64);
}

// The tail's fourth line has no "/", so the read fails inside the pattern block, after everything
// before it was read.
TEST_F(BookFileTest, PartOfTheBookReadBeforeAFailureStays) {
    const QStringList tail = {QStringLiteral("［zubrikaEnd］"), QStringLiteral("Ver1100{"),
                              QStringLiteral("型１/00,40,,1,0"), QStringLiteral("壊れた行")};
    write(Encode(
        FileLines(QStringLiteral("Ver802"), kSlotCount, {Line(u"2024/04/01", 0, 40)}, tail)));
    AccountBook book;
    // The held pattern is replaced by the one read before the broken line, not kept beside it.
    book.patterns = {{QStringLiteral("前の型"), QStringLiteral("x")}};
    ASSERT_FALSE(read(book).ok());
    // Type, slot names, the posting and the tax switch read before the failure are all in the
    // partial book.
    EXPECT_EQ(book.type, BusinessType::NonProfit);
    EXPECT_EQ(book.chart.accounts[10].KamoName, u"科目10");
    EXPECT_EQ(book.journal.size(), 1);
    EXPECT_TRUE(book.taxSwitch);
    ASSERT_EQ(book.patterns.size(), 1);
    EXPECT_EQ(book.patterns[0].name, u"型１");
}

// A file that is not there fails before any line, so the line is 0, and the message names the
// file.
TEST_F(BookFileTest, MissingFileOrChartFails) {
    AccountBook book;
    Read result = Into(
        ReadBook(path(QStringLiteral("ない会社2024")), {false, kDataDir}, std::move(book)), book);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.line, 0);
    EXPECT_TRUE(result.message().contains(u"ない会社2024")) << result.message().toStdString();

    write(Encode(FileLines(QStringLiteral("Ver800"), kSlotCount, {}, kStandardTail)));
    // The book from the failed read above is reused as the starting point. The chart file looked
    // for depends on the type: "Ver800" looks for kamo000.dat.
    result = Into(ReadBook(path(), {false, dir.path()}, std::move(book)),
                  book);  // no chart files there
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains(u"kamo000.dat")) << result.message().toStdString();
}

// A non-profit book with its chart loaded, a negative balance with a decimal, a typed wave dash,
// three postings (two tagged with rates) and the tax switch on.
AccountBook SampleBook() {
    AccountBook book;
    EXPECT_TRUE(LoadChart(BusinessType::NonProfit, kDataDir, book.chart));
    book.type = BusinessType::NonProfit;
    book.chart.accounts[0].ZenKuri = QStringLiteral("150000");
    book.chart.accounts[85].ZenKuri = QStringLiteral("-2500.5");
    book.chart.accounts[6].KamoName = QStringLiteral("ゆうちょ〜");  // the wave dash as typed
    book.journal = {Line(u"2024/04/01", 0, 40), Line(u"2024/04/01", 61, 0, u"課仕10"),
                    Line(u"2024/04/30", 0, 41, u"課仕 8(50%)")};
    book.taxSwitch = true;
    return book;
}

// The 192 pieces are 175 lines of version and slots, 3 postings, 13 lines from the marker on, and
// the empty piece after the final CR LF. Those 13 are the marker, "Ver1100{", "}" and ten empty
// lines, the empty next-year name among them.
TEST_F(BookFileTest, WritesTheCurrentFormat) {
    AccountBook book = SampleBook();
    Result<QByteArray> bytes = EncodeBook(book);
    ASSERT_TRUE(bytes.ok());
    const QStringList lines = cp932::decode(*bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 175 + 3 + 13 + 1);  // every line ends in CR LF
    EXPECT_EQ(lines[0], u"Ver802");
    EXPECT_EQ(lines[1], u"現金");
    EXPECT_EQ(lines[2], u"150000");
    EXPECT_EQ(lines[13], u"ゆうちょ～");  // comes back as Windows reads the same bytes
    EXPECT_EQ(lines[175], book.journal[0]);
    // Full-width brackets because SampleBook's tax switch is on.
    EXPECT_EQ(lines[178], u"［zubrikaEnd］");
    EXPECT_EQ(lines[179], u"Ver1100{");
    EXPECT_EQ(lines[180], u"}");
    for (int i = 181; i < lines.size(); ++i) EXPECT_EQ(lines[i], QString()) << i;

    book.taxSwitch = false;
    // The ASCII "/" in the name would split name from text when read, so it is written as a
    // full-width "／".
    book.patterns = {{QStringLiteral("家賃Ａ/Ｂ"), QStringLiteral("61,01,家賃,80000,1")}};
    book.nextYearFile = QStringLiteral("テスト会2025");
    bytes = EncodeBook(book);
    ASSERT_TRUE(bytes.ok());
    // Reads the five lines from the marker on: ASCII marker now that the tax switch is off, the
    // block with one pattern, and the next-year name.
    const QStringList tail = cp932::decode(*bytes).split(QStringLiteral("\r\n")).mid(178, 5);
    EXPECT_EQ(tail, (QStringList{QStringLiteral("[zubrikaEnd]"), QStringLiteral("Ver1100{"),
                                 QStringLiteral("家賃Ａ／Ｂ/61,01,家賃,80000,1"),
                                 QStringLiteral("}"), QStringLiteral("テスト会2025")}));
}

TEST_F(BookFileTest, ReadAndWriteAgainGivesTheSameBytes) {
    AccountBook book = SampleBook();
    book.patterns = {
        {QStringLiteral("売上"), QStringLiteral("00,40,売上　　　　　　　　　　　　　,100,3")},
        {QStringLiteral("空"), QString()}};
    book.nextYearFile = QStringLiteral("テスト会2025");
    ASSERT_TRUE(WriteBook(path(), book).ok());
    const QByteArray first = contents();

    AccountBook again;
    const Read result = read(again);
    ASSERT_TRUE(result.clean()) << result.message().toStdString();
    // Writing the book read back under another name must give the very same bytes as the first
    // save.
    ASSERT_TRUE(WriteBook(path(QStringLiteral("二回目")), again).ok());
    EXPECT_EQ(contents(QStringLiteral("二回目")), first);
    EXPECT_EQ(again.patterns, book.patterns);
}

// A character the file holds under a duplicate code (the NEC-selected copies
// of the IBM extensions) reads as the same character and is saved under the
// code every save writes for it, as the lines typed in are.
TEST_F(BookFileTest, DuplicateCodesAreSavedAsTheUsualCode) {
    const QString posting = BuildJournalLine(u"2024/04/01", u"100", KamoText(0, u"現金"), u"ⅰ﨑",
                                             KamoText(40, u"売上"), {});
    const QByteArray usual =
        Encode(FileLines(QStringLiteral("Ver800"), kSlotCount, {posting}, kStandardTail));
    QByteArray duplicate = usual;
    // The two characters' usual bytes are swapped for other byte pairs in the file only; the book
    // is built from the usual text.
    duplicate.replace(*cp932::encode(u"ⅰ"), QByteArray("\xEE\xEF"));
    duplicate.replace(*cp932::encode(u"﨑"), QByteArray("\xED\x95"));
    ASSERT_NE(duplicate, usual);
    write(duplicate);

    AccountBook book;
    const Read result = read(book);
    ASSERT_TRUE(result.clean()) << result.message().toStdString();
    EXPECT_EQ(book.journal, QStringList{posting});
    ASSERT_TRUE(WriteBook(path(QStringLiteral("二回目")), book).ok());
    AccountBook expected;
    // The expected bytes are those the usual encoding produces.
    ASSERT_TRUE(Into(ReadBookData(usual, {false, kDataDir}), expected).clean());
    EXPECT_EQ(contents(QStringLiteral("二回目")), *EncodeBook(expected));
    EXPECT_TRUE(contents(QStringLiteral("二回目")).contains(*cp932::encode(posting)));
}

TEST_F(BookFileTest, UnencodableCharacterRefusesAndKeepsTheOldFile) {
    write("old content\r\n");
    AccountBook book = SampleBook();
    // SampleBook has three postings, so the appended one is the fourth; the message names it by
    // count, date and description.
    book.journal.append(BuildJournalLine(u"2024/05/01", u"500", KamoText(0, u"現金"), u"お茶😀",
                                         KamoText(40, u"売上"), {}));
    const Result<void> result = WriteBook(path(), book);
    EXPECT_FALSE(result.ok());
    // Says where the character stands, so the user can find the posting.
    EXPECT_EQ(result.message(), QStringLiteral("4件目の仕訳「2024/05/01 お茶😀」：") +
                                    cp932::unencodableMessage(QStringLiteral("😀")));
    EXPECT_EQ(contents(), QByteArray("old content\r\n"));
    // Only the old file is in the folder: the refused save left nothing beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind
}

// In the quoted field a control character shows as a space, and CR LF together as one space:
// "お茶\r\n代" is named as "お茶 代". U+2028 in pattern text is refused as well.
TEST_F(BookFileTest, ControlCharactersAreRefusedNamingTheFieldAndKeepTheOldFile) {
    // Books built directly, past every place that cleans typed text: each
    // field would split its line when the file is read again.
    struct Case {
        const char* what;
        void (*spoil)(AccountBook&);
        const char16_t* named;
    };
    const Case cases[] = {
        {"account name", [](AccountBook& b) { b.chart.accounts[8].KamoName = u"売掛\n金"_s; },
         u"勘定科目No.08の名称「売掛 金」"},
        {"opening balance",
         [](AccountBook& b) {
             // The name is reset to a clean one so the message can quote it while naming the
             // balance.
             b.chart.accounts[8].KamoName = u"売掛金"_s;
             b.chart.accounts[8].ZenKuri = u"100\r"_s;
         },
         u"勘定科目No.08「売掛金」の前期繰越額"},
        {"posting",
         [](AccountBook& b) {
             b.journal.append(BuildJournalLine(u"2024/05/01", u"500", KamoText(0, u"現金"),
                                               u"お茶\r\n代", KamoText(40, u"売上"), {}));
         },
         u"4件目の仕訳「2024/05/01 お茶 代」"},
        {"pattern name",
         [](AccountBook& b) {
             b.patterns.append({u"家賃\t"_s, u"00,40"_s});
         },
         u"仕訳パターンの登録名称「家賃 」"},
        {"pattern text",
         [](AccountBook& b) {
             b.patterns.append({u"家賃"_s, u"00\u2028"_s});
         },
         u"仕訳パターン「家賃」の内容"},
        {"next year's file", [](AccountBook& b) { b.nextYearFile = u"商店\n2025"_s; },
         u"次年度のファイル名「商店 2025」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("old content\r\n");
        AccountBook book = SampleBook();
        c.spoil(book);
        // EncodeBook alone refuses, and WriteBook gives the same message, so the refusal happens
        // before any file is touched.
        const Result<QByteArray> encoded = EncodeBook(book);
        EXPECT_FALSE(encoded.ok());
        EXPECT_TRUE(encoded.message().startsWith(QString::fromUtf16(c.named)))
            << encoded.message().toStdString();
        const Result<void> written = WriteBook(path(), book);
        EXPECT_FALSE(written.ok());
        EXPECT_EQ(written.message(), encoded.message());
        EXPECT_EQ(contents(), QByteArray("old content\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
}

TEST_F(BookFileTest, FailedSaveLeavesThePreviousFile) {
    // A name of the longest length the file system allows: the file itself can
    // be replaced in place, but no temporary file beside it can be made, so a
    // save that does not go through one would succeed here.
    const QString name(255, u'a');
    write("old content\r\n", name);
    ASSERT_EQ(contents(name), QByteArray("old content\r\n"));
    const Result<void> result = WriteBook(path(name), SampleBook());
    EXPECT_FALSE(result.ok());
    // The message names the file that could not be saved.
    EXPECT_TRUE(result.message().contains(name)) << result.message().toStdString();
    EXPECT_EQ(contents(name), QByteArray("old content\r\n"));
}

// When any forbidden character appears, the whole name is turned full width, letters, digits and
// spaces too. Half-width katakana with a voiced mark join into one full-width character. A line
// end alone only becomes a half-width space; with a comma present, a tab becomes a full-width
// space.
TEST(BookFileName, ForbiddenCharactersTurnTheNameFullWidth) {
    const struct {
        const char16_t* name;
        const char16_t* clean;
    } cases[] = {
        {u"株式会社テスト2024", u"株式会社テスト2024"},
        {u"ABC商店 2024", u"ABC商店 2024"},  // nothing forbidden: left as typed
        {u"A,B商店2024", u"Ａ，Ｂ商店２０２４"},
        {u"a/b c", u"ａ／ｂ　ｃ"},
        {u"x\"y", u"ｘ＂ｙ"},
        {u"C:\\data", u"Ｃ：＼ｄａｔａ"},
        {u"ｶﾌﾞ?", u"カブ？"},
        {u"商店\n2024", u"商店 2024"},
        {u"a,b\t", u"ａ，ｂ　"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanBookFileName(QString::fromUtf16(c.name)), QString::fromUtf16(c.clean));
    // The characters are each replaced one for one, so the 8 characters stay 8, and no backslash
    // is left.
    const QString clean = CleanBookFileName(QStringLiteral("a\\b<>|*;"));
    EXPECT_FALSE(clean.contains(u'\\'));
    EXPECT_EQ(clean.size(), 8);
}

// Lines the program never writes. A line that would make postings vanish is
// damage (the read fails and the backup is used); one that loses nothing is
// a warning naming its line. Either way the file is not read in silence.
TEST_F(BookFileTest, DamageAndWarningsNameTheLine) {
    const QString a = Line(u"2024/04/01", 0, 40), b = Line(u"2024/04/02", 61, 0),
                  c = Line(u"2024/04/03", 1, 0);
    const QString head = QStringLiteral("Ver800");
    const QStringList tail = {QStringLiteral("[zubrikaEnd]"),
                              QStringLiteral("Ver1100{"),
                              QStringLiteral("}"),
                              QStringLiteral("翌年2025"),
                              {},
                              {}};
    // withJunk inserts "ごみ" at index 5, between the two trailing blanks.
    QStringList withJunk = tail;
    withJunk.insert(5, QStringLiteral("ごみ"));
    // The first posting is line 176 of a current file.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
        int line;  // of the failure, or of the (first) warning
        const char16_t* says;
        int postings;  // read when ok
    };
    QByteArray undecodable = Encode(FileLines(head, kSlotCount, {a, b}, tail));
    const QByteArray tekiyou = *cp932::encode(u"摘要");
    undecodable.replace(undecodable.indexOf(tekiyou), tekiyou.size(), "\x85\x40\x81\x40");
    QByteArray badName = Encode(FileLines(head, kSlotCount, {a}, tail));
    badName.replace(*cp932::encode(u"科目5\r\n"), QByteArray("\x85\x40\r\n"));
    // Slot 5's opening balance (line 13) replaced.
    auto balance5 = [&](const QByteArray& figure) {
        QByteArray bytes = Encode(FileLines(head, kSlotCount, {a}, tail));
        const QByteArray was = *cp932::encode(u"科目5\r\n500\r\n");
        bytes.replace(bytes.indexOf(was), was.size(),
                      *cp932::encode(u"科目5\r\n") + figure + "\r\n");
        return bytes;
    };
    QStringList patternTail = tail;
    patternTail.insert(2, QStringLiteral("家賃/61,00,家賃,3O000,1"));
    // "Cut short": keeping col::kAmount2 + 8 characters leaves 8 of the 10-character credit field,
    // "     120", read as 120.
    const Case cases[] = {
        {"marker too early",
         Encode(FileLines(head, kSlotCount, {a, QStringLiteral("[zubrikaEnd]"), b, c}, tail)),
         false, 178, u"終わりを示す行（177行目）の後に仕訳", 0},
        {"posting after the next-year line",
         Encode(FileLines(head, kSlotCount, {a}, tail.mid(0, 4) + QStringList{b})), false, 181,
         u"後に仕訳", 0},
        {"junk among the trailing blank lines", Encode(FileLines(head, kSlotCount, {a}, withJunk)),
         false, 182, u"「ごみ」", 0},
        {"empty line among the postings", Encode(FileLines(head, kSlotCount, {a, {}, b}, tail)),
         true, 177, u"空の行", 2},
        {"two postings joined", Encode(FileLines(head, kSlotCount, {a + b, c}, tail)), true, 176,
         u"長すぎます", 2},
        {"no date", Encode(FileLines(head, kSlotCount, {a, u'X' + b.mid(1)}, tail)), true, 177,
         u"日付で始まっていません", 2},
        {"a debit amount that is no number",
         Encode(FileLines(head, kSlotCount,
                          {a, QString(b).replace(col::kAmount, 10, u"   12x4500"_s)}, tail)),
         true, 177, u"借方の金額「12x4500」は金額として読めません", 2},
        {"a credit amount that is no number",
         Encode(FileLines(head, kSlotCount,
                          {a, QString(b).replace(col::kAmount2, 10, u"     12OOO"_s)}, tail)),
         true, 177, u"貸方の金額「12OOO」は金額として読めません", 2},
        {"the two amounts differ",
         Encode(FileLines(head, kSlotCount,
                          {QString(a).replace(col::kAmount2, 10, u"     12001"_s), b}, tail)),
         true, 176, u"借方の金額「12000」と貸方の金額「12001」が違います", 2},
        {"a posting cut short in its credit amount",
         Encode(FileLines(head, kSlotCount, {a, b.left(col::kAmount2 + 8)}, tail)), true, 177,
         u"貸方の金額「120」が違います", 2},
        {"undecodable bytes in a posting", undecodable, true, 176,
         u"仕訳「2024/04/01 �」に読み取れない文字", 2},
        {"a tab in a posting",
         Encode(FileLines(head, kSlotCount, {a, b, QString(c).replace(21, 1, u'\t')}, tail)), true,
         178, u"仕訳「2024/04/03 摘要」に制御文字（U+0009）", 3},
        {"undecodable bytes in an account name", badName, true, 12,
         u"勘定科目No.05の名称「�」に読み取れない文字", 1},
        {"an opening balance beyond the amount range", balance5('1' + QByteArray(400, '0')), true,
         13, u"勘定科目No.05「科目5」の前期繰越額「1000", 1},
        {"an opening balance beyond the amount range", balance5("-922337203685477.5809"), true, 13,
         u"範囲", 1},
        {"an opening balance that is no number", balance5("1,000"), true, 13,
         u"前期繰越額「1,000」は金額として読めません", 1},
        {"an opening balance in full-width digits", balance5(*cp932::encode(u"５００")), true, 13,
         u"金額として読めません", 1},
        {"a pattern whose amount is no number",
         Encode(FileLines(head, kSlotCount, {a}, patternTail)), true, 179,
         u"仕訳パターン「家賃」の金額「3O000」は金額として読めません", 1},
        {"a line passed over after the marker",
         Encode(FileLines(
             head, kSlotCount, {a},
             {QStringLiteral("[zubrikaEnd]"), QStringLiteral("何か"), QStringLiteral("翌年2025")})),
         true, 178, u"「何か」は読み飛ばしました", 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        write(t.bytes);
        AccountBook book;
        const Read result = read(book);
        ASSERT_EQ(result.ok(), t.ok) << result.message().toStdString();
        // One check for both outcomes: the first warning when the read succeeds, the failure
        // message otherwise. Both start with the line they name.
        const QString said = t.ok ? result.warnings.value(0) : result.message();
        if (t.ok) {
            EXPECT_EQ(result.warnings.size(), 1) << result.warnings.join(u'\n').toStdString();
            EXPECT_EQ(book.journal.size(), t.postings);
            EXPECT_FALSE(result.clean());
        } else {
            EXPECT_EQ(result.line, t.line);
        }
        EXPECT_TRUE(said.startsWith(QStringLiteral("%1行目：").arg(t.line))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf16(t.says))) << said.toStdString();
    }
}

// Any figure in the amount range is an opening balance; one with more than
// four decimals (the noise of an older carry-forward) is held rounded, as
// every computation reads it.
TEST_F(BookFileTest, OpeningBalancesInRangeAreReadRoundedToFourPlaces) {
    const struct {
        const char* stored;
        const char* held;
    } cases[] = {
        {"", ""},
        {"-97448.6699999999", "-97448.67"},
        {"9131.71000000002", "9131.71"},
        {"0.00005", "0"},
        {"1234.5", "1234.5"},
        {" 100000", " 100000"},
        {"-922337203685477.5808", "-922337203685477.5808"},
    };
    QStringList lines = FileLines(QStringLiteral("Ver800"), kSlotCount, {}, kStandardTail);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Index 2 is slot 0's balance, after the version line and slot 0's name.
        lines[2] = QString::fromLatin1(c.stored);  // slot 0's balance
        write(Encode(lines));
        AccountBook book;
        const Read result = read(book);
        EXPECT_TRUE(result.clean()) << result.warnings.join(u'\n').toStdString();
        EXPECT_EQ(book.chart.accounts[0].ZenKuri.toStdString(), c.held);
    }
}

// Blank lines here hold one space each, so a line of spaces counts as blank too.
TEST_F(BookFileTest, TrailingBlankLinesOfAnyNumberAreFine) {
    QStringList tail = {QStringLiteral("［zubrikaEnd］"), QStringLiteral("Ver1100{"),
                        QStringLiteral("}"), QString()};
    for (int blanks : {0, 1, 9, 30}) {
        write(Encode(FileLines(QStringLiteral("Ver801"), kSlotCount, {Line(u"2024/04/01", 0, 40)},
                               tail + QStringList(blanks, QStringLiteral(" ")))));
        AccountBook book;
        EXPECT_TRUE(read(book).clean()) << blanks;
    }
}

// The problem lines are one posting followed by 500 empty lines.
TEST_F(BookFileTest, ManyBadLinesGiveAShortList) {
    QStringList journal(500, QString());
    journal.prepend(Line(u"2024/04/01", 0, 40));
    write(Encode(FileLines(QStringLiteral("Ver800"), kSlotCount, journal, kStandardTail)));
    AccountBook book;
    const Read result = read(book);
    ASSERT_TRUE(result.ok());
    // The first 100 problems are listed and the other 400 are counted in one closing line, making
    // 101.
    ASSERT_EQ(result.warnings.size(), 101);
    EXPECT_EQ(result.warnings.last(), QStringLiteral("ほかにも 400 行に問題があります。"));
}

// A book read with an undecodable character is refused at saving with the
// same place the warning named.
TEST_F(BookFileTest, RefusalNamesTheAccountOrPostingHoldingTheCharacter) {
    AccountBook book = SampleBook();
    // U+FFFD is what an undecodable byte reads as. Saving it would write a different character, so
    // it is refused.
    book.chart.accounts[5].KamoName = QStringLiteral("売掛\uFFFD");
    Result<QByteArray> result = EncodeBook(book);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.message().startsWith(QStringLiteral("勘定科目No.05の名称「売掛\uFFFD」：")))
        << result.message().toStdString();
    EXPECT_TRUE(result.message().contains(QStringLiteral("読み取れなかった文字")));

    book = SampleBook();
    book.patterns = {{QStringLiteral("家賃"), QStringLiteral("61,01,家賃😀,80000,1")}};
    result = EncodeBook(book);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.message().startsWith(QStringLiteral("仕訳パターン「家賃」の内容：")))
        << result.message().toStdString();
}

// A folder given as the book's path fails with a message that says so, rather than an empty or
// unreadable file.
TEST_F(BookFileTest, AFolderIsNoAccountingFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bak")));
    AccountBook book;
    const Read result =
        Into(ReadBook(path(QStringLiteral("Bak")), {false, kDataDir}, std::move(book)), book);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains(QStringLiteral("フォルダです")));
}

TEST_F(BookFileTest, MissingChartIsAnInstallationFault) {
    write(Encode(FileLines(QStringLiteral("Ver802"), kSlotCount, {}, kStandardTail)));
    AccountBook book;
    const Read result = Into(ReadBook(path(), {false, dir.path()}, std::move(book)), book);
    EXPECT_FALSE(result.ok());
    // The chart file carries the type digit, kamo002.dat for "Ver802". The message also gives the
    // folder's absolute path.
    EXPECT_TRUE(result.chartFault);
    // Names the chart file and where it was looked for.
    EXPECT_TRUE(result.message().contains(QStringLiteral("kamo002.dat")))
        << result.message().toStdString();
    EXPECT_TRUE(result.message().contains(QDir(dir.path()).absolutePath()));

    write(Encode(FileLines(QStringLiteral("Ver800"), kSlotCount, {}, {})));  // no marker
    // Read with the installed charts, so the only fault left is the missing marker.
    EXPECT_FALSE(read(book).chartFault);  // damage, not a missing chart
}

TEST_F(BookFileTest, BackupCopyReplacesTheOldOne) {
    const QString bak = QDir(dir.path()).filePath(QStringLiteral("Bak"));
    ASSERT_TRUE(QDir().mkpath(bak));
    write("new\r\n");
    // A stale backup with different content, which the copy must replace.
    write("old\r\n", QStringLiteral("Bak/株式会社テスト2024"));
    EXPECT_TRUE(MakeBackupCopy(path(), bak).ok());
    EXPECT_EQ(contents(QStringLiteral("Bak/株式会社テスト2024")), QByteArray("new\r\n"));
    // Only the book's name in the backup folder: no temporary file remains.
    EXPECT_EQ(QDir(bak).entryList(QDir::Files), QStringList{QStringLiteral("株式会社テスト2024")});

    // A copy that cannot be made leaves the previous backup as it was.
    ASSERT_TRUE(QFile::remove(path()));
    // With the book removed the copy fails, and the earlier backup must be left as it was.
    EXPECT_FALSE(MakeBackupCopy(path(), bak).ok());
    EXPECT_EQ(contents(QStringLiteral("Bak/株式会社テスト2024")), QByteArray("new\r\n"));
}

// A copy of a book is as private as the book, whatever stood in its place:
// the backup, any other copy, and a book written out as a copy of another.
TEST_F(BookFileTest, CopiesOfABookKeepItsMode) {
    // Permission bits of a path, or 0 if it cannot be stat'ed.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    const QString bak = QDir(dir.path()).filePath(QStringLiteral("Bak"));
    ASSERT_TRUE(QDir().mkpath(bak));
    const QString backup = QDir(bak).filePath(QStringLiteral("株式会社テスト2024"));
    const QString copy = path(QStringLiteral("控え"));
    const QString written = path(QStringLiteral("書き出し"));
    ASSERT_TRUE(WriteBook(path(), SampleBook()).ok());
    // With umask 022 a newly made file would get 0644, so a copy must take the book's mode on
    // purpose. The old umask is restored at the end.
    const ::mode_t wasUmask = ::umask(022);
    // The third pass goes back to 0600 after the copies were opened to 0644, so each copy must
    // take the book's current mode rather than keep the earlier copy's.
    for (const ::mode_t bookMode : {0600, 0640, 0600}) {
        SCOPED_TRACE(bookMode);
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), bookMode), 0);
        ASSERT_TRUE(MakeBackupCopy(path(), bak).ok());
        ASSERT_TRUE(ReplaceWithCopy(path(), copy).ok());
        // ModeOf gives the book's mode to the written copy.
        ASSERT_TRUE(WriteBook(written, SampleBook(), ModeOf(path())).ok());
        EXPECT_EQ(mode(backup), bookMode);
        EXPECT_EQ(mode(copy), bookMode);
        EXPECT_EQ(mode(written), bookMode);
        // An earlier copy open to all is no precedent.
        for (const QString& made : {backup, copy, written})
            ::chmod(QFile::encodeName(made).constData(), 0644);
    }
    ::umask(wasUmask);
}

// A large file is copied whole and exactly: within one file system (where the
// kernel copies it) and onto another one (where it passes through a buffer,
// more than one bufferful here), over a longer old backup.
TEST_F(BookFileTest, BackupCopyOfALargeFileIsExactOnAnyFileSystem) {
    QByteArray bytes;
    // Numbers with CR LF until over 3 MiB, then "end" with no line end, so a lost final partial
    // buffer would show.
    for (int i = 0; bytes.size() < (3 << 20); ++i)
        bytes += QByteArray::number(qint64(i) * 7919) + "\r\n";
    bytes += "end";
    write(bytes);
    // /dev/shm is used as a second file system. If the folder cannot be made, its path is empty
    // and that pass is skipped.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/tallimo-test-XXXXXX"));
    for (const QString& bak :
         {QDir(dir.path()).filePath(QStringLiteral("Bak")), elsewhere.path()}) {
        if (bak.isEmpty()) continue;  // no /dev/shm
        SCOPED_TRACE(bak.toStdString());
        ASSERT_TRUE(QDir().mkpath(bak));
        const QString copy = QDir(bak).filePath(QStringLiteral("株式会社テスト2024"));
        QFile old(copy);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old backup is twice as long, so the copy must also cut the file to the new length.
        old.write(bytes + bytes);
        old.close();
        ASSERT_TRUE(MakeBackupCopy(path(), bak).ok());
        QFile made(copy);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        EXPECT_TRUE(made.readAll() == bytes);
    }
}

}  // namespace
}  // namespace tallimo

namespace tallimo {
namespace {

// Postings outside the book's year are told, not damage: the book reads clean.
TEST_F(BookFileTest, PostingsOutsideTheBooksYearAreTold) {
    const struct {
        const char* what;
        const char16_t* version;
        const char16_t* name;
        QStringList journal;
        const char16_t* says;  // nullptr: nothing to tell
    } cases[] = {
        {"a sole proprietor's year is its name's",
         u"Ver801",
         u"山田商店2026",
         {Line(u"2026/05/01", 0, 40), Line(u"0001/01/01", 0, 40), Line(u"9999/12/31", 0, 40),
          Line(u"2025/12/31", 0, 40), Line(u"2026/06/01", 0, 40)},
         u"本年度（2026/01/01～2026/12/31）の外の日付の仕訳が 3 件あります"
         u"（177行目 0001/01/01、178行目 9999/12/31、179行目 2025/12/31）"},
        {"another book's twelve months from its first posting",
         u"Ver800",
         u"株式会社テスト2024",
         {Line(u"2024/04/01", 0, 40), Line(u"2025/03/31", 0, 40), Line(u"2025/04/01", 0, 40)},
         u"本年度（2024/04/01～2025/03/31）の外の日付の仕訳が 1 件あります（178行目 2025/04/01）"},
        {"all within the year",
         u"Ver801",
         u"山田商店2026",
         {Line(u"2026/01/01", 0, 40), Line(u"2026/12/31", 0, 40)},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromUtf16(c.name);
        write(
            Encode(FileLines(QString::fromUtf16(c.version), kSlotCount, c.journal, kStandardTail)),
            name);
        // No held book is passed here, so the read starts from an empty one.
        const BookRead read = ReadBook(path(name), {false, kDataDir});
        ASSERT_TRUE(read.ok()) << read.message().toStdString();
        // Dates outside the year are notices, not warnings: the read is still clean.
        EXPECT_TRUE(read->clean()) << read->warnings.join(u'\n').toStdString();
        // A null message means no notice at all is expected.
        if (!c.says) {
            EXPECT_TRUE(read->notices.isEmpty()) << read->notices.join(u'\n').toStdString();
            continue;
        }
        // All outside postings are told in one notice, with their count, lines and dates.
        ASSERT_EQ(read->notices.size(), 1);
        EXPECT_TRUE(read->notices.first().startsWith(QString::fromUtf16(c.says)))
            << read->notices.first().toStdString();
    }
}

}  // namespace
}  // namespace tallimo
