#include "app/widgets/figurefield.h"

#include "model/text.h"

#include <QInputMethodQueryEvent>
#include <QLineEdit>

namespace tallimo {

namespace {

// A line edit answers the input method's "enabled?" from its own state, not
// from WA_InputMethodEnabled, and the input method asks exactly that: the
// answer is put right here.
class NoInputMethod : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethodQuery) return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        // The box answers the other queries itself; called directly, the
        // event does not pass through this filter again.
        static_cast<QObject*>(watched)->event(event);
        if (query->queries() & Qt::ImEnabled) query->setValue(Qt::ImEnabled, false);
        return true;
    }
};

}  // namespace

void MakeFigureField(QLineEdit* box) {
    box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(new NoInputMethod(box));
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
