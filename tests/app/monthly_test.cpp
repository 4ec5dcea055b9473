// The monthly-trend screen in the main window, under the offscreen platform.
#include "app/main/mainwindow.h"
#include "app/monthly/monthlyscreen.h"
#include "app/monthly/trendchart.h"
#include "app/monthly/trendmodel.h"
#include "support/book.h"
#include "support/desk.h"
#include "support/sessionedits.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace tallimo {
namespace {

using test::Line;

// Fifteen months, 2024/01 to 2025/03: a sale each month, rent in two.
AccountBook FifteenMonths() {
    test::Book book;
    book.opening(0, "1000");
    for (int m = 0; m < 15; ++m) {
        const QDate day = QDate(2024, 1, 15).addMonths(m);
        book.posting(Line(day.toString(u"yyyy/MM/dd"), QString::number(100 * (m + 1)), 0, u"売上"));
    }
    book.posting(Line("2025/03/31", "50", 61, u"家賃", 0));
    return book.build();
}

QString Cell(const TrendModel* model, int row, int column) {
    return model->data(model->index(row, column)).toString();
}

int RowOf(const TrendModel* model, const QString& caption) {
    for (int r = 0; r < model->rowCount(); ++r)
        if (Cell(model, r, 0) == caption) return r;
    return -1;
}

TEST(MonthlyScreen, CtrlFourShowsTheGridWithItsAccountColumnFrozen) {
    test::Desk d;
    d.prepareFile(QStringLiteral("商店2024"), FifteenMonths(), {1000, 700});
    MainWindow& w = d.startShown();
    QTest::keyClick(&w, Qt::Key_4, Qt::ControlModifier);
    ASSERT_EQ(w.screenSelector()->currentIndex(), 3);
    EXPECT_EQ(w.screenSelector()->currentText(), QStringLiteral("【　月　次　推　移　表　】"));
    MonthlyScreen* screen = w.monthlyScreen();
    ASSERT_TRUE(screen->isVisible());
    EXPECT_FALSE(w.screenPanel(2)->isVisible());

    // The account, 前期繰越, fifteen months and 合計.
    const TrendModel* model = screen->model();
    ASSERT_EQ(model->columnCount(), 18);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("2024/01"));
    EXPECT_EQ(model->headerData(16, Qt::Horizontal).toString(), QStringLiteral("2025/03"));
    EXPECT_EQ(model->headerData(17, Qt::Horizontal).toString(), QStringLiteral("合計"));
    const int cash = RowOf(model, QStringLiteral("00現金"));
    ASSERT_GE(cash, 0);
    EXPECT_EQ(Cell(model, cash, 1), QStringLiteral("1000"));
    EXPECT_EQ(Cell(model, cash, 2), QStringLiteral("1100"));
    EXPECT_EQ(Cell(model, cash, 17), QStringLiteral("12950"));  // 1000 + 12000 - 50
    const int rent = RowOf(model, QStringLiteral("61地代家賃"));
    ASSERT_GE(rent, 0);
    EXPECT_EQ(Cell(model, rent, 15), QStringLiteral("0"));
    EXPECT_EQ(Cell(model, rent, 16), QStringLiteral("50"));
    EXPECT_EQ(RowOf(model, QStringLiteral("01普通預金")), -1);

    // The chart: a bar a month for the sales, a point a month for the result.
    QChart* chart = screen->chartView()->chart();
    ASSERT_EQ(chart->series().size(), 2);
    auto* bars = qobject_cast<QBarSeries*>(chart->series()[0]);
    auto* line = qobject_cast<QLineSeries*>(chart->series()[1]);
    ASSERT_TRUE(bars && line);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets()[0]->count(), 15);
    EXPECT_EQ(bars->barSets()[0]->at(14), 1500.0);
    EXPECT_EQ(line->count(), 15);
    EXPECT_EQ(line->at(14).y(), 1450.0);

    // Scrolled to the last months and down, the accounts stay at the left
    // edge, level with their rows.
    FrozenColumnGrid* grid = screen->grid();
    QTableView* frozen = grid->frozenColumn();
    ASSERT_TRUE(frozen->isVisible());
    for (int c = 1; c < model->columnCount(); ++c) EXPECT_TRUE(frozen->isColumnHidden(c)) << c;
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_LT(grid->visualRect(model->index(cash, 0)).right(), 0);
    EXPECT_EQ(frozen->geometry().left(), grid->viewport()->geometry().left());
    EXPECT_EQ(frozen->columnWidth(0), grid->columnWidth(0));
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    const int last = model->rowCount() - 1;
    EXPECT_EQ(frozen->visualRect(model->index(last, 0)).top(),
              grid->visualRect(model->index(last, 16)).top());
    EXPECT_EQ(frozen->visualRect(model->index(last, 0)).left(), 0);
    // Selecting a row selects it in both.
    grid->selectRow(cash);
    EXPECT_TRUE(frozen->selectionModel()->isRowSelected(cash, {}));

    // Shown again after a change of the book, the figures are the book's.
    w.screenSelector()->setCurrentIndex(0);
    test::AppendPosting(d.session, Line("2025/04/01", "7", 0, u"売上"));
    QTest::keyClick(&w, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(model->columnCount(), 19);
}

// The chart's legend names its rows as the table does, without the sheet's
// marks; a single month is a bar, not the chart's whole width; on paper the
// legend and the labels are set at a readable size, the legend above the plot.
TEST(TrendChart, LegendBarWidthAndPaperText) {
    test::Book book;
    book.posting(Line("2024/01/15", "100", 0, u"売上"));
    const Result<MonthlyTrend> single = ComputeMonthlyTrend(book.build());
    ASSERT_TRUE(single);
    std::unique_ptr<QChart> chart(NewTrendChart(*single));
    auto* bars = qobject_cast<QBarSeries*>(chart->series()[0]);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->barSets()[0]->label(), QStringLiteral("売上高計"));
    EXPECT_EQ(chart->series()[1]->name(), QStringLiteral("当期純損益当月"));
    EXPECT_LE(bars->barWidth(), 0.1);

    const Result<MonthlyTrend> year = ComputeMonthlyTrend(FifteenMonths());
    ASSERT_TRUE(year);
    std::unique_ptr<QChart> yearChart(NewTrendChart(*year));
    EXPECT_EQ(qobject_cast<QBarSeries*>(yearChart->series()[0])->barWidth(), 0.5);

    // Two scene units to a point of the page: every text 16 units high.
    SetUpForPaper(*yearChart, 2.0);
    EXPECT_GE(yearChart->legend()->font().pixelSize(), 2 * 7);
    for (QAbstractAxis* axis : yearChart->axes()) EXPECT_GE(axis->labelsFont().pixelSize(), 2 * 7);
    EXPECT_EQ(yearChart->legend()->alignment(), Qt::AlignTop);
}

}  // namespace
}  // namespace tallimo
