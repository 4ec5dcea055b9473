// The accounting file: reading all three versions of the format, writing the
// current one.
#pragma once

#include "model/amount.h"
#include "model/book.h"
#include "model/result.h"
#include "storage/atomicwrite.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace tallimo {

enum class BookFormat { Oldest47 = 0, Ver503 = 503, Current = 800 };

// A book read from its file.
struct LoadedBook {
    AccountBook book;
    BookFormat format = BookFormat::Current;
    // Lines the program would not have written, each "N行目：..." in Japanese.
    // The book was read, but it is not a file to refresh the backup from, and
    // the user is to be told.
    QStringList warnings;
    // What the user is to be told that is no damage (postings dated outside
    // the book's year, which recording asks about but allows): the book is
    // still clean.
    QStringList notices;
    // The journal's amounts added up on the way (what its status line shows),
    // so that nobody walks a million lines again for them; nullopt when the
    // sum is out of the amount range.
    std::optional<FixedAmount> journalTotal;

    bool clean() const { return warnings.isEmpty(); }
};

enum class ReadFault {
    // Not an accounting file as the program writes it; the message says
    // what is wrong and at which line.
    Damaged,
    // The chart file of the file's business type is missing or short: the
    // installation is at fault, not the accounting file, which was left alone.
    ChartMissing,
    // The file could not be read whole: a read error, or it changed while it
    // was being read. Nothing says it is damaged; it is to be left as it is
    // and opened again.
    Unreadable,
};

struct ReadFailure : Failure {
    ReadFault fault = ReadFault::Damaged;
    int line = 0;  // 1-based line of the fault, 0 when not tied to a line
    // What was read before the fault; its journal is empty when the file
    // could not be read whole. Shown to the user, so that a save keeps what
    // could be read of a damaged file.
    AccountBook partial;
};

using BookRead = Result<LoadedBook, ReadFailure>;

struct ReadOptions {
    bool keepBalances = false;  // the year-end update keeps the balances it holds
    QString chartFolder;        // where kamo00N.dat are
    // How much of the file is read at a time (tests make it small, so that
    // lines and line ends fall across pieces).
    qsizetype pieceBytes = 1 << 20;
    // Off for files only the program writes (the recovery copies): a symbolic
    // link, a pipe or a device at the path is not read.
    bool followLinks = true;
    friend bool operator==(const ReadOptions&, const ReadOptions&) = default;
};

// Reads the file at path. The book read starts as `start` with an empty
// journal: the older formats name neither the business type nor the chart,
// which are then start's, and keepBalances keeps start's opening balances.
// Makes no backup copy.
BookRead ReadBook(const QString& path, const ReadOptions& options, AccountBook start = {});
// The same for the bytes of a file already in memory.
BookRead ReadBookData(QByteArrayView data, const ReadOptions& options, AccountBook start = {});

// Whether the file at path begins as an accounting file does: its first line
// is a version line ("Ver800", "Ver801", "Ver802" or "Ver503"), whatever
// follows. Such a file is a book even when it no longer reads as one.
bool BeginsAsBook(const QString& path);

// The bytes of the file for the book, or a failure naming the first character
// code page 932 cannot hold, or the first field that holds a line break or
// another control character.
Result<QByteArray> EncodeBook(const AccountBook& book);

// Writes the book to path atomically: on any failure (the refusals of
// EncodeBook included) the file on disk is left as it was. A copy of a
// book passes the book's permissions as `mode`.
Result<void> WriteBook(const QString& path, const AccountBook& book, FileMode mode = {});

// The file name under which a book is written: control characters become
// half-width spaces; then a name holding any of \ / : , ; * ? < > | or a
// half-width double quote becomes full width, and a remaining half-width
// backslash becomes "￥".
QString CleanBookFileName(const QString& name);

}  // namespace tallimo
