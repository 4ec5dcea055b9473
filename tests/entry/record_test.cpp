#include "entry/record.h"
#include "entry/messages.h"
#include "fixture.h"
#include "model/cp932.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

using test::Days;
using test::Fields;
using test::Items;
using test::Kamo;

const QDate kToday(2024, 8, 9);

AccountBook Book(Journal journal = {}) {
    AccountBook book;
    book.journal = std::move(journal);
    return book;
}

struct Refusal {
    const char* what;
    EntryFields fields;
    QString message;
    EntryFocus focus;
};

// The checks in their order: the first one that fails speaks, nothing is built,
// and the comma replacements are not written back.
TEST(PlanRecording, RefusalsInOrder) {
    const Refusal cases[] = {
        {"same accounts beat a zero amount", Fields(u"bad"_s, 8, 8, u"a,b"_s, u"0"_s),
         entrymsg::SameAccounts().text, EntryFocus::Debit},
        {"zero amount beats a bad date", Fields(u"bad"_s, 0, 40, u"a,b"_s, u"0"_s),
         entrymsg::ZeroAmount().text, EntryFocus::Kingaku},
        {"same accounts beat an amount that is no number",
         Fields(u"bad"_s, 8, 8, u"a,b"_s, u"80万"_s), entrymsg::SameAccounts().text,
         EntryFocus::Debit},
        // Read as a number up to its first other character, it would record 80.
        {"no number beats a bad date", Fields(u"bad"_s, 0, 40, u"a,b"_s, u"80万"_s),
         NotAnAmount(u"80万"_s, entrymsg::kRecordTitle).text, EntryFocus::Kingaku},
        {"a leading comma", Fields(u"2024/05/01"_s, 0, 40, u"a,b"_s, u",500"_s),
         NotAnAmount(u",500"_s, entrymsg::kRecordTitle).text, EntryFocus::Kingaku},
        {"bad date", Fields(u"2024/02/30"_s, 0, 40, u"a,b"_s, u"1,000"_s),
         entrymsg::InvalidDate().text, EntryFocus::Day},
        {"typed number without an item",
         {u"2024/05/01"_s, u"83"_s, Kamo(40), u"a,b"_s, u"1,000"_s},
         entrymsg::AccountNotListed().text,
         EntryFocus::Debit},
        {"unencodable description", Fields(u"2024/05/01"_s, 0, 40, u"a,b😀"_s, u"1,000"_s),
         cp932::unencodableMessage(u"😀"_s), EntryFocus::Tekiyou},
        {"amount with a character no number has",
         Fields(u"2024/05/01"_s, 0, 40, u"a,b"_s, u"1,000😀"_s),
         NotAnAmount(u"1,000😀"_s, entrymsg::kRecordTitle).text, EntryFocus::Kingaku},
    };
    for (const Refusal& c : cases) {
        EntryFields fields = c.fields;
        const RecordPlan plan =
            PlanRecording(fields, EntryMode::Normal, std::nullopt, Book(), Items(), kToday);
        EXPECT_EQ(plan.step, RecordPlan::Step::Stop) << c.what;
        ASSERT_TRUE(plan.message) << c.what;
        EXPECT_EQ(plan.message->text, c.message) << c.what;
        EXPECT_EQ(plan.message->icon, MessageIcon::Exclamation) << c.what;
        EXPECT_EQ(plan.focus, c.focus) << c.what;
        EXPECT_TRUE(plan.line.isEmpty()) << c.what;
        EXPECT_EQ(fields.tekiyou, c.fields.tekiyou) << c.what;
        EXPECT_EQ(fields.kingaku, c.fields.kingaku) << c.what;
    }
}

TEST(PlanRecording, BadDateResetsFieldToToday) {
    EntryFields fields = Fields(u"2024/02/30"_s, 0, 40, u""_s, u"1"_s);
    PlanRecording(fields, EntryMode::Normal, std::nullopt, Book(), Items(), kToday);
    EXPECT_EQ(fields.day, "2024/08/09");
}

