// The general-ledger screen: the column heading, the lines of the account the
// selector names, and the status line with the account's totals and balance.
// A line chosen in the list leads back to its posting in the journal.
#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

namespace tallimo {

class AccountSelector;
class LedgerSession;
class LineList;
class LineListModel;
class Prompter;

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

    LineList* list() const { return list_; }
    QLabel* heading() const { return heading_; }
    QLabel* status() const { return status_; }
    const QStringList& lines() const { return lines_; }

Q_SIGNALS:
    // The user chose the line of this journal posting.
    void journalLineChosen(int row);

private:
    void clear();

    LedgerSession& session_;
    Prompter& prompter_;
    AccountSelector* selector_ = nullptr;
    QLabel* heading_;
    LineList* list_;
    LineListModel* model_;
    QLabel* status_;
    QStringList lines_;
};

}  // namespace tallimo
