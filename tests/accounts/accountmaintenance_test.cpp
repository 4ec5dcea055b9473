#include "accounts/accountmaintenance.h"
#include "model/amount.h"

#include <gtest/gtest.h>

#include <functional>

namespace tallimo {
namespace {

// The name or opening balance an answer leaves in the slot: the new chart's,
// or the book's own when the answer changed nothing.
QString NameAfter(const AccountBook& book, const MaintenanceStep& step, int slot) {
    return (step.chart ? *step.chart : book.chart).accounts[size_t(slot)].KamoName;
}
QString BalanceAfter(const AccountBook& book, const MaintenanceStep& step, int slot) {
    return (step.chart ? *step.chart : book.chart).accounts[size_t(slot)].ZenKuri;
}

TEST(RenameAccount, FixedSlotsAreRefusedWithoutAsking) {
    struct Case {
        BusinessType type;
        int slot;
        bool fixed;
    };
    const Case cases[] = {
        {BusinessType::Corporate, 79, true},  {BusinessType::Corporate, 85, true},
        {BusinessType::NonProfit, 79, true},  {BusinessType::Individual, 85, true},
        {BusinessType::Individual, 19, true}, {BusinessType::Individual, 38, true},
        {BusinessType::Individual, 39, true}, {BusinessType::Corporate, 19, false},
        {BusinessType::NonProfit, 38, false}, {BusinessType::Corporate, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << c.slot);
        AccountBook book;
        book.type = c.type;
        book.chart.accounts[c.slot].KamoName = QStringLiteral("科目");
        const std::optional<MaintenanceQuestion> question = RenameQuestion(book, c.slot);
        ASSERT_TRUE(question);
        // Even an answer given regardless leaves a fixed name alone.
        const MaintenanceStep step = ApplyRename(book, c.slot, QStringLiteral("新名称"));
        if (c.fixed) {
            ASSERT_TRUE(question->refusal);
            EXPECT_EQ(question->refusal->text,
                      KamoNo(c.slot) + QStringLiteral("科目 の名称は変更できません"));
            EXPECT_EQ(question->refusal->icon, MessageIcon::Exclamation);
            EXPECT_EQ(question->refusal->buttons, MessageButtons::Ok);
            EXPECT_EQ(question->refusal->title, kMainCaption);
            EXPECT_FALSE(step.chart);
        } else {
            EXPECT_FALSE(question->refusal);
            ASSERT_TRUE(step.chart);
            EXPECT_EQ(NameAfter(book, step, c.slot), QStringLiteral("新名称"));
        }
        EXPECT_FALSE(step.refusal);
        // The book itself is never written: the session applies the chart.
        EXPECT_EQ(book.chart.accounts[c.slot].KamoName, QStringLiteral("科目"));
    }
    EXPECT_FALSE(RenameQuestion(AccountBook{}, kSlotCount));
    EXPECT_FALSE(OpeningBalanceQuestion(AccountBook{}, -1));
}

TEST(RenameAccount, AsksWithThePromptTitleAndCurrentName) {
    AccountBook book;
    const std::optional<MaintenanceQuestion> question = RenameQuestion(book, 8);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->prompt,
              QStringLiteral("勘定科目No.08売掛金 の名称を変更します（最大９文字）\r\n"
                             "※勘定科目名称を消去するにはスペース1文字を入力して\r\n"
                             "　[OK]を押して下さい"));
    EXPECT_EQ(question->title, QStringLiteral("勘定科目名称変更"));
    EXPECT_EQ(question->defaultText, QStringLiteral("売掛金"));
}

TEST(RenameAccount, AnswersBecomeNames) {
    struct Case {
        const char16_t* answer;
        const char16_t* stored;
        bool changed;
    };
    const Case cases[] = {
        {u"", u"売掛金", false},                                     // cancelled
        {u"一二三四五六七八九十壱弐", u"一二三四五六七八九", true},  // 12 -> 9
        {u"　　", u"　　", true},                                    // two spaces are a name
        {u"売上\"戻", u"売上，戻", true},
        {u"雑費'", u"雑費，", true},
        {u"a,b、c’d", u"a，b，c，d", true},
        {u"12345678\"9", u"12345678，", true},  // cut before replacing
        // A single space empties the name.
        {u" ", u"", true},
        {u"　", u"", true},
        // Pasted line breaks and tabs would split the name's line in the file.
        {u"売上\n戻", u"売上 戻", true},
        {u"\r\n雑費\t\u2028", u" 雑費  ", true},
    };
    for (const Case& c : cases) {
        const QString answer = QString::fromUtf16(c.answer);
        SCOPED_TRACE(answer.toStdString());
        const AccountBook book;
        const MaintenanceStep step = ApplyRename(book, 8, answer);
        EXPECT_EQ(step.chart.has_value(), c.changed);
        EXPECT_EQ(NameAfter(book, step, 8), QString::fromUtf16(c.stored));
        EXPECT_FALSE(step.refusal);
    }
}

TEST(RenameAccount, CharacterOutsideCodePage932IsRefused) {
    const AccountBook book;
    const MaintenanceStep refused = ApplyRename(book, 8, QStringLiteral("売上😀"));
    EXPECT_FALSE(refused.chart);
    ASSERT_TRUE(refused.refusal);
    EXPECT_TRUE(refused.refusal->text.contains(QStringLiteral("😀")));
    EXPECT_EQ(refused.refusal->icon, MessageIcon::Exclamation);

    // Beyond the ninth character it would be cut off anyway.
    const MaintenanceStep cut = ApplyRename(book, 8, QStringLiteral("一二三四五六七八九😀"));
    EXPECT_TRUE(cut.chart);
    EXPECT_FALSE(cut.refusal);
}

TEST(ChangeOpeningBalance, AnswersBecomeNumbers) {
    struct Case {
        const char16_t* answer;
        const char16_t* stored;
    };
    const Case cases[] = {
        {u"１，２３４", u"1234"},
        {u"-5,000", u"-5000"},
        {u"1234.5", u"1234.5"},
        {u"¥1,000円", u"1000"},
        {u" 12 34", u"1234"},
        // Separators do not count against the length.
        {u"100,000,000", u"100000000"},
        {u"１，０００，０００，０００", u"1000000000"},
        {u"-999,999,999", u"-999999999"},
        {u"0", u"0"},
        // Held to four places, as every figure is read.
        {u"0.12345", u"0.1234"},
        {u"0.00005", u"0"},
    };
    for (const Case& c : cases) {
        const QString answer = QString::fromUtf16(c.answer);
        SCOPED_TRACE(answer.toStdString());
        AccountBook book;
        book.chart.accounts[0].ZenKuri = QStringLiteral("100");
        const MaintenanceStep step = ApplyOpeningBalance(book, 0, answer);
        ASSERT_TRUE(step.chart);
        EXPECT_EQ(BalanceAfter(book, step, 0), QString::fromUtf16(c.stored));
    }
}

// An answer the balance cannot hold is refused whole, and nothing is stored:
// a figure too long is not cut, and one that is no number is not read up to
// its first other character ("80万" would be stored as 80).
TEST(ChangeOpeningBalance, AnswerTheBalanceCannotHoldIsRefused) {
    const auto tooLong = [](const QString& answer) {
        return QStringLiteral("「") + answer + QStringLiteral("」は長すぎます");
    };
    const auto notANumber = [](const QString& answer) {
        return NotAnAmount(answer, kOpeningBalanceTitle).text;
    };
    const struct {
        QString answer;
        std::function<QString(const QString&)> message;
        bool whole;  // the message is the whole text, not its start
    } cases[] = {
        {QStringLiteral("12345678901"), tooLong, false},
        {QStringLiteral("-1,000,000,000"), tooLong, false},
        {QStringLiteral("12,345,678,901"), tooLong, false},
        {QStringLiteral("80万"), notANumber, true},
        {QStringLiteral("abc"), notANumber, true},
        {QStringLiteral("12x4500"), notANumber, true},
        {QStringLiteral("1.2.3"), notANumber, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        AccountBook book;
        book.chart.accounts[0].ZenKuri = QStringLiteral("100");
        const MaintenanceStep step = ApplyOpeningBalance(book, 0, c.answer);
        EXPECT_FALSE(step.chart);
        ASSERT_TRUE(step.refusal);
        const QString expected = c.message(c.answer);
        if (c.whole)
            EXPECT_EQ(step.refusal->text, expected);
        else
            EXPECT_TRUE(step.refusal->text.startsWith(expected))
                << step.refusal->text.toStdString();
        EXPECT_EQ(step.refusal->icon, MessageIcon::Exclamation);
        EXPECT_EQ(step.refusal->title, kOpeningBalanceTitle);
    }
}

TEST(ChangeOpeningBalance, PromptAndCancel) {
    AccountBook book;
    book.chart.accounts[85].ZenKuri = QStringLiteral("-300");
    // The fixed-name slots still take an opening balance.
    const std::optional<MaintenanceQuestion> question = OpeningBalanceQuestion(book, 85);
    ASSERT_TRUE(question);
    EXPECT_FALSE(question->refusal);
    EXPECT_EQ(question->prompt,
              QStringLiteral("勘定科目No.85繰越利益剰余金 の前期繰越額を変更します"));
    EXPECT_EQ(question->title, QStringLiteral("前期繰越額変更"));
    EXPECT_EQ(question->defaultText, QStringLiteral("-300"));
    // An empty answer is the box cancelled.
    const MaintenanceStep cancelled = ApplyOpeningBalance(book, 85, QString());
    EXPECT_FALSE(cancelled.chart);
    EXPECT_FALSE(cancelled.refusal);
}

}  // namespace
}  // namespace tallimo
