#include "app/prompter.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <utility>

namespace tallimo {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Qt word-wraps on its own; CR LF would show as an extra blank line on some
// styles, so the box gets plain line feeds.
QString DisplayText(const QString& text) {
    QString shown = text;
    shown.replace(kCrLf, QStringLiteral("\n"));
    return shown;
}

}  // namespace

MessageAnswer QtPrompter::ask(const Message& message) {
    QMessageBox box(ToQtIcon(message.icon), message.title, DisplayText(message.text),
                    ToQtButtons(message.buttons), parent_);
    const bool hasCancel = message.buttons == MessageButtons::OkCancel ||
                           message.buttons == MessageButtons::YesNoCancel;
    if (message.buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);
    // The buttons speak Japanese even where Qt's own translation is missing.
    const std::pair<QMessageBox::StandardButton, const char16_t*> captions[] = {
        {QMessageBox::Ok, u"OK"},
        {QMessageBox::Cancel, u"キャンセル"},
        {QMessageBox::Yes, u"はい(&Y)"},
        {QMessageBox::No, u"いいえ(&N)"}};
    for (const auto& [id, caption] : captions)
        if (QAbstractButton* b = box.button(id)) b->setText(QString::fromUtf16(caption));
    const int result = box.exec();
    switch (result) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            break;
    }
    // Closed by the window frame.
    if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return hasCancel ? MessageAnswer::Cancel : MessageAnswer::No;
}

QString QtPrompter::input(const QString& prompt, const QString& title, const QString& defaultText) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(DisplayText(prompt));
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

}  // namespace tallimo
