// The journal/ledger list, the trial-balance sheet and its screen, driven as
// widgets under the offscreen platform.
#include "accounts/trialbalance.h"
#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/linelist.h"
#include "app/widgets/linelistmodel.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace tallimo {
namespace {

// What the session does for the journal: the model is told around the edit.
void OwnerEdit(LineListModel& model, Journal& lines, const JournalEdit& edit) {
    model.editStarting(edit);
    ApplyJournalEdits(lines, {edit});
    model.editDone(edit);
}

QList<int> Rows(const QSignalSpy& spy) {
    QList<int> rows;
    for (const QList<QVariant>& args : spy) rows.append(args.at(0).toInt());
    return rows;
}

TEST(LineList, ItemHeightFollowsFontSizeAndSpacing) {
    struct Case {
        double points;
        int spacing;
        int height;
    };
    // 7 points without spacing is 10.5: the half goes to the even 10.
    const Case cases[] = {{9, 1, 22},  {9, 0, 14},  {12, 1, 30},
                          {12, 0, 18}, {20, 1, 30}, {7, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        LineList list;
        list.setListFontSize(c.points);
        list.applyLineSpacing(c.spacing);
        EXPECT_EQ(list.itemHeight(), c.height);
    }
}

TEST(LineList, FontSizeIsCappedAtTwelveOnly) {
    LineList list;
    list.setListFontSize(14);
    EXPECT_EQ(list.listFontSize(), 12.0);
    list.setListFontSize(7);
    EXPECT_EQ(list.listFontSize(), 7.0);
    // A full-width character takes exactly two half-width cells.
    for (double points : {9.0, 12.0}) {
        const QFontMetrics fm(LineList::listFont(points));
        EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("仕")), 2 * fm.horizontalAdvance(u'0'));
        EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("　")), 2 * fm.horizontalAdvance(u' '));
    }
}

TEST(LineList, LineSpacingReselectsTheLineSoItScrollsIntoView) {
    Journal lines;
    for (int i = 0; i < 200; ++i) lines.append(QStringLiteral("行%1").arg(i));
    LineListModel model;
    model.setLines(&lines);
    LineList list;
    list.setModel(&model);
    list.resize(400, 200);
    list.show();

    struct Case {
        int selected;
        QList<int> signalled;
    };
    const Case cases[] = {{150, {149, 150}}, {0, {-1, 0}}};
    for (const Case& c : cases) {
        list.selectRow(c.selected);
        list.scrollToTop();
        QSignalSpy spy(&list, &LineList::selectedRowChanged);
        list.applyLineSpacing(0);
        EXPECT_EQ(Rows(spy), c.signalled);
        EXPECT_EQ(list.selectedRow(), c.selected);
        const QRect r = list.visualRect(model.index(c.selected));
        EXPECT_EQ(r.height(), 14);
        EXPECT_GE(r.top(), 0);
        EXPECT_LE(r.bottom(), list.viewport()->height());
    }

    // Nothing selected: nothing is selected afterwards either.
    list.selectRow(-1);
    QSignalSpy spy(&list, &LineList::selectedRowChanged);
    list.applyLineSpacing(1);
    EXPECT_TRUE(spy.isEmpty());
}

TEST(LineList, ClicksSelectAndRightButtonAsksForTheMenu) {
    Journal lines{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    LineListModel model;
    model.setLines(&lines);
    LineList list;
    list.setModel(&model);
    list.resize(300, 200);
    list.show();
    QSignalSpy selected(&list, &LineList::selectedRowChanged);
    QSignalSpy menu(&list, &LineList::contextMenuAt);
    QSignalSpy toggle(&list, &LineList::fontToggleRequested);
    const QPoint second = list.visualRect(model.index(1)).center();

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);  // again: raised again
    QTest::mouseClick(list.viewport(), Qt::RightButton, {},
                      list.visualRect(model.index(2)).center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);

    EXPECT_EQ(Rows(selected).mid(0, 2), (QList<int>{1, 1}));
    EXPECT_EQ(menu.size(), 1);
    EXPECT_EQ(list.selectedRow(), 1);  // the right button does not select
    EXPECT_EQ(toggle.size(), 1);
}

