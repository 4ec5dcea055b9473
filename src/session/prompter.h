// Every message box and input box of the desktop program goes through a
// Prompter, so tests can answer them and the session layer needs no widgets.
#pragma once

#include "model/message.h"

#include <QString>

namespace tallimo {

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the message modally and returns the button chosen. Closing the box
    // counts as Cancel, or No when there is no Cancel button.
    virtual MessageAnswer ask(const Message& message) = 0;
    // A one-line input box; an empty text when the user cancels or confirms
    // an empty box. Line breaks in the prompt are CR LF.
    virtual QString input(const QString& prompt, const QString& title,
                          const QString& defaultText) = 0;
};

}  // namespace tallimo
