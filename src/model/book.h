// The content of one accounting file.
#pragma once

#include "chart.h"
#include "journal.h"

#include <QList>
#include <QString>

namespace tallimo {

struct QuickEntry {
    QString name;     // QuickEntryName, full width
    QString pattern;  // QuickEntryPattern: "dd,cc,description,amount,taxIndex"
    friend bool operator==(const QuickEntry&, const QuickEntry&) = default;
};

struct AccountBook {
    BusinessType type = BusinessType::Corporate;
    ChartOfAccounts chart = ChartOfAccounts::initial();
    Journal journal;
    bool taxSwitch = false;  // CheckZei
    QList<QuickEntry> patterns;
    QString nextYearFile;
    friend bool operator==(const AccountBook&, const AccountBook&) = default;
};

}  // namespace tallimo
