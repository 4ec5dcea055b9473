// libFuzzer target; built and run as the README's fuzzing section says.
// An input it stops on belongs in fuzz/regressions/handoff once fixed.
#include "session_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString broken = tallimo::CheckHandOffReader(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "hand-off file: %s\n", broken.toUtf8().constData());
        std::abort();
    }
    return 0;
}
