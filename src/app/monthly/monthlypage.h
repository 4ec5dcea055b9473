// The monthly trend as a page: its screen (chart and grid) and the controller
// that fills it. Shown, it works the trend out again only when the book or
// its name changed since it last did.
#pragma once

#include "app/widgets/screenpage.h"

#include <QString>
#include <optional>

namespace tallimo {

class MonthlyController;
class MonthlyScreen;

class MonthlyPage : public ScreenPage {
    Q_OBJECT
public:
    explicit MonthlyPage(const PageContext& context, QWidget* parent = nullptr);

    MonthlyScreen* screen() const { return screen_; }
    MonthlyController* controller() const { return controller_; }

    void bookReplaced() override;
    void describeReport(ReportRequest& request) const override;
    void layOut() override;

protected:
    void catchUp(BookParts missed) override;
    void followEdit(BookParts parts, const BookEdit& edit) override;
    void takeFocus() override;

private:
    void refresh();

    MonthlyScreen* screen_;
    MonthlyController* controller_;
    // The file name the shown trend was worked out under (its year follows
    // the name); nullopt before the first.
    std::optional<QString> computedFor_;
};

}  // namespace tallimo
