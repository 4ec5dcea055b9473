// The fields of a book as messages name them for the user, so that a reading
// warning and a refusal at saving point at the same place; and the last guard
// before a book becomes lines of a file: a text that still holds a line break
// or another control character would split its line when the file is read
// again, so the writers refuse it and say where it is.
#pragma once

#include "model/book.h"
#include "model/result.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace tallimo {

// A text cut to the first characters a message shows of it.
QString Shortened(QStringView text);

QString AccountNamePlace(int slot, QStringView name);
QString OpeningBalancePlace(int slot, QStringView name);
// A posting by its date and description (its first characters when it has no
// date), and by its position in the journal when index is not negative.
QString PostingPlace(QStringView line, qsizetype index = -1);
QString PatternNamePlace(QStringView name);
QString PatternTextPlace(QStringView name);
QString PatternAmountPlace(QStringView name);
QString NextYearFilePlace(QStringView name);

// The first field of the book (account names and opening balances, postings,
// pattern names and texts, next year's file name) whose text holds what the
// test looks for, named; nullopt when there is none.
std::optional<QString> FirstFieldHolding(const AccountBook& book,
                                         const std::function<bool(QStringView)>& holds);

// Fails naming the first field of the book that holds a control character.
Result<void> CheckControlCharacters(const AccountBook& book);

// The same message for a field described by the caller ("設定ファイルの…").
QString ControlCharacterMessage(const QString& field);

}  // namespace tallimo
