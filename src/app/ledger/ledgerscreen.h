// The general-ledger page: the column heading, the lines of the account the
// selector names, and the status line with the account's totals and balance.
// A line chosen in the list leads back to its posting in the journal.
#pragma once

#include "accounts/generalledger.h"
#include "app/widgets/screenpage.h"

#include <QStringList>

class QLabel;

namespace tallimo {

class LineListModel;

class LedgerScreen : public ScreenPage {
    Q_OBJECT
public:
    explicit LedgerScreen(const PageContext& context, QWidget* parent = nullptr);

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
    // The lines shown, composed (as BuildLedger gives them).
    QStringList lines() const;

    void bookReplaced() override;
    void describeReport(ReportRequest& request) const override;
    void layOut() override;
    void setListFontSize(double points) override;
    void applyLineSpacing(int spacing, bool reselect) override;

Q_SIGNALS:
    // The user chose the line of this journal posting.
    void journalLineChosen(int row);

protected:
    // Shown, the lines are built anew: a hidden screen let them go.
    void catchUp(BookParts missed) override;
    // The journal took the edit (the session carried it out): the lines after
    // each edited posting move and take its amount in their balances, and the
    // rest stay as they are, so that an edit in a busy account costs the
    // lines after it rather than the whole journal. A ledger not built, a
    // figure out of range or a total that cannot be added up is built anew.
    // The list keeps the width it had when no line got wider.
    void followEdit(BookParts parts, const BookEdit& edit) override;
    void takeFocus() override;
    // The account selector, which stands in the toolbar, follows the chart
    // at once.
    void keepCurrent(BookParts parts) override;

private:
    void clear();
    void showTotals();
    // The selector lists the book's accounts anew, the first selected.
    void fillSelector();

    AccountSelector* selector_;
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