TEST(LineListModel, AMillionLinesWithoutAWidgetPerLine) {
    Journal lines(1'000'000, QStringLiteral("2024/04/01     12000 01普通預金　　　 摘要"));
    LineListModel model;
    model.setLines(&lines);
    LineList list;
    list.setModel(&model);
    list.resize(800, 600);
    list.show();
    list.selectRow(999'999);
    EXPECT_EQ(model.rowCount(), 1'000'000);
    EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(model.index(999'999))));
    EXPECT_LT(list.findChildren<QWidget*>().size(), 20);

    // The owner changes the lines, the model follows.
    OwnerEdit(model, lines, JournalEdit::insert(10, QStringLiteral("挿入")));
    OwnerEdit(model, lines, JournalEdit::remove(0));
    EXPECT_EQ(model.rowCount(), 1'000'000);
    EXPECT_EQ(model.index(9).data().toString(), QStringLiteral("挿入"));
    EXPECT_EQ(list.selectedRow(), 999'999);
}

// Counts what the view asks of the model.
class CountingModel : public LineListModel {
public:
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override {
        ++calls;
        return LineListModel::index(row, column, parent);
    }
    mutable int calls = 0;
};

// Rows are placed by their number: an insertion or a removal anywhere in a
// long list asks the model about the rows in sight, not about every row.
TEST(LineList, EditsInALongListAskOnlyForTheRowsInSight) {
    Journal lines(200'000, QStringLiteral("2024/04/01     12000 01普通預金　　　 摘要"));
    CountingModel model;
    model.setLines(&lines);
    LineList list;
    list.setModel(&model);
    list.resize(600, 300);
    list.show();
    list.selectRow(100'000);
    QCoreApplication::processEvents();

    model.calls = 0;
    for (qsizetype row : {qsizetype(0), qsizetype(50'000), qsizetype(150'000)}) {
        OwnerEdit(model, lines, JournalEdit::insert(row, QStringLiteral("挿入")));
        QCoreApplication::processEvents();
    }
    OwnerEdit(model, lines, JournalEdit::remove(0));
    list.repaint();
    EXPECT_LT(model.calls, 2'000);
    EXPECT_EQ(list.selectedRow(), 100'001);
    EXPECT_EQ(list.verticalScrollBar()->maximum() + list.verticalScrollBar()->pageStep(),
              model.rowCount());
}

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        book.chart.accounts[6].Visible = false;  // a hidden row
        book.chart.accounts[8].ZenKuri = QStringLiteral("1500");
        sheet.setFigures(book, RecomputeTrialBalance(book, u"").value());
        sheet.show();
    }
    AccountBook book;
    TrialBalanceSheet sheet;
};

TEST_F(SheetTest, ClicksReachTheSlotUnderThePointer) {
    QSignalSpy names(&sheet, &TrialBalanceSheet::accountNameClicked);
    QSignalSpy balances(&sheet, &TrialBalanceSheet::openingBalanceClicked);
    struct Case {
        QPoint at;
        QSignalSpy* spy;  // nullptr: no signal at all
        int value;
    };
    const Case cases[] = {
        {TrialBalanceSheet::nameRect(8).center(), &names, 8},
        {TrialBalanceSheet::nameRect(60).topLeft() + QPoint(3, 3), &names, 60},  // right half
        {TrialBalanceSheet::openingBalanceRect(8).center(), &balances, 8},
        {TrialBalanceSheet::openingBalanceRect(85).center(), &balances, 85},
        {TrialBalanceSheet::nameRect(6).center(), nullptr, 0},             // hidden row
        {TrialBalanceSheet::openingBalanceRect(86).center(), nullptr, 0},  // hidden "＊"
        {TrialBalanceSheet::groupCaptionRect(0).center(), nullptr, 0},     // group rows
        {TrialBalanceSheet::amountRect(8, 3).center(), nullptr, 0},        // a balance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        names.clear();
        balances.clear();
        QTest::mouseClick(&sheet, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(names.size() + balances.size(), c.spy ? 1 : 0);
        if (c.spy && c.spy->size() == 1) {
            EXPECT_EQ(c.spy->at(0).at(0).toInt(), c.value);
        }
    }
}

TEST_F(SheetTest, RowsSitAtTheirDesignPlaces) {
    // Twips at 15 to the pixel: slot 0 at 2040, slot 25 on the right half
    // (5160 further) at 3240, slot 84 at 15120, group 12 at 16080.
    EXPECT_EQ(TrialBalanceSheet::numberRect(0).topLeft(), QPoint(0, 136));
    EXPECT_EQ(TrialBalanceSheet::nameRect(25).topLeft(), QPoint(358, 216));
    EXPECT_EQ(TrialBalanceSheet::amountRect(84, 3), QRect(624, 1008, 57, 16));
    EXPECT_EQ(TrialBalanceSheet::groupCaptionRect(12).topLeft(), QPoint(344, 1072));
    EXPECT_EQ(sheet.height(), 1200);
    // Nothing lies beyond the sheet.
    for (int s = 0; s < kSlotCount; ++s)
        EXPECT_TRUE(sheet.rect().contains(TrialBalanceSheet::amountRect(s, 3))) << s;
}

TEST(TrialBalanceScreen, ScrollBarRangeAndWheel) {
    TrialBalanceScreen screen;
    screen.resize(900, 700);
    screen.show();
    QScrollBar* bar = screen.scrollBar();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), 1200 - 700);
    EXPECT_EQ(bar->pageStep(), 140);
    EXPECT_EQ(bar->singleStep(), 20);
    EXPECT_EQ(screen.sheet()->x(), (900 - screen.sheet()->width()) / 2);

    struct Step {
        int start, delta, end;
    };
    const Step steps[] = {
        {0, 120, 0},       // away from the user at the top stays at 0
        {0, -120, 30},     // toward the user: 30 down
        {0, -1, 30},       // whatever the size of the delta
        {100, 480, 70},    // one step per message
        {490, -120, 500},  // clamped at the maximum
        {500, -120, 500},
    };
    for (const Step& s : steps) {
        bar->setValue(s.start);
        screen.wheelStep(s.delta);
        EXPECT_EQ(bar->value(), s.end) << s.start << " " << s.delta;
        EXPECT_EQ(screen.sheet()->y(), -s.end);
    }

    // Tall enough for the whole sheet: the bar is disabled, the wheel idle.
    screen.resize(900, 1300);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(screen.sheet()->y(), 0);
    screen.wheelStep(-120);
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace
}  // namespace tallimo
