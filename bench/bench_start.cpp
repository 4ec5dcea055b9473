// The desktop program started the way the user starts it on a large book: the
// book is the last file in the settings, so the start reads it, fills the
// journal list and shows the main window. Ends as soon as the window is shown
// and its first paint is done, and prints the figures as JSON: the time from
// the process's start (loading the libraries included) to the usable window,
// and the CPU spent by then on every thread. What follows (the backup copy
// still being finished, taking the window down) is no wait of the user's;
// bench/run.sh shows the whole process beside it, and both beside
// `tallimo-cli trial-balance` of the same file.
//
// Usage: bench_start BOOK
// The book is linked (or copied) into the data folder of a temporary home,
// which is removed at the end. Runs under the offscreen platform.

#include "app/main/application.h"
#include "app/main/mainwindow.h"
#include "app/widgets/fonts.h"
#include "benchwidgets.h"
#include "session/appfolders.h"
#include "session/booksession.h"
#include "session/settings.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace tallimo;

// Seconds since this process was started (forked), from its start time in
// clock ticks since boot; 0 when it cannot be read.
double SecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold
    // blanks; the start time is field 22 of the whole line.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTime = 22 - 3;
    if (fields.size() <= kStartTime) return 0;
    const double started = fields[kStartTime].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

double CpuSeconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A hard link costs nothing and leaves the book where it was when the home
// is removed; a copy is the way across file systems.
bool PlaceBook(const QString& book, const QString& target) {
    if (::link(QFile::encodeName(book).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(book, target);
}

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    if (argc != 2) {
        std::fputs("使い方: bench_start BOOK\n", stderr);
        return 2;
    }
    const QFileInfo book(QString::fromLocal8Bit(argv[1]));
    if (!book.isFile()) {
        std::fprintf(stderr, "bench_start: %s がありません\n", argv[1]);
        return 1;
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fputs("bench_start: 一時フォルダを作れません\n", stderr);
        return 1;
    }
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // As the program's main does.
    QApplication app(argc, argv);
    SetApplicationIdentity();
    QApplication::setFont(UiFont(9));
    const Folders folders = ResolveFolders(ProgramFolder());
    CreateDataFolders(folders);
    AppSettings settings;
    settings.lastFileName = book.fileName();
    if (!PlaceBook(book.absoluteFilePath(), QDir(folders.data()).filePath(book.fileName())) ||
        !WriteSettings(folders.settings, settings).ok()) {
        std::fputs("bench_start: 一時フォルダに書けません\n", stderr);
        return 1;
    }

    bench::SilentPrompter prompter;
    bench::NoDialogs dialogs;
    qsizetype postings = -1;
    double wall = 0, cpu = 0;
    {
        BookSession session(folders, prompter, dialogs);
        session.readAheadLastFile();
        MainWindow window(session, prompter);
        window.startUp(false);
        window.showAsPlaced();
        // Usable: shown on the (offscreen) screen with what was posted at
        // start-up done, so the first paint has happened too.
        const QDeadlineTimer deadline(60'000);
        while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
               !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        wall = std::max(clock.nsecsElapsed() / 1e9, SecondsSinceProcessStart());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        cpu = CpuSeconds(usage);
        if (window.windowHandle() && window.windowHandle()->isExposed())
            postings = session.book().journal.size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (postings < 0) {
        std::fputs("bench_start: 画面が表示されませんでした\n", stderr);
        return 1;
    }
    std::printf(
        "{\"benchmark\": \"desktop_start\", \"postings\": %lld, \"file_bytes\": %lld, "
        "\"wall_s\": %.3f, \"cpu_s\": %.3f, \"peak_rss_kib\": %ld}\n",
        static_cast<long long>(postings), static_cast<long long>(book.size()), wall, cpu,
        usage.ru_maxrss);
    return 0;
}
