// Bookkeeping on the journal screen: recording from the entry bar, the
// journal list's selection filling the bar, the list buttons (copy, delete,
// search, move) and the quick-entry patterns. The entry core decides what
// changes in the journal, the list model carries it out;
// the main window only constructs it and tells it when the book or the
// account lists were replaced.
#pragma once

#include "entry/journallist.h"
#include "entry/record.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallimo {

struct AccountBook;
class EntryBar;
class LineList;
class LineListModel;
class Prompter;
class QuickEntryPanel;

class JournalController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        AccountBook* book = nullptr;  // the open book; its address never changes
        LineList* list = nullptr;     // List1
        LineListModel* model = nullptr;
        EntryBar* bar = nullptr;
        QuickEntryPanel* panel = nullptr;
        Prompter* prompter = nullptr;
        std::function<void()> markModified;
        // The tax categories the open file offers.
        std::function<QStringList()> taxItems;
    };

    explicit JournalController(Parts parts, QObject* parent = nullptr);

    // After a file was opened or created: the tax list, the switch and the
    // patterns of the new book. The journal list model is the caller's.
    void bookReplaced();
    // The account lists were rebuilt (new book, renamed account).
    void refillAccountLists();

    void record(EntryMode mode);
    void journalButton(JournalButton button);
    void quickEntryButton(Qt::MouseButton button);
    void registerQuickEntry();
    void applyQuickEntry();
    void deleteQuickEntry();
    void closeQuickEntryPanel();

    JournalListState& listState() { return state_; }

private:
    void fillFromRow(int row);
    std::optional<qsizetype> selected() const;
    void copyLine(qsizetype row);
    void deleteLine(qsizetype row);
    void search(qsizetype row);
    void move(qsizetype row, MoveDirection direction);
    void setTaxSwitch(bool on);
    void markModified();
    // Takes the focus out of the entry bar, running the rules of the field
    // left; false when that field refused its text and kept the focus.
    bool leaveEntryFields();

    Parts p_;
    JournalListState state_;
};

}  // namespace tallimo
