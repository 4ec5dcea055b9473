// Recording postings into a journal of 1,000,000 the way the record button
// does: its click runs the journal controller's record path, which checks the
// entry bar, has the list model insert the line and keeps the selection;
// the pending events are then processed, so the list's own relayout of the
// new row is counted as well. Each iteration records 1,000 postings; the
// "per_posting" counter is the time one posting takes.
//
// Three cases: the day of the last posting (the everyday case, the line is
// appended), a day in the middle of the year (the line is inserted half way
// down the journal) and the first day of the year (the line goes near the
// top, so every line after it moves down one row).
//
// Runs under the offscreen platform; the widgets are real and shown.

#include "accounts/trialbalance.h"
#include "app/journal/entrybar.h"
#include "app/journal/journalcontroller.h"
#include "app/journal/quickentrypanel.h"
#include "app/widgets/linelist.h"
#include "app/widgets/linelistmodel.h"
#include "benchwidgets.h"
#include "bookgen.h"
#include "entry/taxcategory.h"
#include "session/prompter.h"
#include "storage/bookfile.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using namespace tallimo;

const qsizetype kPostings = bench::PostingsToUse(1'000'000);
// A thousand into the million; fewer into the small books of the smoke run.
const int kRecorded = int(std::clamp<qsizetype>(kPostings / 100, 10, 1'000));

struct Screen {
    Screen() : opened(kPostings), session(opened.session), prompter(opened.prompter) {
        window.resize(1100, 700);
        auto* layout = new QVBoxLayout(&window);
        list = new LineList(&window);
        model = new LineListModel(&window);
        list->setModel(model);
        model->setLines(&book().journal);
        bar = new EntryBar(prompter, &window);
        layout->addWidget(list);
        layout->addWidget(bar);
        auto* panel = new QuickEntryPanel(&window);
        panel->alignWith(bar);
        controller = std::make_unique<JournalController>(
            JournalController::Parts{&session, list, model, bar, panel, &prompter,
                                     [] { return OfferedTaxTags(kTaxCategoryCount); }});
        controller->bookReplaced();
        controller->refillAccountLists();
        window.show();
        list->selectRow(int(book().journal.size() - 1));
        QCoreApplication::processEvents();
    }

    const AccountBook& book() const { return session.book(); }

    bench::GeneratedBookSession opened;
    BookSession& session;
    bench::SilentPrompter& prompter;
    QWidget window;
    LineList* list = nullptr;
    LineListModel* model = nullptr;
    EntryBar* bar = nullptr;
    std::unique_ptr<JournalController> controller;
};

Screen& TheScreen() {
    // Never destroyed: its widgets must not outlive the application.
    static Screen* screen = new Screen;
    return *screen;
}

void RecordPostings(benchmark::State& state, const QString& day) {
    Screen& s = TheScreen();
    for (auto _ : state) {
        state.PauseTiming();
        s.bar->setFields({day, s.bar->accountItems().value(0), s.bar->accountItems().value(40),
                          QStringLiteral("現金売上"), QStringLiteral("1000"), 3});
        const qsizetype before = s.book().journal.size();
        state.ResumeTiming();
        for (int i = 0; i < kRecorded; ++i) {
            s.bar->recordButton()->click();
            QCoreApplication::processEvents();
        }
        if (s.book().journal.size() != before + kRecorded) {
            state.SkipWithError("a posting was refused");
            break;
        }
    }
    state.counters["journal"] = double(s.book().journal.size());
    state.counters["per_posting"] =
        benchmark::Counter(double(kRecorded), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_RecordAtTheEnd(benchmark::State& state) {
    RecordPostings(state, LastPostingDay(TheScreen().book().journal));
}
BENCHMARK(BM_RecordAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecordMidYear(benchmark::State& state) {
    RecordPostings(state, QStringLiteral("2024/09/30"));
}
BENCHMARK(BM_RecordMidYear)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecordAtTheStart(benchmark::State& state) {
    RecordPostings(state, QStringLiteral("2024/04/01"));
}
BENCHMARK(BM_RecordAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return tallimo::bench::RunWidgetBenchmarks(argc, argv);
}
