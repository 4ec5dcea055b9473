// The state of the entry bar as plain data: what the widgets show, what the
// entry operations read and what they hand back to be shown.
#pragma once

#include <QString>

namespace tallimo {

// The texts of the entry bar and the selected tax category. The account fields
// hold the text of the editable combo box: normally one of its items (a
// KamoText), or what the user typed.
struct EntryFields {
    QString day;       // TextDay
    QString debit;     // ComboKarikata
    QString credit;    // ComboKashikata
    QString tekiyou;   // TextTekiyou
    QString kingaku;   // TextKingaku
    int taxIndex = 0;  // the TaxCategoryIndex selected in the tax selector
    friend bool operator==(const EntryFields&, const EntryFields&) = default;
};

// Where an operation puts the keyboard focus. Unchanged leaves it where it is.
enum class EntryFocus { Unchanged, Day, Debit, Credit, Tekiyou, Kingaku, RecordButton };

enum class EntrySide { Debit, Credit };

// The most characters the description and amount fields take.
inline constexpr int kTekiyouFieldLimit = 15;
inline constexpr int kKingakuFieldLimit = 10;

// An input box to show: its prompt, title and default answer. An empty answer
// counts as cancel.
struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

}  // namespace tallimo
