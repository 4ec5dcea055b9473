// The business-type choice of a new file: one button per type whose chart
// file is installed.
#pragma once

#include "model/chart.h"

#include <QDialog>
#include <array>
#include <optional>

class QPushButton;

namespace tallimo {

class BusinessTypeDialog : public QDialog {
    Q_OBJECT
public:
    BusinessTypeDialog(const QString& chartFolder, QWidget* parent = nullptr);

    // The chosen type, or nullopt when the window was closed without a
    // choice. With exactly one chart file installed that type is chosen
    // without showing the window; with none, every button stays disabled.
    static std::optional<BusinessType> choose(const QString& chartFolder, QWidget* parent);

    std::optional<BusinessType> result() const { return result_; }
    QPushButton* button(BusinessType type) const { return buttons_[size_t(type)]; }

private:
    std::array<QPushButton*, 3> buttons_{};
    std::optional<BusinessType> result_;
};

}  // namespace tallimo
