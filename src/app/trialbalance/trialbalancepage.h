// The trial balance as a page: its screen (the sheet, its scroll bars and its
// two command buttons) and its controller over the window's cut-off box.
// Shown, it goes back to the last posting's day; the year-end, tax and
// conversion commands act only while it is shown.
#pragma once

#include "app/widgets/screenpage.h"

namespace tallimo {

class TrialBalanceController;
class TrialBalanceScreen;

class TrialBalancePage : public ScreenPage {
    Q_OBJECT
public:
    explicit TrialBalancePage(const PageContext& context, QWidget* parent = nullptr);

    TrialBalanceScreen* screen() const { return screen_; }
    TrialBalanceController* controller() const { return controller_; }

    void bookReplaced() override;
    void describeReport(ReportRequest& request) const override;
    void layOut() override;
    void wheelStep(int delta) override;

protected:
    void catchUp(BookParts missed) override;
    void followEdit(BookParts parts, const BookEdit& edit) override;
    void takeFocus() override;

private:
    TrialBalanceScreen* screen_;
    TrialBalanceController* controller_;
};

}  // namespace tallimo
