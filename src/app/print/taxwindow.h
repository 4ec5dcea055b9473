// The consumption-tax window: the totals of the posting amounts by tax box up
// to the sheet's cut-off, one read-only row each, and the button that prints
// them as a sheet.
#pragma once

#include "accounts/taxsummary.h"

#include <QDialog>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallimo {

class TaxWindow : public QDialog {
    Q_OBJECT
public:
    explicit TaxWindow(const TaxSummary& summary, QWidget* parent = nullptr);

    const TaxSummary& summary() const { return summary_; }
    QLineEdit* box(int number) const;
    QLabel* label(int number) const;
    QPushButton* printButton() const { return print_; }

Q_SIGNALS:
    // The print button: the sheet of these figures on the current printer.
    void printRequested();

private:
    TaxSummary summary_;
    std::map<int, QLineEdit*> boxes_;
    std::map<int, QLabel*> labels_;
    QPushButton* print_ = nullptr;
};

}  // namespace tallimo
