// Text boxes with a length limit take a conversion of the input method, or a
// paste, whole or not at all. A line edit would keep the characters that fit
// and drop the rest without a word: "東京都港区" into a description with
// three characters of room would become "東京都", and eleven pasted figures
// in the amount box another amount. Typed keys beyond the limit go nowhere
// either, and the first of them is told (once, until the box has room again).
#pragma once

#include "model/message.h"

#include <QString>
#include <functional>

class QLineEdit;

namespace tallimo {

// Watches the box: text that does not fit whole is refused, and `tell`
// receives the message saying so once the input method's event is done (a
// message box in the middle of it would leave the input method waiting).
// fieldName names the box in the message ("摘要").
void GuardLength(QLineEdit* box, const QString& fieldName,
                 std::function<void(const Message&)> tell);

}  // namespace tallimo
