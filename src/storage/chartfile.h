// The chart files "kamo000.dat" .. "kamo002.dat" of the program folder: the
// names, visibility and group captions a new book of each business type starts
// with.
#pragma once

#include "model/chart.h"
#include "model/result.h"

#include <QString>

namespace tallimo {

// Reads the chart file of the type from the folder into the chart: names,
// empty opening balances, visibility, group captions and the second heading.
// On failure leaves the chart as it was and says why.
Result<void> LoadChart(BusinessType type, const QString& folder, ChartOfAccounts& chart);

}  // namespace tallimo
