#include "app/widgets/lengthguard.h"

#include "entry/messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <optional>

namespace tallimo {

namespace {

class LengthGuard : public QObject {
public:
    LengthGuard(QLineEdit* box, QString fieldName, std::function<void(const Message&)> tell)
        : QObject(box), box_(box), fieldName_(std::move(fieldName)), tell_(std::move(tell)) {}
    void roomAgain() { toldFull_ = false; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && kept_) {
            // After the box's own handling of the focus.
            QMetaObject::invokeMethod(
                this, [this] { restore(); }, Qt::QueuedConnection);
            return false;
        }
        if (event->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(event);
            const QString commit = im->commitString();
            if (!commit.isEmpty() && commit.size() > room(im->replacementLength())) {
                // The box still ends the composition; it only gets nothing
                // to insert.
                im->setCommitString(QString());
                refuse(commit);
            }
            return false;
        }
        if (event->type() == QEvent::KeyPress && typedIntoFullBox(static_cast<QKeyEvent*>(event))) {
            // The box drops the key itself; the user hears why once, not at
            // every key that follows.
            if (!toldFull_) {
                toldFull_ = true;
                refuse(static_cast<QKeyEvent*>(event)->text());
            }
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && !box_->isReadOnly()) {
            const QString pasted = QGuiApplication::clipboard()->text();
            if (pasted.size() > room(0)) {
                refuse(pasted);
                return true;
            }
        }
        return false;
    }

private:
    bool typedIntoFullBox(const QKeyEvent* key) const {
        const QString text = key->text();
        if (box_->isReadOnly() || text.isEmpty() || !text.front().isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        return room(0) < text.size();
    }

    // What may still go in: the selection and the characters the input
    // method replaces make room.
    qsizetype room(int replaced) const {
        return box_->maxLength() - (box_->text().size() - box_->selectedText().size() - replaced);
    }

    void refuse(const QString& text) {
        const Message message = entrymsg::TooLongInput(fieldName_, box_->maxLength(), text,
                                                       std::max<qsizetype>(0, room(0)));
        QTimer::singleShot(0, this, [this, message] {
            // The box gets the focus back from the message as from another
            // window, which selects its whole text for typing over; the user
            // was in the middle of it and goes on from where the cursor was.
            kept_ = {box_->cursorPosition(), box_->selectionStart(),
                     int(box_->selectedText().size())};
            tell_(message);
            restore();
        });
    }

    void restore() {
        if (!kept_) return;
        if (kept_->selectionStart >= 0 && kept_->selectionLength > 0) {
            // Selected from the end the cursor stands at.
            if (kept_->cursor == kept_->selectionStart) {
                box_->setSelection(kept_->selectionStart + kept_->selectionLength,
                                   -kept_->selectionLength);
            } else {
                box_->setSelection(kept_->selectionStart, kept_->selectionLength);
            }
        } else {
            box_->deselect();
            box_->setCursorPosition(kept_->cursor);
        }
        // Until the focus is back, its return would select everything again.
        if (box_->hasFocus()) kept_.reset();
    }

    QLineEdit* box_;
    QString fieldName_;
    std::function<void(const Message&)> tell_;
    struct Kept {
        int cursor, selectionStart, selectionLength;
    };
    std::optional<Kept> kept_;
    // The box was full and the user has been told; cleared when it has room.
    bool toldFull_ = false;
};

}  // namespace

void GuardLength(QLineEdit* box, const QString& fieldName,
                 std::function<void(const Message&)> tell) {
    auto* guard = new LengthGuard(box, fieldName, std::move(tell));
    box->installEventFilter(guard);
    QObject::connect(box, &QLineEdit::textChanged, guard, [guard, box](const QString& text) {
        if (text.size() < box->maxLength()) guard->roomAgain();
    });
}

}  // namespace tallimo
