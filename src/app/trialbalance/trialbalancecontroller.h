// The trial-balance screen's controller: the figures at the cut-off date, the
// cut-off box's keys, and the two edits the sheet offers (an account's name,
// its opening balance), as the journal screen has JournalController.
#pragma once

#include "accounts/accountmaintenance.h"
#include "accounts/trialbalance.h"
#include "entry/journaledit.h"

#include <QObject>
#include <optional>

class QLineEdit;

namespace tallimo {

class BookSession;
class Prompter;
class TrialBalanceScreen;

class TrialBalanceController : public QObject {
    Q_OBJECT
public:
    TrialBalanceController(BookSession& session, Prompter& prompter, TrialBalanceScreen* screen,
                           QLineEdit* cutOff, QObject* parent = nullptr);

    const TrialBalance& figures() const { return figures_; }
    // The figures at the box's cut-off, shown on the sheet. An amount out of
    // range is told and leaves the sheet without figures rather than wrong
    // ones.
    void recompute();
    // The book took an edit (the session carried it out): the figures follow
    // from the sums kept through its journal steps (the postings that went
    // and came, at the same cut-off), recomputed only when those sums are
    // not at hand. Called while the sheet is shown.
    void followEdit();
    // The cut-off goes back to the last posting's day, and the figures with it.
    void resetCutOff();
    // Another book is open: the figures are its own when the sheet is shown,
    // and none when it is not.
    void bookReplaced(bool shown);
    void renameAccount(int slot);
    void changeOpeningBalance(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The input box of the question, or its refusal shown instead (nullopt).
    std::optional<QString> ask(const std::optional<MaintenanceQuestion>& question);
    // The chart an answer leaves becomes one step of the session, which
    // shows it on every screen; a refused answer is told.
    void apply(const QString& label, MaintenanceStep step);
    // The figures from the tally's sums; false when one leaves the range.
    bool figuresFromTally();
    // Around each journal step the session carries out.
    void journalEditStarting(const JournalEdit& edit);
    void journalEditDone(const JournalEdit& edit);

    BookSession& session_;
    Prompter& prompter_;
    TrialBalanceScreen* screen_;
    QLineEdit* cutOff_;
    TrialBalance figures_;
    // The sums behind the figures shown, kept through every journal step
    // since, with the journal's size they stand for; none when unknown.
    std::optional<PostingTally> tally_;
    qsizetype tallyLines_ = 0;
};

}  // namespace tallimo
