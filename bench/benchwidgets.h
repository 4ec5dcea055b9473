// What the benchmarks of the desktop program share: a prompter that answers
// nothing is expected of, and a main that runs the cases under the offscreen
// platform.
#pragma once

#include "bookgen.h"
#include "session/booksession.h"
#include "session/prompter.h"
#include "storage/bookfile.h"
#include "storage/folders.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace tallimo::bench {

// No question is expected; a refusal shows up in what the case checks.
class SilentPrompter : public Prompter {
public:
    MessageAnswer ask(const Message&) override { return MessageAnswer::Ok; }
    QString input(const QString&, const QString&, const QString& text) override { return text; }
};

// The new-file steps are never reached: the books are opened, not made.
class NoDialogs : public BookDialogs {
public:
    std::optional<BusinessType> chooseBusinessType(const QString&) override {
        return BusinessType::Corporate;
    }
    std::optional<QString> askFileName(const QString&, int, FileNameMode) override {
        return std::nullopt;
    }
};

// A session over a folder of its own holding a generated book of `postings`,
// opened from its file as the session opens every book.
struct GeneratedBookSession {
    explicit GeneratedBookSession(qsizetype postings)
        : session(FoldersOver(folder.path()), prompter, dialogs) {
        const QString name = QStringLiteral("見本2024");
        if (!WriteBook(QDir(folder.path()).filePath(name), GenerateBook(postings)) ||
            !session.openAsIs(name))
            qFatal("the generated book could not be written and read");
    }
    static Folders FoldersOver(const QString& path) {
        Folders folders;
        folders.chart = ChartFolder(ProgramFolder());
        folders.dataFolder = path;
        return folders;
    }

    QTemporaryDir folder;
    SilentPrompter prompter;
    NoDialogs dialogs;
    BookSession session;
};

// The widgets are real but never reach a screen.
// Runs the benchmarks under an application object; `cleanUp` runs while it
// still exists, for the windows and folders the benchmarks kept between runs
// (a widget outliving the application ends the process with a crash).
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanUp) cleanUp();
    return 0;
}

}  // namespace tallimo::bench
