#include "ledger/accountmaintenance.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

// Answers the input box with a fixed text and records what was shown.
struct FakeDialogs {
    QString answer;
    QList<Message> messages;
    QStringList prompts, titles, defaults;

    MaintenanceDialogs dialogs() {
        return {[this](const Message& m) {
                    messages.append(m);
                    return MessageAnswer::Ok;
                },
                [this](const QString& prompt, const QString& title, const QString& def) {
                    prompts.append(prompt);
                    titles.append(title);
                    defaults.append(def);
                    return answer;
                }};
    }
};

const MaintenanceOutcome kNothing{};
const MaintenanceOutcome kRenamed{true, true, true, false};
const MaintenanceOutcome kBalanceChanged{true, true, true, true};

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
        FakeDialogs fake;
        fake.answer = QStringLiteral("新名称");
        const MaintenanceOutcome out = RenameAccount(book, c.slot, fake.dialogs());
        if (c.fixed) {
            EXPECT_EQ(out, kNothing);
            EXPECT_TRUE(fake.prompts.isEmpty());
            ASSERT_EQ(fake.messages.size(), 1);
            EXPECT_EQ(fake.messages[0].text,
                      KamoNo(c.slot) + QStringLiteral("科目 の名称は変更できません"));
            EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(fake.messages[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(fake.messages[0].title, kMainCaption);
            EXPECT_EQ(book.chart.accounts[c.slot].KamoName, QStringLiteral("科目"));
        } else {
            EXPECT_EQ(out, kRenamed);
            EXPECT_TRUE(fake.messages.isEmpty());
            EXPECT_EQ(book.chart.accounts[c.slot].KamoName, QStringLiteral("新名称"));
        }
    }
}

TEST(RenameAccount, AsksWithThePromptTitleAndCurrentName) {
    AccountBook book;
    FakeDialogs fake;
    RenameAccount(book, 8, fake.dialogs());
    ASSERT_EQ(fake.prompts.size(), 1);
    EXPECT_EQ(fake.prompts[0],
              QStringLiteral("勘定科目No.08売掛金 の名称を変更します（最大９文字）\r\n"
                             "※勘定科目名称を消去するにはスペース1文字を入力して\r\n"
                             "　[OK]を押して下さい"));
    EXPECT_EQ(fake.titles[0], QStringLiteral("勘定科目名称変更"));
    EXPECT_EQ(fake.defaults[0], QStringLiteral("売掛金"));
}

TEST(RenameAccount, AnswersBecomeNames) {
    struct Case {
        const char16_t* answer;
        const char16_t* stored;
        MaintenanceOutcome outcome;
    };
    const Case cases[] = {
        {u"", u"売掛金", kNothing},                                      // cancelled
        {u"一二三四五六七八九十壱弐", u"一二三四五六七八九", kRenamed},  // 12 -> 9
        {u"　　", u"　　", kRenamed},                                    // two spaces are a name
        {u"売上\"戻", u"売上，戻", kRenamed},
        {u"雑費'", u"雑費，", kRenamed},
        {u"a,b、c’d", u"a，b，c，d", kRenamed},
        {u"12345678\"9", u"12345678，", kRenamed},  // cut before replacing
        // A single space empties the name: the lists stay, but the file changed.
        {u" ", u"", MaintenanceOutcome{true, false, true, false}},
        {u"　", u"", MaintenanceOutcome{true, false, true, false}},
        // Pasted line breaks and tabs would split the name's line in the file.
        {u"売上\n戻", u"売上 戻", kRenamed},
        {u"\r\n雑費\t\u2028", u" 雑費  ", kRenamed},
    };
    for (const Case& c : cases) {
        const QString answer = QString::fromUtf16(c.answer);
        SCOPED_TRACE(answer.toStdString());
        AccountBook book;
        FakeDialogs fake;
        fake.answer = answer;
        EXPECT_EQ(RenameAccount(book, 8, fake.dialogs()), c.outcome);
        EXPECT_EQ(book.chart.accounts[8].KamoName, QString::fromUtf16(c.stored));
        EXPECT_TRUE(fake.messages.isEmpty());
    }
}

TEST(RenameAccount, CharacterOutsideCodePage932IsRefused) {
    AccountBook book;
    FakeDialogs fake;
    fake.answer = QStringLiteral("売上😀");
    EXPECT_EQ(RenameAccount(book, 8, fake.dialogs()), kNothing);
    EXPECT_EQ(book.chart.accounts[8].KamoName, QStringLiteral("売掛金"));
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("😀")));
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);

    // Beyond the ninth character it would be cut off anyway.
    fake.messages.clear();
    fake.answer = QStringLiteral("一二三四五六七八九😀");
    EXPECT_EQ(RenameAccount(book, 8, fake.dialogs()), kRenamed);
    EXPECT_TRUE(fake.messages.isEmpty());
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
        {u"abc", u"0"},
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
        FakeDialogs fake;
        fake.answer = answer;
        EXPECT_EQ(ChangeOpeningBalance(book, 0, fake.dialogs()), kBalanceChanged);
        EXPECT_EQ(book.chart.accounts[0].ZenKuri, QString::fromUtf16(c.stored));
    }
}

TEST(ChangeOpeningBalance, FigureTooLongIsRefusedNotCut) {
    for (const QString& answer : {QStringLiteral("12345678901"), QStringLiteral("-1,000,000,000"),
                                  QStringLiteral("12,345,678,901")}) {
        SCOPED_TRACE(answer.toStdString());
        AccountBook book;
        book.chart.accounts[0].ZenKuri = QStringLiteral("100");
        FakeDialogs fake;
        fake.answer = answer;
        EXPECT_EQ(ChangeOpeningBalance(book, 0, fake.dialogs()), kNothing);
        EXPECT_EQ(book.chart.accounts[0].ZenKuri, QStringLiteral("100"));
        ASSERT_EQ(fake.messages.size(), 1);
        EXPECT_TRUE(fake.messages[0].text.startsWith(QStringLiteral("「") + answer +
                                                     QStringLiteral("」は長すぎます")));
        EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(fake.messages[0].title, kOpeningBalanceTitle);
    }
}

TEST(ChangeOpeningBalance, PromptAndCancel) {
    AccountBook book;
    book.chart.accounts[85].ZenKuri = QStringLiteral("-300");
    FakeDialogs fake;  // answers empty: cancelled
    // The fixed-name slots still take an opening balance.
    EXPECT_EQ(ChangeOpeningBalance(book, 85, fake.dialogs()), kNothing);
    EXPECT_EQ(book.chart.accounts[85].ZenKuri, QStringLiteral("-300"));
    ASSERT_EQ(fake.prompts.size(), 1);
    EXPECT_EQ(fake.prompts[0],
              QStringLiteral("勘定科目No.85繰越利益剰余金 の前期繰越額を変更します"));
    EXPECT_EQ(fake.titles[0], QStringLiteral("前期繰越額変更"));
    EXPECT_EQ(fake.defaults[0], QStringLiteral("-300"));
}

}  // namespace
}  // namespace tallimo
