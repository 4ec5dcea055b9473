// What must hold for any input to the accounting-file reader: it returns
// (no crash, no hang), a failure says what is wrong, and a file it reads
// without a warning is one the program can write back and read again the
// same way. Shared by the fuzz target and the test that replays its corpus.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tallimo {

// Empty when every rule holds; otherwise which one was broken.
QString CheckBookReader(QByteArrayView data, const QString& chartFolder);

}  // namespace tallimo
