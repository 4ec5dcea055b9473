#include "app/monthly/monthlycontroller.h"

#include "app/monthly/monthlyscreen.h"
#include "session/booksession.h"
#include "session/prompter.h"

namespace tallimo {

MonthlyController::MonthlyController(MonthlyScreen& screen, BookSession& session,
                                     Prompter& prompter, QObject* parent)
    : QObject(parent), screen_(screen), session_(session), prompter_(prompter) {}

void MonthlyController::refresh() {
    Result<MonthlyTrend> trend = ComputeMonthlyTrend(session_.book(), session_.fileName());
    if (!trend) {
        screen_.setTrend({});
        prompter_.ask(
            Message{trend.message(), MessageIcon::Error, MessageButtons::Ok, kMainCaption});
        return;
    }
    screen_.setTrend(std::move(*trend));
}

const MonthlyTrend& MonthlyController::trend() const {
    return screen_.trend();
}

}  // namespace tallimo
