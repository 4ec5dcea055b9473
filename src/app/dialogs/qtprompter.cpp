#include "app/dialogs/qtprompter.h"

#include "app/widgets/fonts.h"
#include "app/widgets/waitcursor.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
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

// The Japanese captions of the buttons, where Qt's own translation is missing.
constexpr std::pair<QMessageBox::StandardButton, const char16_t*> kCaptions[] = {
    {QMessageBox::Ok, u"OK"},
    {QMessageBox::Cancel, u"キャンセル"},
    {QMessageBox::Yes, u"はい(&Y)"},
    {QMessageBox::No, u"いいえ(&N)"}};

// The answer of a box closed by its window frame or Escape.
MessageAnswer ClosedAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            break;
    }
    return MessageAnswer::No;
}

// A message box whose text keeps every line whole in the fixed-pitch font of
// the journal. QMessageBox wraps a text wider than half the screen, which
// breaks a journal line into two rows and its columns with it; this box grows
// to the text instead.
MessageAnswer AskFixedPitch(const Message& message, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(message.title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    if (message.icon != MessageIcon::None) {
        QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
        if (message.icon == MessageIcon::Exclamation) icon = QStyle::SP_MessageBoxWarning;
        if (message.icon == MessageIcon::Error) icon = QStyle::SP_MessageBoxCritical;
        if (message.icon == MessageIcon::Question) icon = QStyle::SP_MessageBoxQuestion;
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        auto* picture = new QLabel(&dialog);
        picture->setPixmap(dialog.style()->standardIcon(icon).pixmap(size, size));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    auto* text = new QLabel(DisplayText(message.text), &dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(false);
    // 14 pixels at 96 dots per inch: whole pixels for both cell widths.
    QFont font = UiFont(10.5);
    font.setKerning(false);
    text->setFont(font);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text, 1);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::StandardButtons::fromInt(ToQtButtons(message.buttons).toInt()), &dialog);
    for (const auto& [id, caption] : kCaptions)
        if (QPushButton* b = buttons->button(QDialogButtonBox::StandardButton(int(id))))
            b->setText(QString::fromUtf16(caption));
    layout->addWidget(buttons);
    // The layout sizes the box to the label's whole lines.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    MessageAnswer answer = ClosedAnswer(message.buttons);
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* b) {
        switch (buttons->standardButton(b)) {
            case QDialogButtonBox::Ok:
                answer = MessageAnswer::Ok;
                break;
            case QDialogButtonBox::Yes:
                answer = MessageAnswer::Yes;
                break;
            case QDialogButtonBox::No:
                answer = MessageAnswer::No;
                break;
            default:
                answer = MessageAnswer::Cancel;
                break;
        }
        dialog.accept();
    });
    const bool okFirst =
        message.buttons == MessageButtons::Ok || message.buttons == MessageButtons::OkCancel;
    QDialogButtonBox::StandardButton byDefault =
        okFirst ? QDialogButtonBox::Ok : QDialogButtonBox::Yes;
    if (message.noByDefault && buttons->button(QDialogButtonBox::No))
        byDefault = QDialogButtonBox::No;
    // Enter presses the button that has the focus, which is the first one of
    // the box unless the default one takes it.
    if (QPushButton* b = buttons->button(byDefault)) {
        b->setDefault(true);
        b->setFocus(Qt::OtherFocusReason);
    }
    dialog.exec();
    return answer;
}

}  // namespace

MessageAnswer QtPrompter::ask(const Message& message) {
    const NormalCursorWhileAsking pointer;
    if (message.fixedPitch) return AskFixedPitch(message, parent_);
    QMessageBox box(ToQtIcon(message.icon), message.title, DisplayText(message.text),
                    ToQtButtons(message.buttons), parent_);
    const bool hasCancel = message.buttons == MessageButtons::OkCancel ||
                           message.buttons == MessageButtons::YesNoCancel;
    if (message.buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);
    if (message.noByDefault) box.setDefaultButton(QMessageBox::No);
    // The buttons speak Japanese even where Qt's own translation is missing.
    for (const auto& [id, caption] : kCaptions)
        if (QAbstractButton* b = box.button(id)) b->setText(QString::fromUtf16(caption));
    if (QAbstractButton* b = box.button(QMessageBox::Yes); b && !message.yesCaption.isEmpty())
        b->setText(message.yesCaption);
    if (QAbstractButton* b = box.button(QMessageBox::No); b && !message.noCaption.isEmpty())
        b->setText(message.noCaption);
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
    const NormalCursorWhileAsking pointer;
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(DisplayText(prompt));
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

}  // namespace tallimo
