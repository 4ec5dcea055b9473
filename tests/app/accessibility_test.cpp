// What a screen reader finds in the window: the names of the fields and
// buttons, the lines of the journal and ledger lists as items, and the
// trial-balance sheet as a table of its rows, with the keyboard's place
// focused. (The focus events themselves need the desktop's accessibility
// bus, which the offscreen platform lacks; scripts/check-accessibility.sh
// reads them there, scripts/check-orca.sh what Orca makes of them.)
#include "app/dialogs/filelistpanel.h"
#include "app/dialogs/filenamedialog.h"
#include "app/journal/entrybar.h"
#include "app/journal/quickentrypanel.h"
#include "app/main/mainwindow.h"
#include "app/monthly/monthlyscreen.h"
#include "app/print/printdialog.h"
#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/accountselector.h"
#include "app/widgets/imagebutton.h"
#include "app/widgets/linelist.h"
#include "output/reports.h"
#include "support/book.h"
#include "support/desk.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tallimo {
namespace {

using test::Line;

const QString kFile = QStringLiteral("商店2024");

QString NameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

struct Desk : test::Desk {
    MainWindow& start() {
        prepareFile(
            kFile,
            test::Book().opening(0, "5000").journal(
                {Line("2024/05/01", "1000", 0, u"売上"), Line("2024/05/10", "500", 0, u"家賃")}),
            {1000, 600});
        return startShown();
    }
};

TEST(ScreenReader, FieldsAndButtonsAreNamedAsTheScreenLabelsThem) {
    Desk d;
    MainWindow& w = d.start();
    EntryBar* bar = w.entryBar();
    const std::pair<QObject*, QString> cases[] = {
        {bar->dayField(), QStringLiteral("日付")},
        {bar->debitField(), QStringLiteral("借方")},
        {bar->debitField()->lineEdit(), QStringLiteral("借方")},
        {bar->creditField(), QStringLiteral("貸方")},
        {bar->tekiyouField(), QStringLiteral("摘要")},
        {bar->kingakuField(), QStringLiteral("金額")},
        {bar->taxSelector(), QStringLiteral("消費税区分")},
        {bar->recordButton(), QStringLiteral("記帳")},
        {bar->imageButton(int(JournalButton::Delete)), QStringLiteral("行を削除します")},
        {bar->imageButton(int(JournalButton::Search)), QStringLiteral("検索します")},
        {bar->imageButton(EntryBar::kQuickEntryButton), QStringLiteral("かんたん記帳")},
        {w.toolbarButton(Command::Save), QStringLiteral("保存")},
        {w.toolbarButton(Command::Csv), QStringLiteral("エクセル：CSVファイルへエクスポート")},
        {w.toolbarButton(Command::Help), QStringLiteral("説明書")},
        {w.cutOffBox(), QStringLiteral("期首～")},
        {w.fileNameField(), QStringLiteral("ファイル名称")},
        {w.accountSelector(), QStringLiteral("勘定科目")},
        {w.screenSelector(), QStringLiteral("画面")},
        {w.journalList(), QStringLiteral("仕訳日記帳")},
        {w.ledgerList(), QStringLiteral("総勘定元帳")},
    };
    for (const auto& [object, name] : cases) EXPECT_EQ(NameOf(object), name) << name.toStdString();

    // An account box says which side it is and, besides, what it holds.
    QAccessibleInterface* debit = QAccessible::queryAccessibleInterface(bar->debitField());
    EXPECT_EQ(debit->role(), QAccessible::ComboBox);
    EXPECT_EQ(debit->text(QAccessible::Value), bar->debitField()->currentText());
    EXPECT_FALSE(debit->text(QAccessible::Value).isEmpty());
}

TEST(ScreenReader, ListLinesAreItemsAndTheCurrentLineIsFocused) {
    Desk d;
    MainWindow& w = d.start();
    LineList* list = w.journalList();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::List);
    const Journal& journal = d.session.book().journal;
    ASSERT_EQ(iface->childCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QAccessibleInterface* item = iface->child(row);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), journal[row]);
        EXPECT_EQ(item->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(item), row);
    }

    // The keyboard's line is the focused item.
    list->setFocus();
    list->selectRow(0);
    Press(Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1);
    EXPECT_TRUE(iface->child(1)->state().focused);
    EXPECT_FALSE(iface->child(0)->state().focused);
    EXPECT_EQ(iface->focusChild(), iface->child(1));

    // A deleted line takes its item with it; the others read what they show.
    d.prompter.answers.push_back(MessageAnswer::Yes);
    Press(Qt::Key_Delete);
    ASSERT_EQ(d.session.book().journal.size(), 1);
    EXPECT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), d.session.book().journal[0]);
    EXPECT_EQ(iface->child(1), nullptr);

    // The ledger list is the same kind of list.
    w.screenSelector()->setCurrentIndex(1);
    QAccessibleInterface* ledger = QAccessible::queryAccessibleInterface(w.ledgerList());
    ASSERT_EQ(ledger->childCount(), w.ledgerLines().size());
    ASSERT_GT(ledger->childCount(), 0);
    EXPECT_EQ(ledger->child(0)->text(QAccessible::Name), w.ledgerLines()[0]);
}

