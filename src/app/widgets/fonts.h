// The program's fonts: "IPAGothic", fixed pitch, in which a full-width
// character is exactly two half-width cells; "Noto Sans Mono CJK JP" when it
// is not installed.
#pragma once

#include <QFont>

namespace tallimo {

QFont UiFont(double points);

}  // namespace tallimo
