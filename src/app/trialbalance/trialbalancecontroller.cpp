#include "app/trialbalance/trialbalancecontroller.h"

#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "entry/entrydate.h"
#include "model/date.h"
#include "session/booksession.h"
#include "session/prompter.h"
#include "session/windowrules.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tallimo {

TrialBalanceController::TrialBalanceController(BookSession& session, Prompter& prompter,
                                               TrialBalanceScreen* screen, QLineEdit* cutOff,
                                               QObject* parent)
    : QObject(parent), session_(session), prompter_(prompter), screen_(screen), cutOff_(cutOff) {
    cutOff_->installEventFilter(this);
    TrialBalanceSheet* sheet = screen_->sheet();
    connect(sheet, &TrialBalanceSheet::accountNameClicked, this,
            &TrialBalanceController::renameAccount);
    connect(sheet, &TrialBalanceSheet::openingBalanceClicked, this,
            &TrialBalanceController::changeOpeningBalance);
    connect(&session_, &BookSession::journalEditStarting, this,
            &TrialBalanceController::journalEditStarting);
    connect(&session_, &BookSession::journalEditDone, this,
            &TrialBalanceController::journalEditDone);
}

void TrialBalanceController::recompute() {
    tally_.reset();
    const AccountBook& book = session_.book();
    const QString cutOff = cutOff_->text();
    Result<TrialBalance> figures = WithinAmountRange([&] {
        tally_.emplace(book.journal, cutOff);
        tallyLines_ = book.journal.size();
        return TrialBalanceFromSums(book, tally_->sums());
    });
    if (figures) {
        figures_ = std::move(*figures);
    } else {
        tally_.reset();
        // No figure rather than a wrong one.
        figures_ = TrialBalance{};
        prompter_.ask(Message{figures.failure().message, MessageIcon::Error, MessageButtons::Ok,
                              kMainCaption});
    }
    screen_->sheet()->setFigures(session_.book(), figures_);
    screen_->setOpeningBalanceNotice(OpeningBalanceGapNotice(session_.book()));
}

bool TrialBalanceController::figuresFromTally() {
    Result<TrialBalance> figures =
        WithinAmountRange([&] { return TrialBalanceFromSums(session_.book(), tally_->sums()); });
    if (!figures) return false;
    figures_ = std::move(*figures);
    screen_->sheet()->setFigures(session_.book(), figures_);
    screen_->setOpeningBalanceNotice(OpeningBalanceGapNotice(session_.book()));
    return true;
}

void TrialBalanceController::followEdit() {
    // The sums hold only while every step since was followed, at the cut-off
    // the box still shows.
    if (!tally_ || tallyLines_ != session_.book().journal.size() ||
        tally_->cutOff() != cutOff_->text() || !figuresFromTally())
        recompute();
}

void TrialBalanceController::journalEditStarting(const JournalEdit& edit) {
    if (!tally_) return;
    const Journal& journal = session_.book().journal;
    if (edit.kind == JournalEdit::Kind::Insert) return;
    if (edit.row < 0 || edit.row >= journal.size()) {
        tally_.reset();
        return;
    }
    try {
        tally_->remove(journal.at(edit.row));
        --tallyLines_;
    } catch (const AmountOverflow&) {
        tally_.reset();
    }
}

void TrialBalanceController::journalEditDone(const JournalEdit& edit) {
    if (!tally_ || edit.kind == JournalEdit::Kind::Remove) return;
    try {
        tally_->add(edit.line);
        ++tallyLines_;
    } catch (const AmountOverflow&) {
        tally_.reset();
    }
}

void TrialBalanceController::resetCutOff() {
    cutOff_->setText(LastPostingDay(session_.book().journal));
    recompute();
}

void TrialBalanceController::bookReplaced(bool shown) {
    if (shown) {
        resetCutOff();
        return;
    }
    // The cut-off is the print dialog's period end on every screen, so it
    // follows the book at once. Summing a million postings for a sheet nobody
    // sees would hold up every open: choosing the screen sums them. Until
    // then the sheet holds no figures, so none of the book that went remain.
    cutOff_->setText(LastPostingDay(session_.book().journal));
    tally_.reset();
    figures_ = TrialBalance{};
    screen_->sheet()->setFigures(session_.book(), figures_);
    screen_->setOpeningBalanceNotice(OpeningBalanceGapNotice(session_.book()));
}

std::optional<QString> TrialBalanceController::ask(
    const std::optional<MaintenanceQuestion>& question) {
    if (!question) return std::nullopt;
    if (question->refusal) {
        prompter_.ask(*question->refusal);
        return std::nullopt;
    }
    return prompter_.input(question->prompt, question->title, question->defaultText);
}

void TrialBalanceController::renameAccount(int slot) {
    const AccountBook& book = session_.book();
    if (const std::optional<QString> answer = ask(RenameQuestion(book, slot))) {
        const QString before = book.chart.accounts[size_t(slot)].KamoName;
        apply(editlabel::Rename(slot, before), ApplyRename(book, slot, *answer));
    }
}

void TrialBalanceController::changeOpeningBalance(int slot) {
    const AccountBook& book = session_.book();
    if (const std::optional<QString> answer = ask(OpeningBalanceQuestion(book, slot))) {
        const QString name = book.chart.accounts[size_t(slot)].KamoName;
        apply(editlabel::OpeningBalance(slot, name), ApplyOpeningBalance(book, slot, *answer));
    }
}

void TrialBalanceController::apply(const QString& label, MaintenanceStep step) {
    if (step.refusal) prompter_.ask(*step.refusal);
    if (!step.chart) return;
    BookEdit edit{label};
    edit.chart = std::move(step.chart);
    session_.apply(std::move(edit));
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
