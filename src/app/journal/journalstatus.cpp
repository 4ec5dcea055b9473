#include "app/journal/journalstatus.h"

#include "accounts/generalledger.h"
#include "app/widgets/linelistmodel.h"
#include "model/journal.h"
#include "session/booksession.h"

#include <QTimer>

#include <algorithm>

namespace tallimo {

JournalStatusLine::JournalStatusLine(BookSession& session, LineListModel* journalModel,
                                     QWidget* parent)
    : QLabel(parent), session_(session) {
    setIndent(8);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A posting recorded into a million is not worth a million additions.
    connect(journalModel, &LineListModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { addToTotal(first, last, false); });
    connect(journalModel, &LineListModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { addToTotal(first, last, true); });
    connect(journalModel, &LineListModel::dataChanged, this, [this] { schedule(true); });
    connect(journalModel, &LineListModel::modelReset, this, [this] { schedule(true); });
}

void JournalStatusLine::addToTotal(int first, int last, bool removed) {
    if (total_) {
        try {
            const Journal& journal = session_.book().journal;
            const FixedAmount amount =
                SumKingaku(journal, first, std::min<qsizetype>(last + 1, journal.size()));
            *total_ = removed ? *total_ - amount : *total_ + amount;
        } catch (const AmountOverflow&) {
            total_.reset();
        }
    }
    schedule(!total_);
}

void JournalStatusLine::schedule(bool recount) {
    if (recount) total_.reset();
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        const Journal& journal = session_.book().journal;
        if (!total_) total_ = session_.takeJournalTotalAsRead();
        if (!total_) {
            const Result<FixedAmount> sum =
                WithinAmountRange([&] { return SumKingaku(journal, 0, journal.size()); });
            if (sum) total_ = *sum;
        }
        // Out of range: no total rather than a wrong one.
        setText(total_ ? JournalStatusText(journal.size(), *total_) : QString());
    });
}

}  // namespace tallimo
