// tallimo-bench-gen N BOOK JOURNAL [SEED]
// Writes a generated book of N postings as an accounting file (BOOK) and the
// same postings as a ledger-cli journal (JOURNAL).

#include "bookgen.h"
#include "storage/bookfile.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

// Generates one book from N and SEED and writes it twice: through WriteBook as the accounting file
// and through WriteLedgerCliJournal as the journal, so both hold the same postings. Bad arguments
// exit with 2; a file that cannot be written exits with 1 and names that file.
int main(int argc, char* argv[]) {
    if (argc < 4 || argc > 5) {
        std::fputs("使い方: tallimo-bench-gen N BOOK JOURNAL [SEED]\n", stderr);
        return 2;
    }
    bool okN = false, okSeed = true;
    const qsizetype n = QByteArray(argv[1]).toLongLong(&okN);
    const std::uint64_t seed = argc == 5 ? QByteArray(argv[4]).toULongLong(&okSeed) : 20240401;
    // N of 0 passes and gives a book with no postings. Leaving out SEED uses the same value as
    // GenerateBook's default.
    if (!okN || n < 0 || !okSeed) {
        std::fputs("N と SEED は数で指定してください\n", stderr);
        return 2;
    }
    const QString bookPath = QString::fromLocal8Bit(argv[2]);
    const QString journalPath = QString::fromLocal8Bit(argv[3]);

    const tallimo::AccountBook book = tallimo::bench::GenerateBook(n, seed);
    const tallimo::Result<void> written = tallimo::WriteBook(bookPath, book);
    if (!written.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(written.message()));
        return 1;
    }
    QFile journal(journalPath);
    // flush is checked too, since QFile buffers writes and a failure may only show there.
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !tallimo::bench::WriteLedgerCliJournal(book, journal) || !journal.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[3], qPrintable(journal.errorString()));
        return 1;
    }
    return 0;
}
