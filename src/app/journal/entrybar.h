// The entry bar of the journal screen: the five fields of a posting, the tax
// switch and selector, the record button with its menu, and the image buttons
// of the journal list and the quick-entry patterns. The bar puts a field right
// when the user leaves it (date check, account by number, tax category) and
// steps the date with the arrow keys; recording and the buttons' operations
// belong to whoever listens to its signals.
#pragma once

#include "app/widgets/accessiblenames.h"
#include "entry/fields.h"
#include "entry/journallist.h"
#include "entry/record.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;

namespace tallimo {

struct AccountBook;
class ImageButton;
class Prompter;

class EntryBar : public PanelFrame {
    Q_OBJECT
public:
    // Design size: 10500 x 1500 twips.
    static constexpr int kWidth = 700, kHeight = 100;
    // The picture buttons: 0..4 the journal list buttons, 5 the quick-entry button.
    static constexpr int kQuickEntryButton = 5;

    EntryBar(Prompter& prompter, QWidget* parent = nullptr);

    // The book the fields are checked against: its chart tells which accounts
    // are in use, its journal's last day is the reference for a month and day
    // typed without the year. The bar does not own it.
    void setBook(const AccountBook* book);
    // Fills both account lists; the debit field then shows account 0, the
    // credit field account 40.
    void setAccountItems(const QStringList& items);
    const QStringList& accountItems() const { return accountItems_; }
    // The tags the tax selector offers, in index order. The selection is kept
    // where the new list still has it.
    void setTaxItems(const QStringList& tags);
    int offeredTaxCount() const;
    // Sets the tax switch from the book, without counting as a change.
    void setTaxSwitch(bool on);
    bool taxSwitch() const;

    // Today's date; tests fix it.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    QDate today() const { return today_(); }

    EntryFields fields() const;
    // Shows the texts; an account text equal to an item selects that item.
    void setFields(const EntryFields& fields);
    // Shows a journal line's fields, ready to be corrected: its tax category
    // stays while both accounts stay the line's, however often the user
    // passes through them. Once the user types or picks an account, the
    // category is chosen from the accounts as for a posting typed anew.
    void fillFromLine(const EntryFields& fields);
    // Moves the keyboard focus; the date field gets its text selected.
    void focusField(EntryFocus focus);
    // Runs the rules of the date and the two account fields, as leaving each
    // would, and sets the tax category from the accounts: for fields filled
    // from elsewhere, whether or not the window has the focus to leave them.
    // False when a field was refused (it has the focus, the user was told).
    bool applyFieldRules();

    QLineEdit* dayField() const { return day_; }
    QComboBox* debitField() const { return debit_; }
    QComboBox* creditField() const { return credit_; }
    QLineEdit* tekiyouField() const { return tekiyou_; }
    QLineEdit* kingakuField() const { return kingaku_; }
    QCheckBox* taxSwitchBox() const { return taxSwitch_; }
    QComboBox* taxSelector() const { return taxSelector_; }
    QPushButton* recordButton() const { return record_; }
    QMenu* recordMenu() const { return recordMenu_; }
    ImageButton* imageButton(int index) const { return buttons_[size_t(index)]; }

Q_SIGNALS:
    // The record button (Normal) or an item of its menu.
    void recordRequested(EntryMode mode);
    // Any mouse button released over one of the journal list buttons.
    void journalButtonReleased(JournalButton button);
    // A mouse button released over the quick-entry button.
    void quickEntryReleased(Qt::MouseButton button);
    // The user turned the tax switch.
    void taxSwitchChanged(bool on);
    // The pointer is over an image button; any button released.
    void imageButtonHovered(ImageButton* button);
    void imageButtonReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of eventFilter; true for an event they consumed.
    bool isField(QObject* o) const;
    // Enter in the accounts offered below an account field.
    bool takeOfferedAccount(QObject* watched);
    bool fieldKeyPress(QObject* watched, QKeyEvent* key);
    // Enter and the category keys in the tax selector.
    bool taxSelectorKeyPress(QKeyEvent* key);
    // A field left: its rules; true when they refused and kept the focus.
    bool fieldFocusOut(QObject* watched);
    bool mouseRelease(QObject* watched, QMouseEvent* mouse);
    void buildFields();
    void buildTaxAndRecord();  // the tax switch and selector, the record button and its menu
    void buildButtons();
    // False when the date was refused and the field has the focus again.
    bool leaveDay();
    // False when the text names no single account and the field has the
    // focus again.
    bool leaveAccount(EntrySide side);
    // Offers the accounts a typed name may mean below the field.
    void offerAccounts(QComboBox* field, const QString& text);
    QDate dateReference() const;
    QComboBox* accountField(EntrySide side) const;
    // The automatic choice of the category when the account of `side` is left.
    void chooseTaxCategory(EntrySide side);
    void showAccountText(QComboBox* field, const QString& text);
    // The record button's menu, opened from the keyboard.
    void popUpRecordMenu();

    Prompter& prompter_;
    const AccountBook* book_ = nullptr;
    QStringList accountItems_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };

    std::array<QLabel*, 5> labels_{};
    QLineEdit* day_ = nullptr;
    QComboBox* debit_ = nullptr;
    QComboBox* credit_ = nullptr;
    QLineEdit* tekiyou_ = nullptr;
    QLineEdit* kingaku_ = nullptr;
    QCheckBox* taxSwitch_ = nullptr;
    QComboBox* taxSelector_ = nullptr;
    QPushButton* record_ = nullptr;
    QMenu* recordMenu_ = nullptr;
    std::array<ImageButton*, 6> buttons_{};
    // The field that last gained the focus; only it runs its rules on losing it.
    QWidget* entered_ = nullptr;
    // The accounts of the line filled in by fillFromLine, while neither has
    // changed: the category is the line's, not chosen again. An account the
    // user typed or picked counts as changed, even the same one again.
    struct LineAccounts {
        QString debit, credit;
        bool chosen = false;
    };
    std::optional<LineAccounts> lineAccounts_;
};

}  // namespace tallimo
