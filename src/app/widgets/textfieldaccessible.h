// What screen readers are told of the program's text fields. Qt's own account
// of a QLineEdit gives every character a text run of its own that ends where
// it starts, and a reader that puts the runs together (Orca does, to find the
// language of each stretch) drops the last character: 50000 is read "5000".
// This account is the same in all else, with the field's text as one run.
#pragma once

namespace tallimo {

// From then on every QLineEdit made is described this way. Called before the
// first field is made.
void InstallTextFieldAccessible();

}  // namespace tallimo
