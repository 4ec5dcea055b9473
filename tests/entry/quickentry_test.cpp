#include "entry/quickentry.h"
#include "entry/messages.h"
#include "fixture.h"
#include "model/cp932.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

using test::Fields;
using test::Items;
using test::Kamo;

const QString kPad(11, QChar(0x3000));

TEST(QuickEntry, RegisterBuildsNameAndPattern) {
    EntryFields fields = Fields(u"2024/04/01"_s, 0, 40, u"現金売上"_s, u"1,000"_s, 3);
    const InputRequest request = QuickEntryNameRequest(fields);
    EXPECT_EQ(request.prompt, Kamo(0) + Kamo(40) + "\r\n現金売上1,000\r\n\r\nを登録します。\r\n" +
                                  "登録名称を入力して下さい\r\n" +
                                  "   例）現金で仕入れ　現金売上　家賃引落し　など");
    EXPECT_EQ(request.title, "登録");
    EXPECT_EQ(request.defaultText, "登録名称");

    const QuickEntryRegistration r = RegisterQuickEntry(fields, u"ab/c");
    ASSERT_TRUE(r.entry);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(r.entry->name, "ａｂ／ｃ");
    EXPECT_EQ(r.entry->pattern, "00,40,現金売上" + kPad + ",1000,3");
    EXPECT_EQ(fields.kingaku, "1000");
}

TEST(QuickEntry, RegisterCleansDescriptionAndEmptyAmount) {
    EntryFields fields = Fields(u""_s, 61, 0, u"家賃,管理費"_s, u""_s, 0);
    const QuickEntryRegistration r = RegisterQuickEntry(fields, u"家賃");
    ASSERT_TRUE(r.entry);
    EXPECT_EQ(r.entry->pattern, "61,00,家賃、管理費" + QString(9, QChar(0x3000)) + ",0,0");
    EXPECT_EQ(fields.tekiyou, "家賃、管理費");
}

TEST(QuickEntry, RegisterTurnsLineBreaksIntoSpaces) {
    EntryFields fields = Fields(u""_s, 61, 0, u"家賃\r\n管理費"_s, u"5,000\n"_s, 0);
    const QuickEntryRegistration r = RegisterQuickEntry(fields, u"月末\n家賃\t");
    ASSERT_TRUE(r.entry);
    EXPECT_EQ(r.entry->name, "月末　家賃　");
    EXPECT_EQ(r.entry->pattern, "61,00,家賃　管理費" + QString(9, QChar(0x3000)) + ",5000,0");
    EXPECT_EQ(fields.tekiyou, "家賃 管理費");
    EXPECT_EQ(fields.kingaku, "5000");
}

TEST(QuickEntry, RegisterRefusalsChangeNothing) {
    const EntryFields before = Fields(u""_s, 0, 40, u"a,b"_s, u"1,000"_s);
    EntryFields fields = before;
    EXPECT_FALSE(RegisterQuickEntry(fields, u"").entry);
    EXPECT_EQ(fields, before);

    const QuickEntryRegistration emoji = RegisterQuickEntry(fields, u"売上😀");
    EXPECT_FALSE(emoji.entry);
    ASSERT_TRUE(emoji.message);
    EXPECT_EQ(emoji.message->text, cp932::unencodableMessage(u"😀"_s));
    EXPECT_EQ(emoji.message->title, "登録");
    EXPECT_EQ(fields, before);

    fields.tekiyou = u"𠮷野家"_s;  // 𠮷 is outside code page 932
    EXPECT_TRUE(RegisterQuickEntry(fields, u"名前").message);
}

TEST(QuickEntry, RoundTripAndFocus) {
    EntryFields typed = Fields(u"2024/04/01"_s, 8, 40, u"　売上,A"_s, u"12.5"_s, 4);
    const QuickEntry entry = *RegisterQuickEntry(typed, u"掛売").entry;

    EntryFields fields = Fields(u"2024/06/30"_s, 0, 1, u"x"_s, u"9"_s, 0);
    EXPECT_EQ(ApplyQuickEntry(entry, Items(), 13, fields), EntryFocus::RecordButton);
    // The date stays; the leading blank of the description is lost.
    EXPECT_EQ(fields, Fields(u"2024/06/30"_s, 8, 40, u"売上、Ａ"_s, u"12.5"_s, 4));

    const QuickEntry zero{u"零"_s, "61,00," + QString(15, QChar(0x3000)) + ",0,1"};
    EXPECT_EQ(ApplyQuickEntry(zero, Items(), 13, fields), EntryFocus::Kingaku);
    EXPECT_EQ(fields.kingaku, "0");
    EXPECT_EQ(fields.tekiyou, "");
}

TEST(QuickEntry, ApplyKeepsWhatTheFileDoesNotOffer) {
    const QuickEntry entry{u"移行"_s, "85,61,仕入" + QString(13, QChar(0x3000)) + ",100,14"};
    const QStringList individual = AccountItems(BusinessType::Individual, test::Chart());
    EntryFields fields = Fields(u""_s, 0, 40, u""_s, u""_s, 2);
    ApplyQuickEntry(entry, individual, 13, fields);
    EXPECT_EQ(fields.taxIndex, 2);
    EXPECT_EQ(fields.debit, Kamo(0));
    EXPECT_EQ(fields.credit, individual[61]);

    ApplyQuickEntry(entry, Items(), 17, fields);
    EXPECT_EQ(fields.taxIndex, 14);
    EXPECT_EQ(fields.debit, Kamo(85));

    // A hand-edited pattern with fewer fields fills what it has.
    const QuickEntry shortOne{u"短"_s, u"08"_s};
    ApplyQuickEntry(shortOne, Items(), 17, fields);
    EXPECT_EQ(fields.debit, Kamo(8));
    EXPECT_EQ(fields.kingaku, "100");
}

TEST(QuickEntry, DeleteQuestion) {
    const Message q = DeleteQuickEntryQuestion({u"現金売上"_s, u""_s});
    EXPECT_EQ(q.text, "現金売上 を削除しますか？");
    EXPECT_EQ(q.buttons, MessageButtons::YesNo);
    EXPECT_EQ(q.icon, MessageIcon::None);
    EXPECT_EQ(q.title, "登録");
    EXPECT_EQ(entrymsg::NoPatternToDelete().text,
              "削除したい項目を選択してから[登録削除]をクリックして下さい");
}

}  // namespace
}  // namespace tallimo
