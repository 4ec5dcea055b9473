// The accounting file: reading all three versions of the format, writing the
// current one.
#pragma once

#include "model/book.h"

#include <QString>

namespace tallimo {

enum class LedgerFormat { Oldest47 = 0, Ver503 = 503, Current = 800 };

struct ReadResult {
    bool ok = false;
    LedgerFormat format = LedgerFormat::Current;
    QString message;  // Japanese, says what is wrong and at which line
    int line = 0;     // 1-based line of the fault, 0 when not tied to a line
};

struct ReadOptions {
    bool keepBalances = false;  // the year-end update keeps the balances it holds
    QString chartFolder;        // where kamo00N.dat are
};

// Reads the file at path into book. Journal is emptied first; what was read
// before a failure stays in the book. Makes no backup copy.
ReadResult ReadLedger(const QString& path, AccountBook& book, const ReadOptions& options);

struct WriteResult {
    bool ok = false;
    QString message;  // Japanese, for the user
};

// The bytes of the file for the book, or a failure naming the first character
// code page 932 cannot hold, or the first field that holds a line break or
// another control character.
WriteResult EncodeLedger(const AccountBook& book, QByteArray& bytes);

// Writes the book to path atomically: on any failure (the refusals of
// EncodeLedger included) the file on disk is left as it was.
WriteResult WriteLedger(const QString& path, const AccountBook& book);

// The file name under which a book is written: control characters become
// half-width spaces; then a name holding any of \ / : , ; * ? < > | or a
// half-width double quote becomes full width, and a remaining half-width
// backslash becomes "￥".
QString CleanLedgerFileName(const QString& name);

// The backup copy after a successful read: replaces backupFolder/<name> with a
// copy of the file. Errors are ignored.
void MakeBackupCopy(const QString& filePath, const QString& backupFolder);

}  // namespace tallimo
