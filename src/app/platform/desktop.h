// What the desktop program asks of the desktop environment itself.
#pragma once

#include <QString>

namespace tallimo {

// Hands a file or an address to the desktop's default handler.
bool OpenWithDesktop(const QString& fileOrUrl);

}  // namespace tallimo
