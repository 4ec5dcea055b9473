// The pages of the main window: each follows the book by itself, at once
// while it is shown and when it is next shown otherwise.
#include "app/main/mainwindow.h"
#include "app/monthly/monthlypage.h"
#include "app/monthly/monthlyscreen.h"
#include "app/trialbalance/trialbalancepage.h"
#include "support/book.h"
#include "support/desk.h"
#include "support/sessionedits.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace tallimo {
namespace {

using test::Line;

constexpr int kCash = 0;

void Show(MainWindow& w, ScreenPage* page) {
    w.screenSelector()->setCurrentIndex(int(w.pages().indexOf(page)));
}

QString MonthlyCash(const MonthlyTrend& trend) {
    for (const MonthlyTrendRow& row : trend.rows)
        if (!row.group && row.index == kCash) return row.total;
    return {};
}

TEST(Pages, AHiddenPageCatchesUpWhenShownNotOnTheEdit) {
    test::Desk d;
    d.prepareFile(QStringLiteral("a.dat"),
                  test::Book().posting(Line("2026/04/01", "100", kCash, u"売上")).build(),
                  {900, 600});
    MainWindow& w = d.start();
    auto* trial = w.page<TrialBalancePage>();
    auto* monthly = w.page<MonthlyPage>();
    ASSERT_TRUE(trial && monthly);
    for (ScreenPage* p : {static_cast<ScreenPage*>(trial), static_cast<ScreenPage*>(monthly)})
        Show(w, p);
    const QString cashBefore = w.trialBalance().Zan[kCash];
    const QString trendCashBefore = MonthlyCash(w.monthlyScreen()->trend());
    ASSERT_FALSE(trendCashBefore.isEmpty());
    Show(w, w.pages().first());

    test::AppendPosting(d.session, Line("2026/04/02", "50", kCash, u"売上"));
    // Hidden, neither worked the edit in: they only know they are behind.
    for (ScreenPage* p : {static_cast<ScreenPage*>(trial), static_cast<ScreenPage*>(monthly)}) {
        SCOPED_TRACE(p->caption().toStdString());
        EXPECT_TRUE(p->isStale());
    }
    EXPECT_EQ(w.trialBalance().Zan[kCash], cashBefore);
    EXPECT_EQ(MonthlyCash(w.monthlyScreen()->trend()), trendCashBefore);

    Show(w, trial);
    EXPECT_FALSE(trial->isStale());
    EXPECT_NE(w.trialBalance().Zan[kCash], cashBefore);
    Show(w, monthly);
    EXPECT_FALSE(monthly->isStale());
    EXPECT_NE(MonthlyCash(w.monthlyScreen()->trend()), trendCashBefore);
}

TEST(Pages, TheShownPageFollowsAnEditAtOnce) {
    test::Desk d;
    d.prepareFile(QStringLiteral("a.dat"),
                  test::Book().posting(Line("2026/04/01", "100", kCash, u"売上")).build(),
                  {900, 600});
    MainWindow& w = d.start();
    auto* trial = w.page<TrialBalancePage>();
    Show(w, trial);
    const QString cashBefore = w.trialBalance().Zan[kCash];
    // On the cut-off day, which the sheet keeps.
    test::AppendPosting(d.session, Line("2026/04/01", "50", kCash, u"売上"));
    EXPECT_FALSE(trial->isStale());
    EXPECT_NE(w.trialBalance().Zan[kCash], cashBefore);
    // The other pages wait; the journal shows no figures of its own to miss.
    EXPECT_TRUE(w.page<MonthlyPage>()->isStale());
    EXPECT_FALSE(w.pages().first()->isStale());
}

}  // namespace
}  // namespace tallimo