TEST(PlanRecording, CleansFieldsAndBuildsTheLine) {
    // Pasted line breaks: spaces between words, nothing inside numbers.
    EntryFields fields = Fields(u"5/1\r\n"_s, 0, 40, u"a,b\r\nc\n"_s, u"1,2\n34\t"_s, 3);
    AccountBook book = Book(Days({"2024/04/30"}));
    book.taxSwitch = true;
    const RecordPlan plan =
        PlanRecording(fields, EntryMode::Normal, std::nullopt, book, Items(), kToday);
    ASSERT_EQ(plan.step, RecordPlan::Step::Apply);
    EXPECT_EQ(fields.day, "2024/05/01");
    EXPECT_EQ(fields.tekiyou, "a、b c ");
    EXPECT_EQ(fields.kingaku, "1234");
    EXPECT_EQ(plan.line,
              BuildJournalLine(u"2024/05/01", u"1234", Kamo(0), u"a、b c", Kamo(40), u"課売10"));

    // The yen sign and 円 are no part of the amount kept.
    fields.kingaku = u"¥-1,500円"_s;
    EXPECT_EQ(
        LineKingaku(
            PlanRecording(fields, EntryMode::Normal, std::nullopt, book, Items(), kToday).line),
        FixedAmount::parse(u"-1500"));
    EXPECT_EQ(fields.kingaku, "-1500");

    book.taxSwitch = false;
    fields.taxIndex = 3;
    EXPECT_EQ(
        LineZeiTag(
            PlanRecording(fields, EntryMode::Normal, std::nullopt, book, Items(), kToday).line),
        u"");
}

TEST(PlanRecording, NewLineGoesAfterItsDayAndSelectionFollowsItsLine) {
    struct Case {
        std::optional<qsizetype> selectedBefore, selectedAfter;
    };
    for (const Case c : {Case{1, 1}, Case{3, 4}, Case{std::nullopt, std::nullopt}}) {
        AccountBook book = Book(Days({"2024/05/01", "2024/05/10", "2024/05/10", "2024/05/20"}));
        EntryFields fields = Fields(u"2024/05/10"_s, 0, 40, u"新"_s, u"500"_s);
        const RecordPlan plan =
            PlanRecording(fields, EntryMode::Normal, c.selectedBefore, book, Items(), kToday);
        const RecordResult result =
            PlanRecordingEdits(book.journal, plan, c.selectedBefore, /*daysSorted=*/true);
        ApplyJournalEdits(book.journal, result.edits);
        EXPECT_EQ(result.index, 3);
        EXPECT_EQ(book.journal[3], plan.line);
        EXPECT_EQ(book.journal.size(), 5);
        EXPECT_EQ(result.selection, c.selectedAfter);
        EXPECT_FALSE(result.refill);
    }
}

TEST(PlanRecording, CorrectionOnSameDayKeepsPositionOtherDayMoves) {
    struct Case {
        const char* day;
        qsizetype selected, expectedIndex;
    };
    for (const Case c :
         {Case{"2024/05/10", 1, 1}, Case{"2024/05/25", 2, 3}, Case{"2024/04/01", 2, 0}}) {
        AccountBook book = Book(Days({"2024/05/01", "2024/05/10", "2024/05/10", "2024/05/20"}));
        const QString old = book.journal[c.selected];
        EntryFields fields = Fields(QString::fromUtf8(c.day), 0, 40, u"修正後"_s, u"777"_s);
        const RecordPlan plan =
            PlanRecording(fields, EntryMode::Correction, c.selected, book, Items(), kToday);
        ASSERT_EQ(plan.step, RecordPlan::Step::Ask) << c.day;
        EXPECT_EQ(plan.message->text, old + "\r\n を\r\n" + plan.line + "\r\n に修正しますか？");
        EXPECT_EQ(plan.message->buttons, MessageButtons::YesNo);
        EXPECT_EQ(plan.message->icon, MessageIcon::None);
        EXPECT_EQ(plan.message->title, "修正記帳");

        const RecordResult result =
            PlanRecordingEdits(book.journal, plan, c.selected, /*daysSorted=*/true);
        ApplyJournalEdits(book.journal, result.edits);
        EXPECT_EQ(result.index, c.expectedIndex) << c.day;
        EXPECT_EQ(result.selection, c.expectedIndex) << c.day;
        EXPECT_TRUE(result.refill);
        EXPECT_EQ(book.journal.size(), 4);
        EXPECT_EQ(book.journal[c.expectedIndex], plan.line);
        EXPECT_FALSE(book.journal.toStringList().contains(old)) << c.day;
    }
}

