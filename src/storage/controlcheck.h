// The last guard before a book becomes lines of a file: a text that still
// holds a line break or another control character would split its line when
// the file is read again, so the writers refuse it and say where it is.
#pragma once

#include "model/book.h"

#include <QString>
#include <optional>

namespace tallimo {

// A Japanese message naming the first field of the book (account name or
// opening balance, posting by its number, date and description, pattern name
// or text, next year's file name) that holds a control character, or nullopt
// when there is none.
std::optional<QString> ControlCharacterProblem(const AccountBook& book);

// The same message for a field described by the caller ("設定ファイルの…").
QString ControlCharacterMessage(const QString& field);

}  // namespace tallimo
