#include "app/widgets/accessiblenames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace tallimo {

namespace {

// The parts of a combo box a reader needs: its name, its value, the list and
// the text box, and the action that opens the list.
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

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
    if (label->parentWidget() == field->parentWidget()) label->setBuddy(field);
}

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tallimo
