/*
 * Checks one input against the reader's rules. A failed read must carry a message and must not be
 * a missing chart. A read without warnings must hold no control or undecodable character, must
 * encode through EncodeBook, and must read back through a second ReadBookData cleanly and
 * unchanged. Differences names the first field that differs between the two reads, and
 * HoldsUnsavable scans every text field of a book.
 */
#include "book_reader_check.h"

#include "storage/bookfile.h"

namespace tallimo {

namespace {

// Accounts are compared on KamoName and ZenKuri only, and the first mismatch in the order below is
// the one reported.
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

// What a clean read must not hold: characters that cannot be written back.
bool HoldsUnsavable(const AccountBook& book) {
    const auto bad = [](QStringView text) {
        for (const QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0xFFFD) return true;
        return false;
    };
    for (const Account& a : book.chart.accounts)
        if (bad(a.KamoName) || bad(a.ZenKuri)) return true;
    for (const QString& line : book.journal)
        if (bad(line)) return true;
    for (const QuickEntry& e : book.patterns)
        if (bad(e.name) || bad(e.pattern)) return true;
    return bad(book.nextYearFile);
}

}  // namespace

QString CheckBookReader(QByteArrayView data, const QString& chartFolder) {
    const ReadOptions options{false, chartFolder};
    BookRead result = ReadBookData(data, options);
    if (!result.ok()) {
        // A failure other than a missing chart is accepted, as long as it carries a message.
        if (result.message().isEmpty()) return QStringLiteral("a failure without a message");
        if (result.failure().fault == ReadFault::ChartMissing)
            return QStringLiteral("chart files missing: ") + result.message();
        return {};
    }
    // Reads with warnings are exempt from the round trip.
    if (!result->clean()) return {};
    const AccountBook& book = result->book;
    if (HoldsUnsavable(book))
        return QStringLiteral("read cleanly, but holds a control or undecodable character");

    // Read without a word: saving it must work and give the same book back.
    const Result<QByteArray> bytes = EncodeBook(book);
    if (!bytes) return QStringLiteral("read cleanly, but cannot be saved: ") + bytes.message();
    const BookRead reread = ReadBookData(*bytes, options);
    if (!reread.ok()) return QStringLiteral("its saved form fails to read: ") + reread.message();
    if (!reread->clean())
        return QStringLiteral("its saved form reads with warnings: ") + reread->warnings.first();
    if (const QString diff = Differences(book, reread->book); !diff.isEmpty())
        return QStringLiteral("its saved form reads differently: ") + diff;
    return {};
}

}  // namespace tallimo
