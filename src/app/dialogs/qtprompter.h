// The Prompter of the desktop program: real message and input boxes.
#pragma once

#include "session/prompter.h"

class QWidget;

namespace tallimo {

// The real boxes: QMessageBox and QInputDialog over the given parent.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent) : parent_(parent) {}
    MessageAnswer ask(const Message& message) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    QWidget* parent_;
};

}  // namespace tallimo
