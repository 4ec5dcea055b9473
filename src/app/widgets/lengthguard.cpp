#include "app/widgets/lengthguard.h"

#include "entry/messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tallimo {

namespace {

class LengthGuard : public QObject {
public:
    LengthGuard(QLineEdit* box, QString fieldName, std::function<void(const Message&)> tell)
        : QObject(box), box_(box), fieldName_(std::move(fieldName)), tell_(std::move(tell)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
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
    // What may still go in: the selection and the characters the input
    // method replaces make room.
    qsizetype room(int replaced) const {
        return box_->maxLength() - (box_->text().size() - box_->selectedText().size() - replaced);
    }

    void refuse(const QString& text) {
        const Message message = entrymsg::TooLongInput(fieldName_, box_->maxLength(), text,
                                                       std::max<qsizetype>(0, room(0)));
        QTimer::singleShot(0, box_, [tell = tell_, message] { tell(message); });
    }

    QLineEdit* box_;
    QString fieldName_;
    std::function<void(const Message&)> tell_;
};

}  // namespace

void GuardLength(QLineEdit* box, const QString& fieldName,
                 std::function<void(const Message&)> tell) {
    box->installEventFilter(new LengthGuard(box, fieldName, std::move(tell)));
}

}  // namespace tallimo
