// Account lists and entry fields built from the chart shown before any chart
// file is read (the corporate kind); the postings come from the shared
// builder.
#pragma once

#include "entry/accountfield.h"
#include "entry/fields.h"
#include "model/book.h"
#include "support/posting.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tallimo::test {

inline const QStringList& Items() {
    static const QStringList items = AccountItems(BusinessType::Corporate, Chart());
    return items;
}

inline EntryFields Fields(const QString& day, int debit, int credit, const QString& tekiyou,
                          const QString& kingaku, int taxIndex = 0) {
    return {day, Kamo(debit), Kamo(credit), tekiyou, kingaku, taxIndex};
}

}  // namespace tallimo::test
