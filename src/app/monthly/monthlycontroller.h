// Fills the monthly-trend screen from the open book whenever it is shown.
#pragma once

#include "ledger/monthlytrend.h"

#include <QObject>

namespace tallimo {

class LedgerSession;
class MonthlyScreen;
class Prompter;

class MonthlyController : public QObject {
    Q_OBJECT
public:
    MonthlyController(MonthlyScreen& screen, LedgerSession& session, Prompter& prompter,
                      QObject* parent = nullptr);

    // Computes the trend of the book as it stands; a sum out of range is
    // said and leaves the screen empty rather than wrong.
    void refresh();
    const MonthlyTrend& trend() const;

private:
    MonthlyScreen& screen_;
    LedgerSession& session_;
    Prompter& prompter_;
};

}  // namespace tallimo