// A date outside the book's year is asked about before it is recorded: typed
// into the wrong book, or a month and day read into the neighbouring year.
TEST(PlanRecording, DateOutsideTheBooksYearIsAskedFirst) {
    const AccountBook book = Book(Days({"2026/12/28", "2026/12/31"}));
    const BookYear year{DayKey(2026, 1, 1), DayKey(2026, 12, 31)};
    struct Case {
        const char* what;
        EntryFields fields;
        EntryMode mode;
        std::optional<qsizetype> selected;
        std::optional<BookYear> year;
        bool asked;
    };
    const Case cases[] = {
        {"inside",
         Fields(u"2026/12/31"_s, 0, 40, u"a"_s, u"1"_s),
         EntryMode::Normal,
         {},
         year,
         false},
        {"a month and day read into the next year",
         Fields(u"1/5"_s, 0, 40, u"a"_s, u"1"_s),
         EntryMode::Normal,
         {},
         year,
         true},
        {"before",
         Fields(u"2025/12/31"_s, 0, 40, u"a"_s, u"1"_s),
         EntryMode::Normal,
         {},
         year,
         true},
        {"no year known",
         Fields(u"2030/01/01"_s, 0, 40, u"a"_s, u"1"_s),
         EntryMode::Normal,
         {},
         std::nullopt,
         false},
        {"a correction moving a line out", Fields(u"2027/01/02"_s, 0, 40, u"a"_s, u"1"_s),
         EntryMode::Correction, 1, year, true},
        {"refused before the date counts",
         Fields(u"2030/01/01"_s, 0, 40, u"a"_s, u"0"_s),
         EntryMode::Normal,
         {},
         year,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryFields fields = c.fields;
        const RecordPlan plan = PlanRecording(fields, c.mode, c.selected, book, Items(), kToday);
        const std::optional<Message> question =
            OutsideYearQuestion(plan, book.journal, c.selected, c.year);
        ASSERT_EQ(question.has_value(), c.asked);
        if (!question) continue;
        EXPECT_EQ(question->text, fields.day + u" は帳簿の年度の外の日付です"_s + kCrLf +
                                      u"帳簿の年度：2026/01/01～2026/12/31"_s + kCrLf + kCrLf +
                                      u"この日付で記帳しますか？"_s);
        EXPECT_EQ(question->buttons, MessageButtons::YesNo);
        EXPECT_TRUE(question->noByDefault);
    }
    // A line already outside the year, corrected elsewhere, keeps its day
    // without a word.
    const AccountBook old = Book(Days({"2026/05/01", "2025/12/30"}));
    EntryFields fields = Fields(u"2025/12/30"_s, 0, 40, u"新しい摘要"_s, u"1"_s);
    const RecordPlan plan = PlanRecording(fields, EntryMode::Correction, 1, old, Items(), kToday);
    ASSERT_EQ(plan.step, RecordPlan::Step::Ask);
    EXPECT_FALSE(OutsideYearQuestion(plan, old.journal, 1, year));
}

TEST(PlanRecording, CorrectionWithoutDifferenceOrSelection) {
    const AccountBook book = Book({test::Line(u"2024/05/10"_s, u"1000"_s, 0, u"摘要"_s, 40)});
    EntryFields same = Fields(u"2024/5/10"_s, 0, 40, u"摘要"_s, u"1,000"_s);
    const RecordPlan unchanged =
        PlanRecording(same, EntryMode::Correction, 0, book, Items(), kToday);
    EXPECT_EQ(unchanged.step, RecordPlan::Step::Stop);
    EXPECT_EQ(unchanged.message->text, "どこも修正されていません");
    EXPECT_EQ(unchanged.message->icon, MessageIcon::None);
    EXPECT_EQ(unchanged.focus, EntryFocus::Unchanged);
    EXPECT_EQ(same.kingaku, "1000");  // written back: every check had passed

    EntryFields fields = Fields(u"2024/05/10"_s, 0, 40, u""_s, u"1"_s);
    const RecordPlan none =
        PlanRecording(fields, EntryMode::Correction, std::nullopt, book, Items(), kToday);
    EXPECT_EQ(none.step, RecordPlan::Step::Stop);
    EXPECT_EQ(none.message->text, "修正する行を選択してからやり直して下さい");
    EXPECT_EQ(none.message->title, kMainCaption);
}

TEST(AccountField, NormalizeByNumberNeverByPosition) {
    ChartOfAccounts chart = test::Chart();
    chart.accounts[6].Visible = false;
    const QStringList& items = Items();
    struct Case {
        const char* typed;
        std::optional<int> item;
    };
    const Case cases[] = {{"61", 61}, {"5", 5}, {"", 0},       {"99", 0},
                          {"-3", 0},  {"6", 0}, {"85abc", 85}, {"86", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizeAccountField(QString::fromUtf8(c.typed), items, chart), c.item)
            << c.typed;
    }

    const QStringList nonProfit = AccountItems(BusinessType::NonProfit, chart);
    ASSERT_EQ(nonProfit.size(), 83);
    EXPECT_EQ(SelectAccountByNumber(nonProfit, 85), 82);
    EXPECT_EQ(NormalizeAccountField(u"85", nonProfit, chart), 82);
    EXPECT_EQ(SelectAccountByNumber(nonProfit, 83), std::nullopt);
}

TEST(AccountField, NameSelectsOneAccountOrIsRefused) {
    ChartOfAccounts chart = test::Chart();
    chart.accounts[43].KamoName = u"ABC商事"_s;
    chart.accounts[44].KamoName = u"通信費２"_s;
    const QStringList items = AccountItems(BusinessType::Corporate, chart);
    struct Case {
        const char16_t* typed;
        std::optional<int> item;  // nullopt: refused
    };
    const Case cases[] = {
        {u"現金", 0},
        {u"地代", 61},  // the start of one name
        {u"売上高２", 41},
        {u"売上高", std::nullopt},  // three names begin so, none is it
        {u"売上", std::nullopt},
        {u"通信費", 63},         // several begin so, one is exactly it
        {u"給料手当", 60},       // exact without its tax mark
        {u"非課税売上", 46},     // mark after blanks
        {u"ﾘｰｽ", 67},            // half-width katakana
        {u"りーす", 67},         // hiragana
        {u"ABC", 43},            // half-width letters of a full-width name
        {u"abc", std::nullopt},  // case counts, as in the search
        {u"現金預金", std::nullopt},
        {u"＊", std::nullopt},
        {u"６１", 61},  // full-width digits are a number
        {u" 61 ", 61},
        {u"　", 0},  // blank: account 0, as an empty text
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(NormalizeAccountField(typed, items, chart), c.item) << typed.toStdString();
    }

    EXPECT_EQ(AccountCandidates(u"売上", items, chart), (QList<int>{40, 41, 42, 49}));
    EXPECT_EQ(AccountCandidates(u"61", items, chart), (QList<int>{}));

    // Two accounts of one name: neither is chosen.
    chart.accounts[45].KamoName = u"地代家賃"_s;
    const QStringList twice = AccountItems(BusinessType::Corporate, chart);
    EXPECT_EQ(NormalizeAccountField(u"地代家賃", twice, chart), std::nullopt);
}

}  // namespace
}  // namespace tallimo
