// An edit of a journal of 1,000,000 postings while the ledger of its busiest
// account or the trial balance is shown: a posting of that account recorded
// half way down the year, then taken back by undo, each one edit the screen
// follows as it does in the window (each page follows the session's
// bookEdited itself). The
// "per_edit" counter is the time one edit takes, the session's own work
// included. Beside them, what a screen took before it followed edits: the
// ledger built anew (BM_LedgerRebuilt) and the trial balance recomputed
// (BM_TrialBalanceRecomputed), once per edit.
//
// Runs under the offscreen platform; the widgets are real and shown.

#include "accounts/generalledger.h"
#include "app/ledger/ledgerscreen.h"
#include "app/trialbalance/trialbalancecontroller.h"
#include "app/trialbalance/trialbalancepage.h"
#include "app/widgets/accountselector.h"
#include "benchwidgets.h"
#include "bookgen.h"
#include "model/chart.h"
#include "model/date.h"
#include "model/journal.h"
#include "session/bookedit.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace tallimo;

const qsizetype kPostings = bench::PostingsToUse(1'000'000);

// The slot with the most postings.
int BusiestSlot(const AccountBook& book) {
    const std::vector<Result<AccountLedger>> ledgers = IndexAllLedgers(book);
    int busiest = 0;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (ledgers[size_t(slot)] &&
            ledgers[size_t(slot)]->entries.size() > ledgers[size_t(busiest)]->entries.size())
            busiest = slot;
    return busiest;
}

struct Screens {
    enum class Shown { Ledger, TrialBalance };

    Screens() : opened(kPostings), session(opened.session), prompter(opened.prompter) {
        slot = BusiestSlot(book());
        window.resize(1100, 700);
        auto* layout = new QVBoxLayout(&window);
        selector = new AccountSelector(&window);
        cutOff = new QLineEdit(&window);
        // The pages follow the session's edits themselves, as in the window.
        const PageContext context{session, prompter, selector, cutOff,
                                  [this](Command) { return &anyCommand; }};
        ledger = new LedgerScreen(context, &window);
        trialPage = new TrialBalancePage(context, &window);
        trial = trialPage->controller();
        layout->addWidget(selector);
        layout->addWidget(ledger);
        layout->addWidget(cutOff);
        layout->addWidget(trialPage);
        ledger->bookReplaced();
        trialPage->bookReplaced();
        selector->setCurrentIndex(SlotToItem(book().type, slot));
        window.show();
        QCoreApplication::processEvents();
    }

    void show(Shown screen) {
        shown = screen;
        ledger->setVisible(screen == Shown::Ledger);
        trialPage->setVisible(screen == Shown::TrialBalance);
        if (screen == Shown::Ledger) ledger->enter(true);
        if (screen == Shown::TrialBalance) trialPage->enter(true);
        QCoreApplication::processEvents();
    }

    const AccountBook& book() const { return session.book(); }

    // A posting of the busiest account on the last day of September.
    BookEdit recordMidYear() const {
        const QString line = BuildJournalLine(
            u"2024/09/30", u"1000", KamoText(slot, book().chart.accounts[size_t(slot)].KamoName),
            u"ベンチ", KamoText(40, book().chart.accounts[40].KamoName), u"課売10");
        const qsizetype row = DayInsertionRow(book().journal, DayKey(2024, 9, 30), true);
        return BookEdit{editlabel::Record(line), {JournalEdit::insert(row, line)}};
    }

    bench::GeneratedBookSession opened;
    BookSession& session;
    bench::SilentPrompter& prompter;
    QAction anyCommand;
    int slot = 0;
    Shown shown = Shown::Ledger;
    QWidget window;
    AccountSelector* selector = nullptr;
    LedgerScreen* ledger = nullptr;
    QLineEdit* cutOff = nullptr;
    TrialBalancePage* trialPage = nullptr;
    TrialBalanceController* trial = nullptr;
};

Screens& TheScreens() {
    // Never destroyed: its widgets must not outlive the application.
    static Screens* screens = new Screens;
    return *screens;
}

// Each iteration is two edits: the posting recorded, then undone.
void EditWhileShown(benchmark::State& state, Screens::Shown shown) {
    Screens& s = TheScreens();
    s.show(shown);
    const qsizetype before = s.book().journal.size();
    for (auto _ : state) {
        state.PauseTiming();
        BookEdit edit = s.recordMidYear();
        state.ResumeTiming();
        s.session.apply(std::move(edit));
        QCoreApplication::processEvents();
        s.session.undo();
        QCoreApplication::processEvents();
    }
    if (s.book().journal.size() != before) state.SkipWithError("the journal changed");
    state.counters["journal"] = double(before);
    state.counters["ledger_lines"] = double(s.ledger->lines().size());
    state.counters["per_edit"] = benchmark::Counter(
        2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EditWithLedgerShown(benchmark::State& state) {
    EditWhileShown(state, Screens::Shown::Ledger);
}
BENCHMARK(BM_EditWithLedgerShown)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_EditWithTrialBalanceShown(benchmark::State& state) {
    EditWhileShown(state, Screens::Shown::TrialBalance);
}
BENCHMARK(BM_EditWithTrialBalanceShown)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// What an edit cost while each screen was worked out anew.
void BM_LedgerRebuilt(benchmark::State& state) {
    Screens& s = TheScreens();
    s.show(Screens::Shown::Ledger);
    for (auto _ : state) {
        s.ledger->rebuild();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LedgerRebuilt)->Unit(benchmark::kMillisecond);

void BM_TrialBalanceRecomputed(benchmark::State& state) {
    Screens& s = TheScreens();
    s.show(Screens::Shown::TrialBalance);
    for (auto _ : state) {
        s.trial->recompute();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TrialBalanceRecomputed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallimo::bench::RunWidgetBenchmarks(argc, argv);
}
