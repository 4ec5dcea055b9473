// The main window's year-end and business-type conversion: the session does
// the work; the window asks first, shows the wait cursor and shows the book
// that is open afterwards.
#include "accounts/trialbalance.h"
#include "app/main/mainwindow.h"
#include "app/widgets/waitcursor.h"
#include "session/yearendflow.h"

#include <QLineEdit>
#include <optional>

namespace tallimo {

void MainWindow::carryForwardYear() {
    // The figures are the sheet's, at the box's cut-off (the last posting's
    // day when it is empty).
    QString cutOff = cutOff_->text().trimmed();
    if (cutOff.isEmpty()) cutOff = LastPostingDay(session_.book().journal);
    if (prompter_.ask(YearEndConfirmation(cutOff)) != MessageAnswer::Ok) return;
    std::optional<WaitCursor> wait;  // given back when this function ends
    YearEndEnvironment environment;
    environment.majorVersion = TALLIMO_VERSION_MAJOR;
    environment.busy = [&wait] { wait.emplace(); };
    environment.replaced = [this] { afterBookReplaced(); };
    environment.startProgram = desktop_.start;
    CarryForwardYear(session_, reportRequest().figures, environment);
    fileName_->setText(session_.fileName());
}

void MainWindow::convertBusinessType() {
    // The pages follow the new chart at once (the account lists, so no
    // posting goes to an account the new type does not have).
    ConvertBusinessType(session_, [this] {
        for (ScreenPage* p : std::as_const(pages_)) p->followBook(BookPart::Chart, BookEdit{});
    });
}

}  // namespace tallimo