TEST(ScreenReader, SheetIsATableOfNamesAndFiguresWithTheCurrentRowFocused) {
    Desk d;
    MainWindow& w = d.start();
    Press(Qt::Key_3, Qt::ControlModifier);
    TrialBalanceSheet* sheet = w.trialBalanceScreen()->sheet();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(sheet);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columnCount(), 5);
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("前期繰越"));
    EXPECT_EQ(iface->childCount(), table->rowCount() * 5);

    // Every visible account and total is a row; the first is the first account.
    const AccountBook& book = d.session.book();
    int visible = 0;
    for (const Account& a : book.chart.accounts) visible += a.Visible ? 1 : 0;
    EXPECT_GT(table->rowCount(), visible);
    const TrialBalance& tb = w.trialBalance();
    const QString cash[] = {book.chart.accounts[0].KamoName, QStringLiteral("5000"), tb.Karikata[0],
                            tb.Kashikata[0], tb.Zan[0]};
    for (int c = 0; c < 5; ++c) {
        QAccessibleInterface* cell = table->cellAt(0, c);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), cash[c]) << c;
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 0);
        EXPECT_EQ(iface->indexOfChild(cell), c);
    }
    EXPECT_EQ(tb.Zan[0], QStringLiteral("6500"));

    // The keyboard's row is focused on its name.
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), sheet);
    EXPECT_EQ(iface->focusChild(), table->cellAt(0, 0));
    Press(Qt::Key_Right);
    ASSERT_EQ(sheet->currentSlot(), 20);
    QAccessibleInterface* focused = iface->focusChild();
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(focused->text(QAccessible::Name), book.chart.accounts[20].KamoName);
    EXPECT_FALSE(table->cellAt(0, 0)->state().focused);
}

TEST(ScreenReader, EntryBarAndPanelsArePanelsInsideTheWindow) {
    // Shown as a window frame, a reader takes the bar for a window that is not
    // the active one and drops the focus of every field in it.
    Desk d;
    MainWindow& w = d.start();
    for (QWidget* container :
         std::initializer_list<QWidget*>{w.entryBar(), w.quickEntryPanel(), w.fileListPanel()}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(container);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::Pane) << container->metaObject()->className();
    }
}

TEST(ScreenReader, DropDownsTellTheirCurrentItem) {
    Desk d;
    MainWindow& w = d.start();
    PrintDialog print(d.prompter, d.home.home + QStringLiteral("/printer.txt"));
    print.loadPrinters({QStringLiteral("事務所"), QStringLiteral("倉庫")}, QStringLiteral("倉庫"));
    FileNameDialog naming(d.home.folders.data(), FileNameMode::Naming, d.prompter);
    naming.setYear(2025);
    w.entryBar()->taxSelector()->setCurrentIndex(1);
    const std::pair<QComboBox*, QString> cases[] = {
        {w.entryBar()->taxSelector(), QStringLiteral("消費税区分")},
        {w.screenSelector(), QStringLiteral("画面")},
        {w.accountSelector(), QStringLiteral("勘定科目")},
        {print.printerList(), QStringLiteral("プリンタ名")},
        {naming.yearList(), QStringLiteral("年度")},
    };
    for (const auto& [box, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        ASSERT_FALSE(box->currentText().isEmpty());
        EXPECT_EQ(iface->text(QAccessible::Name), name);
        // Readers take a drop-down's shown item from its text.
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(0, text->characterCount()), box->currentText());
        EXPECT_EQ(text->selectionCount(), 0);
    }
    // An account field is edited: its text box tells what it holds.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.entryBar()->debitField())->textInterface(),
              nullptr);
}

TEST(ScreenReader, TextFieldsAreReadWhole) {
    // A reader that joins the text's runs to find its language must get one
    // run to the end, or it reads 50000 as 5000.
    Desk d;
    MainWindow& w = d.start();
    QLineEdit* kingaku = w.entryBar()->kingakuField();
    kingaku->setText(QStringLiteral("50000"));
    kingaku->setFocus();
    kingaku->selectAll();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(kingaku);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("金額"));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("50000"));
    EXPECT_TRUE(iface->state().editable);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_TRUE(text);
    for (int offset : {0, 4}) {
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 5)) << offset;
    }
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("50000"));
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
    EXPECT_EQ(text->cursorPosition(), 5);

    // Edited through the reader as by typing; a read-only field is not.
    iface->editableTextInterface()->replaceText(0, 1, QStringLiteral("6"));
    EXPECT_EQ(kingaku->text(), QStringLiteral("60000"));
    QAccessibleInterface* fileName = QAccessible::queryAccessibleInterface(w.fileNameField());
    EXPECT_TRUE(fileName->state().readOnly);
    fileName->editableTextInterface()->insertText(0, QStringLiteral("x"));
    EXPECT_FALSE(w.fileNameField()->text().startsWith(u'x'));
}

TEST(ScreenReader, MonthlyTableIsNamedAndLeavesNoFocusBehindWhenHidden) {
    Desk d;
    MainWindow& w = d.start();
    w.screenSelector()->setCurrentIndex(w.screenSelector()->findText(kMonthlyTrendScreenName));
    FrozenColumnGrid* grid = w.monthlyScreen()->grid();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("月次推移表"));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    const auto focusedCells = [](QAccessibleInterface* view) {
        int focused = 0;
        for (int i = 0; i < view->childCount(); ++i)
            focused += view->child(i) && view->child(i)->state().focused ? 1 : 0;
        return focused;
    };
    EXPECT_EQ(focusedCells(table), 1);

    Press(Qt::Key_1, Qt::ControlModifier);
    ASSERT_FALSE(w.monthlyScreen()->isVisible());
    EXPECT_EQ(focusedCells(table), 0);
    EXPECT_EQ(focusedCells(QAccessible::queryAccessibleInterface(grid->frozenColumn())), 0);
}

}  // namespace
}  // namespace tallimo
