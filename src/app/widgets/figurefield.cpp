#include "app/widgets/figurefield.h"

#include "model/text.h"

#include <QFocusEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>

namespace tallimo {

namespace {

// A line edit answers the input method's "enabled?" from its own state, not
// from WA_InputMethodEnabled, and the input method asks exactly that: the
// answer is put right here. A click that enters the box selects its text, as
// Tab does, so typing replaces it.
class FigureFieldFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
            case QEvent::FocusIn:
                clickEntering_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
                return false;
            case QEvent::MouseButtonRelease:
                // After the box has handled it: a drag that selected a part
                // of the text keeps that part.
                if (clickEntering_)
                    QMetaObject::invokeMethod(
                        box,
                        [box] {
                            if (!box->hasSelectedText()) box->selectAll();
                        },
                        Qt::QueuedConnection);
                clickEntering_ = false;
                return false;
            case QEvent::InputMethodQuery:
                break;
            default:
                return false;
        }
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        // The box answers the other queries itself; called directly, the
        // event does not pass through this filter again.
        static_cast<QObject*>(watched)->event(event);
        if (query->queries() & Qt::ImEnabled) query->setValue(Qt::ImEnabled, false);
        return true;
    }

private:
    bool clickEntering_ = false;
};

}  // namespace

void MakeFigureField(QLineEdit* box) {
    box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferNumbers);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(new FigureFieldFilter(box));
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
