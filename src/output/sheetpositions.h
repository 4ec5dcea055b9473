// The places of the trial-balance sheet's labels, in millimetres of the sheet
// (its design is laid out in twips, 1440 to the inch).
#pragma once

#include "model/book.h"

#include <QString>

namespace tallimo {

struct SheetRect {
    double leftMm = 0, topMm = 0, widthMm = 0;
    double rightMm() const { return leftMm + widthMm; }
};

// The labels of one row. A group row has no number; its caption is `name`.
struct SheetRow {
    SheetRect number, name, opening, debit, credit, balance;
};

// The 22 headings: the two statements' titles (0, 1) and the column
// headings of both halves of both statements (2-21).
inline constexpr int kSheetHeadingCount = 22;
SheetRect SheetHeadingRect(int heading);
QString SheetHeadingText(const AccountBook& book, int heading);

// Slots 0-86 and group rows 0-12.
SheetRow SheetSlotRow(int slot);
SheetRow SheetGroupRow(int group);

}  // namespace tallimo
