// Text boxes for dates and amounts, where the Japanese input method has no
// business: it would turn "1080" into "１０８０", which no date or amount
// reader takes.
#pragma once

class QLineEdit;

namespace tallimo {

// Switches the input method off for the box (the hints alone are ignored by
// the usual Japanese input methods) and narrows full-width digits and marks
// that still arrive, pasted say, as they are typed. A click that enters the
// box selects its text.
void MakeFigureField(QLineEdit* box);

}  // namespace tallimo
