#include "app/widgets/accessiblenames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace tallimo {

namespace {

// The parts of a combo box a reader needs: its name, its value, the list and
// the text box, and the action that opens the list. A box that is not edited
// has its shown item as its text, read only and without a caret.
class NamedComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NamedComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !comboBox()->isEditable())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        const QComboBox* box = comboBox();
        switch (t) {
            case QAccessible::Name:
                if (!box->accessibleName().isEmpty()) return box->accessibleName();
                return value();
            case QAccessible::Value:
                return value();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return comboBox()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        const QComboBox* box = comboBox();
        if (index == 0) return QAccessible::queryAccessibleInterface(box->view());
        if (index == 1 && box->isEditable())
            return QAccessible::queryAccessibleInterface(box->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const QComboBox* box = comboBox();
        if (!child) return -1;
        if (child->object() == box->view()) return 0;
        if (box->isEditable() && child->object() == box->lineEdit()) return 1;
        return -1;
    }

    QAccessibleInterface* focusChild() const override {
        // The text box never has the focus itself: the box is its proxy.
        return comboBox()->isEditable() ? child(1) : nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = comboBox()->view()->isVisible();
        s.editable = comboBox()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& actionName) override {
        QComboBox* box = comboBox();
        if (actionName != showMenuAction() && actionName != pressAction()) return;
        if (box->view()->isVisible()) {
            box->hidePopup();
        } else {
            box->showPopup();
        }
    }

    // The text: the shown item.
    QString text(int startOffset, int endOffset) const override {
        return value().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(value().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (boundary == QAccessible::CharBoundary && offset >= 0 && offset < characterCount()) {
            *startOffset = offset;
            *endOffset = offset + 1;
            return value().mid(offset, 1);
        }
        // An item is read whole: it is one word, one line, one sentence.
        *startOffset = 0;
        *endOffset = characterCount();
        return value();
    }
    QString textBeforeOffset(int, QAccessible::TextBoundaryType, int* startOffset,
                             int* endOffset) const override {
        *startOffset = *endOffset = -1;
        return {};
    }
    QString textAfterOffset(int, QAccessible::TextBoundaryType, int* startOffset,
                            int* endOffset) const override {
        *startOffset = *endOffset = -1;
        return {};
    }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }
    QString value() const {
        const QComboBox* box = comboBox();
        return box->isEditable() ? box->lineEdit()->text() : box->currentText();
    }
};

QAccessibleInterface* NamedComboBoxFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(NamedComboBox::staticMetaObject.className()))
        return new NamedComboBoxAccessible(static_cast<NamedComboBox*>(object));
    return nullptr;
}

QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(PanelFrame::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    return nullptr;
}

}  // namespace

QString SpokenName(const QString& caption) {
    QString name = caption;
    name.remove(QChar(0x3000));
    name = name.trimmed();
    while (name.endsWith(u'：') || name.endsWith(u':')) name.chop(1);
    return name;
}

void NameAfterCaption(QWidget* field, const QString& caption) {
    const QString name = SpokenName(caption);
    field->setAccessibleName(name);
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
}

void NameAfterLabel(QWidget* field, QLabel* label) {
    NameAfterCaption(field, label->text());
    if (label->parentWidget() != field->parentWidget()) return;
    label->setBuddy(field);
    label->setAccessibleName(field->accessibleName());
}

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    connect(this, &QComboBox::currentIndexChanged, this, &NamedComboBox::announceItem);
}

void NamedComboBox::announceItem(int index) {
    // The change Qt reports for a combo box renames it, which readers ignore
    // in a combo box; they read an item of its list that takes the focus. An
    // open list, or a text box, reports its own changes; a box without the
    // focus was changed from elsewhere and says nothing.
    if (index < 0 || isEditable() || !hasFocus() || view()->isVisible()) return;
    QAccessibleEvent focus(view(), QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

PanelFrame::PanelFrame(QWidget* parent) : QFrame(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(PanelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tallimo
