// Small journals and entry bars built from the chart shown before any chart
// file is read (the corporate kind).
#pragma once

#include "entry/accountfield.h"
#include "entry/fields.h"
#include "model/book.h"

#include <QStringList>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace tallimo::test {

inline const ChartOfAccounts& Chart() {
    static const ChartOfAccounts chart = ChartOfAccounts::initial();
    return chart;
}

inline QString Kamo(int slot) {
    return KamoText(slot, Chart().accounts[slot].KamoName);
}

inline const QStringList& Items() {
    static const QStringList items = AccountItems(BusinessType::Corporate, Chart());
    return items;
}

inline QString Line(const QString& day, const QString& amount = QStringLiteral("1000"),
                    int debit = 0, const QString& tekiyou = QStringLiteral("摘要"), int credit = 40,
                    const QString& tag = {}) {
    return BuildJournalLine(day, amount, Kamo(debit), tekiyou, Kamo(credit), tag);
}

// One line per day, each with the description "摘要" and its position as amount.
inline Journal Days(std::initializer_list<const char*> days) {
    Journal journal;
    for (const char* day : days) {
        journal.append(Line(QString::fromUtf8(day), QString::number(journal.size() + 1)));
    }
    return journal;
}

inline EntryFields Fields(const QString& day, int debit, int credit, const QString& tekiyou,
                          const QString& kingaku, int taxIndex = 0) {
    return {day, Kamo(debit), Kamo(credit), tekiyou, kingaku, taxIndex};
}

}  // namespace tallimo::test
