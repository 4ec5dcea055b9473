// tallimo-cli: the figures of an accounting file without a window, for
// bookkeepers who script and for checking the figures.
//
// The tool reads the files it is given and makes no backup copy: the desktop
// program owns the backups. Commands that make a new file (migrate, convert)
// never write into the data folder; carry-forward writes back the two files it
// is given, wherever they are, as the desktop program's year-end would.

#include "cli/cli.h"
#include "model/amount.h"
#include "model/cp932.h"
#include "session/handoff.h"
#include "session/instance.h"
#include "storage/folders.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <unistd.h>

namespace tallimo {
namespace {

int Send(const QString& text) {
    // The running program reads the text as code page 932, as the message of
    // the delivery-slip program has always been.
    const std::optional<QByteArray> bytes = cp932::encode(text);
    if (!bytes) {
        PrintError(cp932::unencodableMessage(cp932::firstUnencodable(text)));
        return kFailure;
    }
    const Result<QString> place = InstanceSocketPlace(false);
    if (!place) {
        PrintError(QStringLiteral("送れませんでした: %1").arg(place.message()));
        return kFailure;
    }
    if (const Result<void> sent = SendToRelay(*place, *bytes); !sent) {
        PrintError(sent.message());
        return kFailure;
    }
    return kOk;
}

int Run(const QStringList& argv) {
    Arguments args;
    if (const auto error = ParseArguments(argv, args)) return UsageError(*error);
    if (args.help) {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    if (args.command.isEmpty()) return UsageError({});
    const CommandShape* shape = FindCommand(args.command);
    if (!shape) return UsageError(QStringLiteral("不明なコマンドです: %1").arg(args.command));
    if (shape->operands >= 0 && args.operands.size() != shape->operands)
        return UsageError(QStringLiteral("%1 の引数の数が違います").arg(args.command));
    if (args.cutoff && !shape->takesCutoff)
        return UsageError(
            QStringLiteral("--cutoff は trial-balance、tax、carry-forward、print でだけ使えます"));
    // --to is print's last day, and convert's business type.
    if ((args.from || args.pdf || (args.to && args.command != u"convert")) &&
        args.command != u"print")
        return UsageError(QStringLiteral(
            "--from、--pdf は print でだけ、--to は print と convert でだけ使えます"));
    if (args.force && !(args.command == u"migrate" || args.command == u"convert" ||
                        (args.command == u"print" && args.pdf)))
        return UsageError(
            QStringLiteral("--force は migrate、convert、print --pdf でだけ使えます"));
    if (args.utf8Bom && args.cp932)
        return UsageError(QStringLiteral("--cp932 と --utf8-bom は同時に指定できません"));
    static const QStringList csvCommands{QStringLiteral("check"),  QStringLiteral("journal"),
                                         QStringLiteral("ledger"), QStringLiteral("trial-balance"),
                                         QStringLiteral("tax"),    QStringLiteral("monthly")};
    if (args.utf8Bom && !csvCommands.contains(args.command))
        return UsageError(QStringLiteral(
            "--utf8-bom は check、journal、ledger、trial-balance、tax、monthly でだけ使えます"));
    if (args.command == u"convert" && !args.to)
        return UsageError(QStringLiteral("convert には --to corporate|individual が必要です"));
    QString cutoff;
    if (const auto error = ParseCutoff(args, cutoff)) return UsageError(*error);
    if (args.command == u"print") {
        try {
            return PrintCommand(args, cutoff);
        } catch (const AmountOverflow& e) {
            PrintError(QString::fromUtf8(e.what()));
        }
        return kFailure;
    }

    const QStringList& op = args.operands;
    const QString& cmd = args.command;
    try {
        if (cmd == u"check") return Check(op[0], args.csvFile());
        if (cmd == u"journal") return JournalCommand(op[0], args.csvFile());
        if (cmd == u"ledger") return LedgerCommand(op[0], op[1], args.csvFile());
        if (cmd == u"trial-balance") return TrialBalanceCommand(op[0], cutoff, args.csvFile());
        if (cmd == u"tax") return Tax(op[0], cutoff, args.csvFile());
        if (cmd == u"monthly") return MonthlyCommand(op[0], args.csvFile());
        if (cmd == u"migrate") return Migrate(op[0], op[1], args.force);
        if (cmd == u"carry-forward") return CarryForward(op[0], op[1], cutoff);
        if (cmd == u"convert") return Convert(op[0], op[1], *args.to, args.force);
        // The program ignores every other text: sending one would only look
        // as if it had done something.
        const std::optional<RelayedKey> key = ParseRelayedKey(op[0]);
        if (!key || CommandForKey(*key) == RelayedCommand::None)
            return UsageError(
                QStringLiteral("「%1」は Tallimo が受け付けない内容です。send で送れるのは "
                               "123_1 と 191_3 です")
                    .arg(op[0]));
        return Send(op[0]);
    } catch (const std::exception& e) {
        PrintError(QStringLiteral("%1: 処理できませんでした（%2）")
                       .arg(op[0], QString::fromUtf8(e.what())));
    }
    return kFailure;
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
// that stop Qt still go out.
QtMessageHandler qtHandler = nullptr;

void QuietQtRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (qtHandler)
        qtHandler(type, context, message);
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
