// The main window's keys: the keys of the commands that have no button, the
// pages' keys, and the window's event filter over the file-name field and the
// widgets whose pointer hides the hover frame.
#include "app/main/mainwindow.h"
#include "app/widgets/keys.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tallimo {

namespace {

constexpr QKeyCombination kSaveAsKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S);
// The business-type conversion: Ctrl+Shift with the slash key, which reports
// "?" when Shift is held.
constexpr QKeyCombination kConvertKeys[] = {
    QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Slash),
    QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Question)};
// Reads the posting the delivery-slip program left; that program relays the
// same key.
constexpr QKeyCombination kHandOffKey(Qt::ShiftModifier, Qt::Key_F12);
// Ctrl with a digit chooses the page of that place in the selector.
constexpr Qt::Key kScreenDigits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                                     Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};

QString KeyText(QKeyCombination key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

void MainWindow::buildCommandKeys() {
    const auto addKey = [this](QKeyCombination key, auto command) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        commandKeys_.append(action);
    };
    addKey(kSaveAsKey, &MainWindow::saveAs);
    addKey(kHandOffKey, &MainWindow::readHandOffFile);
    for (QKeyCombination key : kConvertKeys)
        addKey(key, [this] {
            if (currentPage()->traits().yearEndCommands) convertBusinessType();
        });
    fileName_->setToolTip(WithKeys(fileName_->toolTip(), KeyText(kSaveAsKey)));
    QStringList screenKeys;
    for (int i = 0; i < int(pages_.size()) && i < int(std::size(kScreenDigits)); ++i) {
        const QKeyCombination key(Qt::ControlModifier, kScreenDigits[i]);
        addKey(key, [this, i] { screenSelector_->setCurrentIndex(i); });
        screenKeys.append(KeyText(key));
    }
    screenSelector_->setToolTip(
        WithKeys(QStringLiteral("画面の切り替え"), screenKeys.join(QStringLiteral(", "))));
    // The pages' own keys act only while their page is shown.
    for (ScreenPage* p : std::as_const(pages_)) {
        for (QAction* key : p->commandKeys()) {
            addAction(key);
            commandKeys_.append(key);
        }
    }
}

bool MainWindow::filterFileNameEvent(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key) || key->key() == Qt::Key_Space) {
            saveAs();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // After the press has been handled: the dialog is modal.
        QTimer::singleShot(0, this, &MainWindow::saveAs);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fileName_ && filterFileNameEvent(event)) return true;
    if (event->type() == QEvent::MouseMove) hideHoverFrame();
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallimo
