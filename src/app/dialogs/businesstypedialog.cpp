/*
 * Offers the business types as three buttons, each disabled unless AvailableBusinessTypes lists
 * its type. A click records that type and accepts the dialog. choose skips the window when only
 * one type is installed.
 */
#include "app/dialogs/businesstypedialog.h"

#include "app/widgets/fonts.h"
#include "session/booksession.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tallimo {

BusinessTypeDialog::BusinessTypeDialog(const QString& chartFolder, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("事業種類選択"));
    setFont(UiFont(11));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    const QString captions[] = {QStringLiteral("法　人　事　業"), QStringLiteral("個　人　事　業"),
                                QStringLiteral("団体（非営利）")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setEnabled(false);
        b->setMinimumSize(220, 44);
        // Button i chooses BusinessType(i) and is stored at buttons_[i], which button() looks up
        // by the same cast.
        connect(b, &QPushButton::clicked, this, [this, i] {
            result_ = BusinessType(i);
            accept();
        });
        buttons_[size_t(i)] = b;
        layout->addWidget(b);
    }
    // Highest type first, so the lowest available one ends up with the focus.
    const QList<BusinessType> available = AvailableBusinessTypes(chartFolder);
    for (int i = 2; i >= 0; --i) {
        if (available.contains(BusinessType(i))) {
            buttons_[size_t(i)]->setEnabled(true);
            buttons_[size_t(i)]->setFocus();
        }
    }
    setFixedSize(sizeHint());
}

std::optional<BusinessType> BusinessTypeDialog::choose(const QString& chartFolder,
                                                       QWidget* parent) {
    const QList<BusinessType> available = AvailableBusinessTypes(chartFolder);
    // A single installed type is returned without a window; none or several show it.
    if (available.size() == 1) return available.first();
    BusinessTypeDialog dialog(chartFolder, parent);
    dialog.exec();
    // result_ is set only by a button, so closing the window returns nullopt.
    return dialog.result();
}

}  // namespace tallimo
