#include "app/main/pages.h"

#include "app/journal/journalpage.h"
#include "app/ledger/ledgerscreen.h"
#include "app/monthly/monthlypage.h"
#include "app/trialbalance/trialbalancepage.h"

namespace tallimo {

QList<ScreenPage*> MakePages(const PageContext& context, QWidget* parent) {
    // A new screen is one more line here; the journal comes first.
    return {
        new JournalPage(context, parent),
        new LedgerScreen(context, parent),
        new TrialBalancePage(context, parent),
        new MonthlyPage(context, parent),
    };
}

}  // namespace tallimo
