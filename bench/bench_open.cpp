// Opening a book of 1,000,000 postings the way the user does: the file-list
// panel, a file chosen, Open. That reads the file, points the journal list at
// the new journal, refills the account lists and computes the trial balance.
// A second case scrolls the open journal list from top to bottom and back,
// painting each time, to show the list costs the same at any length.
//
// Runs under the offscreen platform; the window is real but never shown on a
// screen.

#include "app/main/mainwindow.h"
#include "app/widgets/linelist.h"
#include "benchwidgets.h"
#include "bookgen.h"
#include "session/appfolders.h"
#include "session/booksession.h"
#include "session/prompter.h"
#include "storage/bookfile.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

using namespace tallimo;

const qsizetype kPostings = bench::PostingsToUse(1'000'000);

// A home folder holding the chart files and one generated book, and a main
// window started on an empty file.
struct Desk {
    Desk() {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        folders = ResolveFolders(ProgramFolder());
        CreateDataFolders(folders);
        const QString book = QDir(folders.data()).filePath(kBookName);
        ok = WriteBook(book, bench::GenerateBook(kPostings)).ok();
        session = std::make_unique<BookSession>(folders, prompter, dialogs);
        window = std::make_unique<MainWindow>(*session, prompter);
        window->startUp(false);
        window->resize(1200, 800);
    }

    const QString kBookName = QStringLiteral("百万行2024");
    QTemporaryDir home;
    Folders folders;
    bench::SilentPrompter prompter;
    bench::NoDialogs dialogs;
    std::unique_ptr<BookSession> session;
    std::unique_ptr<MainWindow> window;
    bool ok = false;
};

// Made by the first benchmark that needs it and kept for the others; let go
// before the application object, with its temporary home.
std::unique_ptr<Desk> g_desk;

Desk& TheDesk() {
    if (!g_desk) g_desk = std::make_unique<Desk>();
    return *g_desk;
}

void OpenFromFileList(Desk& desk) {
    desk.window->action(Command::Open)->trigger();  // shows the file list
    QListWidget* list = desk.window->fileList();
    const auto found = list->findItems(desk.kBookName, Qt::MatchExactly);
    if (found.isEmpty()) return;
    list->setCurrentItem(found.first());
    desk.window->fileListCommand(FileListAction::Open);
}

void BM_OpenMillionPostings(benchmark::State& state) {
    Desk& desk = TheDesk();
    if (!desk.ok) {
        state.SkipWithError("could not write the book");
        return;
    }
    for (auto _ : state) {
        OpenFromFileList(desk);
        if (desk.session->book().journal.size() != kPostings) {
            state.SkipWithError("the book did not open");
            break;
        }
    }
    state.counters["postings"] = double(desk.session->book().journal.size());
}
BENCHMARK(BM_OpenMillionPostings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollJournalList(benchmark::State& state) {
    Desk& desk = TheDesk();
    if (desk.session->book().journal.size() != kPostings) OpenFromFileList(desk);
    LineList* list = desk.window->journalList();
    desk.window->showScreen(0);
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        list->viewport()->grab();
        bar->setValue(bar->maximum() / 2);
        list->viewport()->grab();
        bar->setValue(0);
        list->viewport()->grab();
    }
}
BENCHMARK(BM_ScrollJournalList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallimo::bench::RunWidgetBenchmarks(argc, argv, [] { g_desk.reset(); });
}
