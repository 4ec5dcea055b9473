#include "app/print/taxwindow.h"

#include "app/widgets/accessiblenames.h"
#include "app/widgets/fonts.h"
#include "session/windowrules.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tallimo {

namespace {

// Design positions in twips.
constexpr int kWidth = 5115, kHeight = 7215;
constexpr int kLabelLeft = 240, kBoxLeft = 3000;
constexpr int kBoxWidth = 1815, kBoxHeight = 270;
constexpr int kRowStep = 360, kFirstTop = 360, kTransitionalTop = 4800;
constexpr int kButtonTop = 6360, kButtonHeight = 495;

}  // namespace

TaxWindow::TaxWindow(const TaxSummary& summary, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      summary_(summary) {
    setWindowTitle(QStringLiteral("消費税 -Tallimo"));
    setFont(UiFont(9));
    setFixedSize(Px(kWidth), Px(kHeight));

    int row = 0, transitionalRow = 0;
    for (const TaxBox& b : TaxBoxes()) {
        const int top = b.transitional ? kTransitionalTop + kRowStep * transitionalRow++
                                       : kFirstTop + kRowStep * row++;
        auto* label = new QLabel(b.caption, this);
        label->setGeometry(Px(kLabelLeft), Px(top), Px(kBoxLeft - kLabelLeft), Px(kBoxHeight));
        auto* box = new QLineEdit(TaxBoxText(summary_, b.box), this);
        NameAfterLabel(box, label);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFont(UiFont(9));
        box->setGeometry(Px(kBoxLeft), Px(top), Px(kBoxWidth), Px(kBoxHeight) + 2);
        if (b.transitional) {
            label->setVisible(summary_.showTransitional);
            box->setVisible(summary_.showTransitional);
        }
        labels_[b.box] = label;
        boxes_[b.box] = box;
    }

    print_ = new QPushButton(QStringLiteral("印　刷"), this);
    print_->setGeometry(Px(kBoxLeft), Px(kButtonTop), Px(kBoxWidth), Px(kButtonHeight));
    print_->setAutoDefault(false);
    connect(print_, &QPushButton::clicked, this, &TaxWindow::printRequested);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = geometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

QLineEdit* TaxWindow::box(int number) const {
    const auto it = boxes_.find(number);
    return it == boxes_.end() ? nullptr : it->second;
}

QLabel* TaxWindow::label(int number) const {
    const auto it = labels_.find(number);
    return it == labels_.end() ? nullptr : it->second;
}

}  // namespace tallimo
