// What the desktop program asks of the desktop environment itself.
#pragma once

#include "session/outsidecommands.h"

#include <QString>

namespace tallimo {

// Hands a file or an address to the desktop's default handler.
bool OpenWithDesktop(const QString& fileOrUrl);
// The desktop as the commands that reach outside the program use it: the
// default handler, programs started without a shell, and the window
// manager's raise.
DesktopHooks SystemDesktop();

}  // namespace tallimo
