#include "app/trialbalance/trialbalancecontroller.h"

#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "entry/entrydate.h"
#include "model/date.h"
#include "session/ledgersession.h"
#include "session/prompter.h"
#include "session/windowrules.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tallimo {

TrialBalanceController::TrialBalanceController(LedgerSession& session, Prompter& prompter,
                                               TrialBalanceScreen* screen, QLineEdit* cutOff,
                                               QObject* parent)
    : QObject(parent), session_(session), prompter_(prompter), screen_(screen), cutOff_(cutOff) {
    cutOff_->installEventFilter(this);
    TrialBalanceSheet* sheet = screen_->sheet();
    connect(sheet, &TrialBalanceSheet::accountNameClicked, this,
            &TrialBalanceController::renameAccount);
    connect(sheet, &TrialBalanceSheet::openingBalanceClicked, this,
            &TrialBalanceController::changeOpeningBalance);
}

void TrialBalanceController::recompute() {
    if (Result<TrialBalance> figures = RecomputeTrialBalance(session_.book(), cutOff_->text())) {
        figures_ = std::move(*figures);
    } else {
        // No figure rather than a wrong one.
        figures_ = TrialBalance{};
        prompter_.ask(Message{figures.failure().message, MessageIcon::Error, MessageButtons::Ok,
                              kMainCaption});
    }
    screen_->sheet()->setFigures(session_.book(), figures_);
}

void TrialBalanceController::resetCutOff() {
    cutOff_->setText(LastPostingDay(session_.book().journal));
    recompute();
}

void TrialBalanceController::renameAccount(int slot) {
    const QString before = session_.book().chart.accounts[size_t(slot)].KamoName;
    changeChart(editlabel::Rename(slot, before),
                [&](AccountBook& book) { return RenameAccount(book, slot, maintenanceDialogs()); });
}

void TrialBalanceController::changeOpeningBalance(int slot) {
    const QString name = session_.book().chart.accounts[size_t(slot)].KamoName;
    changeChart(editlabel::OpeningBalance(slot, name), [&](AccountBook& book) {
        return ChangeOpeningBalance(book, slot, maintenanceDialogs());
    });
}

MaintenanceDialogs TrialBalanceController::maintenanceDialogs() {
    return {[this](const Message& m) { return prompter_.ask(m); },
            [this](const QString& p, const QString& t, const QString& d) {
                return prompter_.input(p, t, d);
            }};
}

void TrialBalanceController::changeChart(
    const QString& label, const std::function<MaintenanceOutcome(AccountBook&)>& change) {
    // The operation works on a copy (its journal shared, never written), and
    // the chart it leaves becomes one step of the session.
    AccountBook changed = session_.book();
    const MaintenanceOutcome outcome = change(changed);
    if (outcome.setModified) {
        BookEdit edit{label};
        edit.chart = std::move(changed.chart);
        session_.apply(std::move(edit));
    }
}

bool TrialBalanceController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != cutOff_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const auto step = DateStepForKey(key->key(), key->modifiers())) {
            if (const auto stepped = StepCutOff(cutOff_->text(), *step)) cutOff_->setText(*stepped);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // One recomputation when a held key is let go, not one per repeat.
        if (!key->isAutoRepeat() && ParseDate(cutOff_->text())) recompute();
    }
    return false;
}

}  // namespace tallimo
