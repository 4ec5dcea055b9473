// What the desktop program tells the window system about itself.
#pragma once

namespace tallimo {

// The application's name, and no display name: the window system would
// append one to every window's title, and each window and message box is to
// carry exactly its own.
void SetApplicationIdentity();

}  // namespace tallimo
