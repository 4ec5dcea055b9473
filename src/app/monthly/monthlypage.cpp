#include "app/monthly/monthlypage.h"

#include "app/monthly/monthlycontroller.h"
#include "app/monthly/monthlyscreen.h"
#include "app/monthly/trendchart.h"
#include "app/print/reportrequest.h"
#include "output/reports.h"
#include "session/booksession.h"

namespace tallimo {

MonthlyPage::MonthlyPage(const PageContext& context, QWidget* parent)
    : ScreenPage(context, kMonthlyTrendScreenName, {}, parent),
      screen_(new MonthlyScreen(this)),
      controller_(new MonthlyController(*screen_, context.session, context.prompter, this)) {
    // Below the toolbar strip, which stands over every page.
    screen_->setContentsMargins(0, kPageTop, 0, 0);
}

void MonthlyPage::refresh() {
    controller_->refresh();
    computedFor_ = context_.session.fileName();
}

void MonthlyPage::bookReplaced() {
    if (isHidden()) {
        computedFor_.reset();
        return;
    }
    refresh();
}

void MonthlyPage::catchUp(BookParts missed) {
    if (missed || computedFor_ != context_.session.fileName()) refresh();
}

void MonthlyPage::followEdit(BookParts /*parts*/, const BookEdit& /*edit*/) {
    refresh();
}

void MonthlyPage::takeFocus() {
    screen_->grid()->setFocus();
}

void MonthlyPage::describeReport(ReportRequest& request) const {
    request.kind = ReportKind::MonthlyTrend;
    request.trend = controller_->trend();
    request.drawFigure = [trend = request.trend](QPainter& painter, const QRectF& box) {
        DrawTrendChart(trend, painter, box);
    };
}

void MonthlyPage::layOut() {
    screen_->setGeometry(rect());
}

}  // namespace tallimo
