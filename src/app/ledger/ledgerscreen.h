// The general-ledger screen: the column heading, the lines of the account the
// selector names, and the status line with the account's totals and balance.
// A line chosen in the list leads back to its posting in the journal.
#pragma once

#include "ledger/generalledger.h"

#include <QStringList>
#include <QWidget>

class QLabel;

namespace tallimo {

class AccountSelector;
class LedgerSession;
class LineList;
class LineListModel;
class Prompter;
struct BookEdit;

class LedgerScreen : public QWidget {
    Q_OBJECT
public:
    LedgerScreen(LedgerSession& session, Prompter& prompter, QWidget* parent = nullptr);

    // The selector whose account the screen shows, rebuilt when it changes.
    void followSelector(AccountSelector* selector);

    // Builds the selected account's lines from the book anew, only while the
    // screen is shown: at start-up and after every change of the book the
    // journal screen is the one in view, and a million postings make a
    // ledger worth not building for nothing. A hidden screen lets its lines
    // go. An amount out of range empties the list and is told: no line
    // rather than a wrong one.
    void rebuild();
    // The journal took the edit (the session carried it out): the lines after
    // each edited posting move and take its amount in their balances, and the
    // rest stay as they are, so that an edit in a busy account costs the
    // lines after it rather than the whole journal. A ledger not built, a
    // figure out of range or a total that cannot be added up is built anew.
    // The list keeps the width it had when no line got wider.
    void followEdit(const BookEdit& edit);

    LineList* list() const { return list_; }
    QLabel* heading() const { return heading_; }
    QLabel* status() const { return status_; }
    // The lines shown, composed (as BuildLedger gives them).
    QStringList lines() const;

Q_SIGNALS:
    // The user chose the line of this journal posting.
    void journalLineChosen(int row);

private:
    void clear();
    void showTotals();

    LedgerSession& session_;
    Prompter& prompter_;
    AccountSelector* selector_ = nullptr;
    QLabel* heading_;
    LineList* list_;
    LineListModel* model_;
    QLabel* status_;
    AccountLedger ledger_;
    bool built_ = false;
    qsizetype journalLines_ = 0;  // the journal's size the ledger stands for
    int widthCells_ = 0;
};

}  // namespace tallimo
