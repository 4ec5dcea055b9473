#include "app/widgets/textfieldaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

namespace tallimo {

namespace {

class TextFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TextFieldAccessible(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return field()->displayText();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value || field()->isReadOnly()) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        field()->setText(text);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectableText = true;
        if (field()->isReadOnly()) {
            s.readOnly = true;
        } else {
            s.editable = true;
        }
        if (field()->echoMode() != QLineEdit::Normal) s.passwordEdit = true;
        return s;
    }

    // Selection and caret.
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index != 0 || !field()->hasSelectedText()) return;
        *startOffset = field()->selectionStart();
        *endOffset = field()->selectionEnd();
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0) field()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }

    // The text: what the field shows (stars in a password field).
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return {};
        return field()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->displayText().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (offset == -2) offset = cursorPosition();
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (offset == -2) offset = cursorPosition();
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (offset == -2) offset = cursorPosition();
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    }
    // No attributes, and so one run over the whole text.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Where a character is, in screen coordinates, as far as the font tells
    // (a field scrolled sideways is not followed).
    QRect characterRect(int offset) const override {
        const QString shown = field()->displayText();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics = field()->fontMetrics();
        const QRect inside = field()->contentsRect().marginsRemoved(field()->textMargins());
        const int left = inside.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(left, inside.top(), metrics.horizontalAdvance(shown.at(offset)),
                          inside.height());
        return QRect(field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int endIndex) override { field()->setCursorPosition(endIndex); }

    // Editing, as typing would, unless the field is read only.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (field()->isReadOnly() || startOffset < 0 || endOffset < startOffset) return;
        QString changed = field()->text();
        changed.replace(startOffset, endOffset - startOffset, text);
        field()->setText(changed);
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* TextFieldFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() && className == QLatin1String("QLineEdit"))
        return new TextFieldAccessible(static_cast<QLineEdit*>(object));
    return nullptr;
}

}  // namespace

void InstallTextFieldAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(TextFieldFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tallimo
