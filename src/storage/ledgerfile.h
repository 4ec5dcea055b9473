// The accounting file: reading all three versions of the format, writing the
// current one.
#pragma once

#include "model/book.h"
#include "model/result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace tallimo {

enum class LedgerFormat { Oldest47 = 0, Ver503 = 503, Current = 800 };

struct ReadResult {
    LedgerFormat format = LedgerFormat::Current;
    // Set when the file could not be read; says what is wrong and at which line.
    std::optional<Failure> failure;
    int line = 0;  // 1-based line of the fault, 0 when not tied to a line
    // The chart file of the file's business type is missing or short: the
    // installation is at fault, not the accounting file, which was left alone.
    bool chartFault = false;
    // The file could not be read whole: a read error, or it changed while it
    // was being read. Nothing says it is damaged; it is to be left as it is
    // and opened again.
    bool readFault = false;
    // Lines the program would not have written, each "N行目：..." in Japanese.
    // The book was read, but it is not a file to refresh the backup from, and
    // the user is to be told.
    QStringList warnings;

    bool ok() const { return !failure; }
    QString message() const { return failure ? failure->message : QString(); }
    bool clean() const { return ok() && warnings.isEmpty(); }
};

struct ReadOptions {
    bool keepBalances = false;  // the year-end update keeps the balances it holds
    QString chartFolder;        // where kamo00N.dat are
    // How much of the file is read at a time (tests make it small, so that
    // lines and line ends fall across pieces).
    qsizetype pieceBytes = 1 << 20;
};

// Reads the file at path into book. Journal is emptied first; what was read
// before a failure stays in the book. Makes no backup copy.
ReadResult ReadLedger(const QString& path, AccountBook& book, const ReadOptions& options);
// The same for the bytes of a file already in memory.
ReadResult ReadLedgerData(QByteArrayView data, AccountBook& book, const ReadOptions& options);

// The bytes of the file for the book, or a failure naming the first character
// code page 932 cannot hold, or the first field that holds a line break or
// another control character.
Result<QByteArray> EncodeLedger(const AccountBook& book);

// Writes the book to path atomically: on any failure (the refusals of
// EncodeLedger included) the file on disk is left as it was.
Result<void> WriteLedger(const QString& path, const AccountBook& book);

// The file name under which a book is written: control characters become
// half-width spaces; then a name holding any of \ / : , ; * ? < > | or a
// half-width double quote becomes full width, and a remaining half-width
// backslash becomes "￥".
QString CleanLedgerFileName(const QString& name);

// The backup copy after a clean read: a copy of the file is written beside
// backupFolder/<name> and replaces it only once complete, so a failed copy
// (a full disk) leaves the previous backup as it was.
Result<void> MakeBackupCopy(const QString& filePath, const QString& backupFolder);
// Copies source to target the same way: target is replaced only by a whole copy.
Result<void> ReplaceWithCopy(const QString& source, const QString& target);

}  // namespace tallimo
