/*
 * Reads arbitrary bytes as a ledger and checks what any input must give. A failed read must carry
 * a message and must not be a chart fault. A read without warnings must encode and then read back,
 * again without warnings, to the same book. The result is empty when every rule holds; otherwise
 * it names the broken rule.
 */
#include "ledger_reader_check.h"

#include "storage/ledgerfile.h"

namespace tallimo {

namespace {

// Compares the type, then each slot's name and opening balance, then the journal, tax switch,
// patterns and next-year file, in that order. It names only the first mismatch, and only these
// fields are compared.
QString Differences(const AccountBook& a, const AccountBook& b) {
    if (a.type != b.type) return QStringLiteral("business type");
    for (int s = 0; s < kSlotCount; ++s) {
        if (a.chart.accounts[s].KamoName != b.chart.accounts[s].KamoName)
            return QStringLiteral("name of slot %1").arg(s);
        if (a.chart.accounts[s].ZenKuri != b.chart.accounts[s].ZenKuri)
            return QStringLiteral("balance of slot %1").arg(s);
    }
    if (a.journal != b.journal) return QStringLiteral("journal");
    if (a.taxSwitch != b.taxSwitch) return QStringLiteral("tax switch");
    if (a.patterns != b.patterns) return QStringLiteral("patterns");
    if (a.nextYearFile != b.nextYearFile) return QStringLiteral("next year's file");
    return {};
}

}  // namespace

QString CheckLedgerReader(QByteArrayView data, const QString& chartFolder) {
    const ReadOptions options{false, chartFolder};
    AccountBook book;
    const ReadResult result = ReadLedgerData(data, book, options);
    if (!result.ok) {
        if (result.message.isEmpty()) return QStringLiteral("a failure without a message");
        if (result.chartFault) return QStringLiteral("chart files missing: ") + result.message;
        // Any other failure with a message is an acceptable answer to bad input.
        return {};
    }
    // Only a read without warnings is held to the round trip.
    if (!result.warnings.isEmpty()) return {};

    // Read without a word: saving it must work and give the same book back.
    QByteArray bytes;
    const WriteResult written = EncodeLedger(book, bytes);
    if (!written.ok) return QStringLiteral("read cleanly, but cannot be saved: ") + written.message;
    AccountBook again;
    const ReadResult reread = ReadLedgerData(bytes, again, options);
    if (!reread.ok) return QStringLiteral("its saved form fails to read: ") + reread.message;
    if (!reread.warnings.isEmpty())
        return QStringLiteral("its saved form reads with warnings: ") + reread.warnings.first();
    // The book is read back with the same options, so the two reads are compared like for like.
    if (const QString diff = Differences(book, again); !diff.isEmpty())
        return QStringLiteral("its saved form reads differently: ") + diff;
    return {};
}

}  // namespace tallimo
