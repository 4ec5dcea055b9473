// Fills the monthly-trend screen from the open book whenever it is shown.
#pragma once

#include "accounts/monthlytrend.h"

#include <QObject>

namespace tallimo {

class BookSession;
class MonthlyScreen;
class Prompter;

class MonthlyController : public QObject {
    Q_OBJECT
public:
    MonthlyController(MonthlyScreen& screen, BookSession& session, Prompter& prompter,
                      QObject* parent = nullptr);

    // Computes the trend of the book as it stands; a sum out of range is
    // said and leaves the screen empty rather than wrong.
    void refresh();
    const MonthlyTrend& trend() const;

private:
    MonthlyScreen& screen_;
    BookSession& session_;
    Prompter& prompter_;
};

}  // namespace tallimo
