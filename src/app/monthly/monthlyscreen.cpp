#include "app/monthly/monthlyscreen.h"

#include "app/monthly/trendchart.h"
#include "app/monthly/trendmodel.h"
#include "app/widgets/accessiblenames.h"
#include "output/reports.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tallimo {

namespace {
constexpr int kChartHeight = 230;
}  // namespace

FrozenColumnGrid::FrozenColumnGrid(QWidget* parent)
    : QTableView(parent), frozen_(new QTableView(this)) {
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
    frozen_->setSelectionBehavior(SelectRows);
    frozen_->setEditTriggers(NoEditTriggers);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid #808080; }"));
    viewport()->stackUnder(frozen_);

    // The two views scroll down together.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section != 0) return;
                frozen_->setColumnWidth(0, size);
                placeFrozenColumn();
            });
}

void FrozenColumnGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    frozen_->setModel(model);
    frozen_->setSelectionModel(selectionModel());
    connect(model, &QAbstractItemModel::modelReset, this, &FrozenColumnGrid::fitColumns);
    fitColumns();
}

void FrozenColumnGrid::fitColumns() {
    QAbstractItemModel* m = model();
    if (!m) return;
    for (int c = 0; c < m->columnCount(); ++c) frozen_->setColumnHidden(c, c != 0);
    resizeColumnsToContents();
    // Every row as high in both views, so that they stay level: a line of
    // text with a little air, as the journal list's rows.
    const int rowHeight = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    frozen_->verticalHeader()->setDefaultSectionSize(rowHeight);
    frozen_->setColumnWidth(0, columnWidth(0));
    placeFrozenColumn();
}

void FrozenColumnGrid::placeFrozenColumn() {
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

void FrozenColumnGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFrozenColumn();
}

void FrozenColumnGrid::hideEvent(QHideEvent* event) {
    // A screen reader takes the current cell for the focused one, shown or
    // not; hidden behind another screen, the grid has none. The place is not
    // worth keeping: the trend is worked out again when the screen is shown.
    if (selectionModel()) selectionModel()->clearCurrentIndex();
    QTableView::hideEvent(event);
}

QModelIndex FrozenColumnGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // A cell moved to with the keys is not left under the frozen column.
    if (action == MoveLeft && current.column() > 0 &&
        visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        const int shift = visualRect(current).topLeft().x() - frozen_->columnWidth(0);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift);
    }
    return current;
}

void FrozenColumnGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The account column is always in view; scrolling to it would only move
    // the months away.
    if (index.column() > 0) QTableView::scrollTo(index, hint);
}

MonthlyScreen::MonthlyScreen(QWidget* parent)
    : QWidget(parent),
      model_(new TrendModel(this)),
      chartView_(new QChartView(this)),
      grid_(new FrozenColumnGrid(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    chartView_->setFixedHeight(kChartHeight);
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(chartView_);
    layout->addWidget(grid_, 1);
    grid_->setModel(model_);
    NameAfterCaption(grid_, kMonthlyTrendScreenName.mid(1).chopped(1));
    setTrend({});
}

void MonthlyScreen::setTrend(MonthlyTrend trend) {
    model_->setTrend(std::move(trend));
    // The view owns its chart and deletes the previous one.
    QChart* old = chartView_->chart();
    chartView_->setChart(NewTrendChart(model_->trend()));
    delete old;
}

const MonthlyTrend& MonthlyScreen::trend() const {
    return model_->trend();
}

}  // namespace tallimo
