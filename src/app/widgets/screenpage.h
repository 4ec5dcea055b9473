// A page: one screen of the main window, chosen in the screen selector. The
// window keeps a list of pages and asks each what it needs; a page keeps
// itself up to date with the open book. Only the page shown follows an edit
// at once: a hidden page marks itself stale and catches up when it is shown,
// so an edit costs the work of the screen in view only.
#pragma once

#include "app/widgets/command.h"
#include "session/bookedit.h"

#include <QList>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;

namespace tallimo {

class AccountSelector;
class ImageButton;
class BookSession;
class LineList;
class Prompter;
struct ReportRequest;

// The toolbar strip (with the second row) stands over the top of every page.
inline constexpr int kPageTop = 97;
// On a page with a list, the column heading stands below the strip, the list
// below it.
inline constexpr int kListTop = kPageTop + 26;
// The list pages keep a band at their foot for the journal's entry bar, so
// that their lists stand alike.
inline constexpr int kEntryBandHeight = 100;

// What the window gives every page: the session and the prompter, the
// second-row controls the window holds for the pages that use them, and the
// window's commands.
struct PageContext {
    BookSession& session;
    Prompter& prompter;
    AccountSelector* accountSelector = nullptr;
    QLineEdit* cutOff = nullptr;
    std::function<QAction*(Command)> action;
};

class ScreenPage : public QWidget {
    Q_OBJECT
public:
    // What the window shows and offers while the page is shown.
    struct Traits {
        bool accountSelector = false;  // the account selector of the second row
        bool cutOff = false;           // the cut-off label and date box
        bool yearEndCommands = false;  // year-end, tax and business-type conversion
    };

    // `caption` is the screen selector's item, which names the page's PDF and
    // CSV files too.
    ScreenPage(const PageContext& context, QString caption, Traits traits, QWidget* parent);

    const QString& caption() const { return caption_; }
    const Traits& traits() const { return traits_; }
    // An edit came while the page was hidden and it has not caught up yet.
    bool isStale() const { return missed_ != BookParts(); }

    // The window has just shown the page: it catches up and, unless the user
    // is going through the selector, takes the focus.
    void enter(bool browsing);
    // After a change, an undo or a redo (the session's bookEdited, or the
    // window for a change made past the history).
    void followBook(BookParts parts, const BookEdit& edit);
    // Another book is open: a shown page shows it, a hidden one lets go of
    // what it showed of the old one.
    virtual void bookReplaced() = 0;
    // What print and CSV are given from this page.
    virtual void describeReport(ReportRequest& request) const = 0;

    // The window's size changed; the page has the window's whole rectangle.
    virtual void layOut() {}
    // The list options every list of the window follows.
    virtual void setListFontSize(double /*points*/) {}
    virtual void applyLineSpacing(int /*spacing*/, bool /*reselect*/) {}
    // One wheel message over the window outside any scrolling view.
    virtual void wheelStep(int /*delta*/) {}
    // Where the focus goes after the file-list panel closes.
    virtual void focusAfterPanel() {}
    // The page's command keys, which the window holds with its own (they wait
    // while the file-list panel is up); each acts only while its page is shown.
    const QList<QAction*>& commandKeys() const { return keys_; }

Q_SIGNALS:
    // A picture button of the page is under the pointer, or the pointer moved
    // over the page away from them.
    void buttonHovered(ImageButton* button);
    void pointerMoved();
    // The user asked a list for the other font size, or for its options menu.
    void listFontToggleRequested();
    void listMenuRequested(QPoint globalPos);

protected:
    // Brings the page to the book as it stands, when it is shown: `missed`
    // holds the parts edits touched while it was hidden.
    virtual void catchUp(BookParts missed) = 0;
    // A shown page follows an edit that touches `parts`.
    virtual void followEdit(BookParts parts, const BookEdit& edit) = 0;
    // The parts of the book the page shows; an edit of others leaves it be.
    virtual BookParts shownParts() const { return BookPart::Journal | BookPart::Chart; }
    // What the page keeps current after every edit, shown or hidden, before
    // it follows it: lists that other widgets of the window read.
    virtual void keepCurrent(BookParts /*parts*/) {}
    virtual void takeFocus() {}
    // A hidden page's catching up is owed.
    void markStale(BookParts parts) { missed_ |= parts; }
    // The pointer moving over `widget` hides the hover frame.
    void watchPointer(QWidget* widget);
    // A key of the page (see commandKeys()).
    void addCommandKey(QKeyCombination key, std::function<void()> command);
    bool eventFilter(QObject* watched, QEvent* event) override;

    const PageContext context_;

private:
    QString caption_;
    Traits traits_;
    BookParts missed_;
    QList<QAction*> keys_;
};

// A list page's list between its column heading and its status line, down
// to `bottom`; the heading's text stands where the list draws its lines, so
// that the columns meet.
void PlaceList(LineList* list, QLabel* heading, QLabel* status, int width, int bottom);
// The list's font at `points` and the heading's with it.
void SetListFont(LineList* list, QLabel* heading, double points);
void PlaceHeading(LineList* list, QLabel* heading);

}  // namespace tallimo
