// Totals of the posting amounts by consumption-tax box.
#pragma once

#include "model/amount.h"
#include "model/book.h"
#include "model/message.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace tallimo {

struct TaxBox {
    int box;            // box number of the tax window
    QString caption;    // the label, as shown (with its padding)
    QStringList tags;   // tags counted in it
    bool transitional;  // boxes 21-24, shown only when one of them is not 0
};

// The boxes in the window's row order, top to bottom.
const QList<TaxBox>& TaxBoxes();

struct TaxSummary {
    std::map<int, FixedAmount> amounts;  // box -> total; every box present
    bool showTransitional = false;       // one of boxes 21-24 is not 0
};

// Sums the amounts of the postings on or before cutOffDate by box. An empty or
// invalid cutOffDate counts every posting. The caller shows nothing for an empty
// journal. Fails when a sum leaves the range of FixedAmount.
Result<TaxSummary> SummariseTax(const Journal& journal, QStringView cutOffDate);

// The text of a box as the window shows it: its total with PlainNumberText ("0"
// without postings); empty for the transitional boxes while they are hidden and
// for a number that is no box.
QString TaxBoxText(const TaxSummary& summary, int box);

// The cut-off the summary is asked for: empty counts every posting, as the
// sheet beside it does; a text that is no date is refused (totals up to a
// date the user did not mean would go into a tax return unnoticed).
std::optional<Message> TaxCutOffProblem(QStringView cutOffDate);

}  // namespace tallimo
