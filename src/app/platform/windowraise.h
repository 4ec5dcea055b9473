// Bringing another program's window to the front, where the window system
// lets a program ask for it.
#pragma once

#include <QString>

namespace tallimo {

// Waits a few seconds for a top-level window with exactly this caption to
// show (a program just started takes a moment), then asks the window manager
// to activate it. Returns at once; says nothing when no such window shows or
// the window system has no such request (Wayland, offscreen).
void RaiseWindowWhenShown(const QString& caption);

}  // namespace tallimo
