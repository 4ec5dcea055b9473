// tallimo-cli: the figures of an accounting file without a window, for
// bookkeepers who script and for checking the figures.
//
// The tool reads the files it is given and makes no backup copy: the desktop
// program owns the backups. Commands that make a new file (migrate, convert)
// never write into the data folder; carry-forward writes back the two files it
// is given, wherever they are, as the desktop program's year-end would.

#include "cli/cli.h"
#include "model/log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tallimo {
namespace {

int Run(const QStringList& argv) {
    Arguments args;
    if (const auto error = ParseArguments(argv, args)) return UsageError(*error);
    if (args.verbose) EnableVerboseLog();
    if (args.help) {
        std::fwrite(UsageText().constData(), 1, size_t(UsageText().size()), stdout);
        return kOk;
    }
    if (args.command.isEmpty()) return UsageError({});
    const CliCommand* command = FindCommand(args.command);
    if (!command) return UsageError(QStringLiteral("不明なコマンドです: %1").arg(args.command));
    if (const std::optional<QString> problem = CommandProblem(*command, args))
        return UsageError(*problem);
    QString cutoff;
    if (const auto error = ParseCutoff(args, cutoff)) return UsageError(*error);
    return RunCommand(*command, args, cutoff);
}

}  // namespace
}  // namespace tallimo

namespace {

// Writing a PDF needs fonts, hence a GUI application; it never opens a window,
// so it runs without a display whatever the environment says.
bool NeedsFonts(int argc, char* argv[]) {
    if (argc < 2 || std::strcmp(argv[1], "print") != 0) return false;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0)
            return true;
    return false;
}

// Qt's own remarks (a runtime folder it had to choose, a font it substituted)
// are no business of a tool whose stderr holds only what went wrong; errors
// that stop Qt still go out, and so do the program's own log lines, which
// are written only when --verbose or QT_LOGGING_RULES asks for them.
QtMessageHandler qtHandler = nullptr;

void QuietQtRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) &&
        !tallimo::IsLogCategory(context.category))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else if (context.category)
        std::fprintf(stderr, "%s: %s\n", context.category, qPrintable(message));
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char* argv[]) {
    qtHandler = qInstallMessageHandler(QuietQtRemarks);
    std::unique_ptr<QCoreApplication> app;
    if (NeedsFonts(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return tallimo::Run(QCoreApplication::arguments());
}
