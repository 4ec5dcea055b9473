// libFuzzer target; built and run as the README's fuzzing section says.
// An input it stops on belongs in fuzz/regressions/settings once fixed.
#include "session_checks.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path: each input is written to this process's own
    // file in the temporary folder first.
    static const QString path =
        QDir::temp().filePath(QStringLiteral("settings_fuzz_%1.ini").arg(::getpid()));
    const QString broken = tallimo::CheckSettingsReader(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), path);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "settings file: %s\n", broken.toUtf8().constData());
        std::abort();
    }
    return 0;
}
