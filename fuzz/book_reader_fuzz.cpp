// libFuzzer target for the accounting-file reader. Build with
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTALLIMO_FUZZ=ON
//   cmake --build build-fuzz --target book_reader_fuzz
// and run it on a copy of the seed corpus:
//   build-fuzz/fuzz/book_reader_fuzz -max_len=65536 work-corpus fuzz/corpus/book_reader
// An input it stops on belongs in fuzz/regressions/book_reader once fixed.
#include "book_reader_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString broken = tallimo::CheckBookReader(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
        QStringLiteral(TALLIMO_DATA_DIR));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "book reader: %s\n", broken.toUtf8().constData());
        std::abort();
    }
    return 0;
}
