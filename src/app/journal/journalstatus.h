// The line under the journal list: the number of postings and the total of
// their amounts. Recorded and deleted postings move the kept total; any
// other change has the journal counted again, once for a burst of edits.
#pragma once

#include "model/amount.h"

#include <QLabel>
#include <optional>

namespace tallimo {

class BookSession;
class LineListModel;

class JournalStatusLine : public QLabel {
    Q_OBJECT
public:
    JournalStatusLine(BookSession& session, LineListModel* journalModel, QWidget* parent = nullptr);

private:
    void addToTotal(int first, int last, bool removed);
    // Soon after the journal changed; `recount` forgets the kept total.
    void schedule(bool recount);

    BookSession& session_;
    bool pending_ = false;
    // The total of the journal's amounts while it is known.
    std::optional<FixedAmount> total_;
};

}  // namespace tallimo
