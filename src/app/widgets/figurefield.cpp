#include "app/widgets/figurefield.h"

#include "model/text.h"

#include <QLineEdit>

namespace tallimo {

void MakeFigureField(QLineEdit* box) {
    box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString narrow = NarrowFigureText(text);
        if (narrow == text) return;
        // One character for one: the cursor stays where it was.
        const int cursor = box->cursorPosition();
        box->setText(narrow);
        box->setCursorPosition(cursor);
    });
}

}  // namespace tallimo
