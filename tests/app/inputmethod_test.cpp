// Text from the input method and the clipboard in boxes with a length limit:
// a conversion or a paste that does not fit whole is refused and the user
// told, never cut.
#include "app/journal/entrybar.h"
#include "app/main/mainwindow.h"
#include "support/book.h"
#include "support/desk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tallimo {
namespace {

// What the input method sends: the composition, then the converted text.
void Convert(QLineEdit* box, const QString& reading, const QString& converted) {
    QInputMethodEvent composing(reading, {});
    QCoreApplication::sendEvent(box, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(converted);
    QCoreApplication::sendEvent(box, &commit);
    // The message waits until the input method's event is done, and the
    // focus comes back after it.
    QTest::qWait(20);
}

// Takes the focus away while its message is up and gives it back with the
// window's activation afterwards, as a real message box does.
struct BoxLikePrompter : test::ScriptedPrompter {
    MessageAnswer ask(const Message& message) override {
        QWidget* field = QApplication::focusWidget();
        if (field) {
            field->clearFocus();
            QTimer::singleShot(0, field, [field] { field->setFocus(Qt::ActiveWindowFocusReason); });
        }
        return ScriptedPrompter::ask(message);
    }
};

struct Desk : test::BasicDesk<BoxLikePrompter> {
    MainWindow& start() {
        prepareFile(QStringLiteral("商店2024"), test::Book(), {1000, 600});
        return startShown();
    }
};

TEST(InputMethod, ConversionThatDoesNotFitIsRefusedWholeAndTheUserTold) {
    Desk d;
    EntryBar* bar = d.start().entryBar();
    QLineEdit* tekiyou = bar->tekiyouField();
    tekiyou->setFocus();
    const QString thirteen = QStringLiteral("あいうえおかきくけこさしす");
    tekiyou->setText(thirteen);

    // 13 + 3 > 15: nothing of it goes in, and the composition is gone.
    Convert(tekiyou, QStringLiteral("とうきょうと"), QStringLiteral("東京都"));
    EXPECT_EQ(tekiyou->text(), thirteen);
    EXPECT_TRUE(tekiyou->inputMethodQuery(Qt::ImSurroundingText).toString() == thirteen);
    ASSERT_EQ(d.prompter.asked.size(), 1);
    const Message& told = d.prompter.last();
    EXPECT_TRUE(told.text.contains(QStringLiteral("「東京都」"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("摘要は15文字まで"))) << told.text.toStdString();
    EXPECT_EQ(told.icon, MessageIcon::Exclamation);
    // Back from the message, the cursor is where it was: the next conversion
    // goes after the text, not over it.
    EXPECT_TRUE(tekiyou->hasFocus());
    EXPECT_FALSE(tekiyou->hasSelectedText());
    EXPECT_EQ(tekiyou->cursorPosition(), 13);

    // What fits goes in whole, silently; a selection it replaces makes room.
    Convert(tekiyou, QStringLiteral("とう"), QStringLiteral("東京"));
    EXPECT_EQ(tekiyou->text(), thirteen + QStringLiteral("東京"));
    tekiyou->setSelection(0, 5);
    Convert(tekiyou, QStringLiteral("みなと"), QStringLiteral("港区芝公園"));
    EXPECT_EQ(tekiyou->text(), QStringLiteral("港区芝公園かきくけこさしす東京"));
    EXPECT_EQ(d.prompter.asked.size(), 1);

    // A box without a limit takes a long conversion whole.
    QLineEdit* debit = bar->debitField()->lineEdit();
    debit->setFocus();
    debit->clear();
    const QString longName = QStringLiteral("東京都港区芝公園四丁目二番八号の売掛金");
    Convert(debit, QStringLiteral("とうきょうと"), longName);
    EXPECT_EQ(debit->text(), longName);
    EXPECT_EQ(d.prompter.asked.size(), 1);
}

TEST(InputMethod, PasteThatDoesNotFitIsRefusedAndTheUserTold) {
    Desk d;
    EntryBar* bar = d.start().entryBar();
    QLineEdit* kingaku = bar->kingakuField();
    kingaku->setFocus();
    kingaku->setText(QStringLiteral("500"));
    kingaku->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12345678901"));
    QTest::keyClick(kingaku, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Ten figures of eleven would be another amount.
    EXPECT_EQ(kingaku->text(), QStringLiteral("500"));
    ASSERT_EQ(d.prompter.asked.size(), 1);
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("金額は10文字まで")));

    QApplication::clipboard()->setText(QStringLiteral("1234567890"));
    QTest::keyClick(kingaku, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(kingaku->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(d.prompter.asked.size(), 1);
}

// Keys typed into a full box go nowhere, and the box says so the first time.
TEST(InputMethod, TypingIntoAFullBoxIsToldOnce) {
    Desk d;
    EntryBar* bar = d.start().entryBar();
    QLineEdit* tekiyou = bar->tekiyouField();
    tekiyou->setFocus();
    const QString full = QStringLiteral("事務用品ＡＢＣＤＥＦＧＨＩＪＫ");
    ASSERT_EQ(full.size(), tekiyou->maxLength());
    tekiyou->setText(full);
    tekiyou->end(false);
    QTest::keyClicks(tekiyou, QStringLiteral("xy"));
    QTest::qWait(20);
    EXPECT_EQ(tekiyou->text(), full);
    ASSERT_EQ(d.prompter.asked.size(), 1);
    EXPECT_TRUE(d.prompter.last().text.contains(QStringLiteral("摘要は15文字まで")));
    QTest::keyClick(tekiyou, Qt::Key_Z);
    QTest::qWait(20);
    EXPECT_EQ(d.prompter.asked.size(), 1);
    // Room made and filled again: told again.
    QTest::keyClick(tekiyou, Qt::Key_Backspace);
    QTest::keyClicks(tekiyou, QStringLiteral("xy"));
    QTest::qWait(20);
    EXPECT_EQ(tekiyou->text(), full.chopped(1) + QStringLiteral("x"));
    EXPECT_EQ(d.prompter.asked.size(), 2);
}

}  // namespace
}  // namespace tallimo
