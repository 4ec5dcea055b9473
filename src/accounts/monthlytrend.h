// The monthly trend: the rows of the trial balance across the calendar months
// of the journal, balances at each month's end for the balance sheet and each
// month's change for the statement below it.
#pragma once

#include "accounts/trialbalance.h"
#include "model/book.h"
#include "model/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tallimo {

struct MonthlyTrendRow {
    // The first field of the row's trial-balance record: the account number
    // and name, or the group's caption.
    QString caption;
    bool group = false;
    int index = 0;  // the slot, or the group row
    // A row of the balance sheet: its figures are balances at each month's
    // end. Otherwise they are the month's changes.
    bool balance = false;
    // Figures in PlainNumberText form: the opening balance (empty where the
    // trial balance shows none, always empty for a change row), one per month
    // and the total (the last month's balance, or the sum of the changes;
    // without months, the balance before every posting, or 0).
    QString opening;
    QStringList months;
    QString total;
};

struct MonthlyTrend {
    // The first day of every month from the earliest posting's to the latest
    // posting's, in order, except the months outside the book's year that
    // hold no posting; none for a journal without a readable day.
    QList<QDate> months;
    // In the trial-balance record order; a row other than a group row whose
    // figures are all 0 or empty is left out.
    QList<MonthlyTrendRow> rows;

    // The rows the chart shows: the sales section's total and the year's
    // result of the book's type; nullptr when the row is hidden.
    const MonthlyTrendRow* groupRow(int group) const;
    // The caption of rows[row] as the trend's table and chart show it. The
    // year's result is a row of the statement (each month's) and of the
    // balance sheet (running), of one name but for the sheet's mark; these
    // two end in "当月" and "累計".
    QString label(qsizetype row) const;
};

// A caption without the sheet's ○ or ■ in front.
QStringView WithoutSheetMark(QStringView caption);

// The group row totalling the sales, and the one holding the result.
inline constexpr int kSalesGroup = 2;
inline constexpr int kResultGroup = 9;

// "yyyy/mm".
QString MonthText(QDate month);

// Sums the journal once, month by month; each month's figures are those of
// the trial balance cut off at the month's last day. A line whose day cannot
// be read counts in no month. The book's year comes from its type, its file
// name and its first posting (YearOfBook). Fails when a sum leaves the amount
// range.
Result<MonthlyTrend> ComputeMonthlyTrend(const AccountBook& book, QStringView fileName = {});

}  // namespace tallimo
