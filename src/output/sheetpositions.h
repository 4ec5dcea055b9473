// The places of the trial-balance sheet's labels in millimetres, for paper:
// the sheet's own geometry (in twips, shared with the screen) converted.
#pragma once

#include "accounts/sheetlayout.h"
#include "model/book.h"

#include <QString>

namespace tallimo {

struct SheetRect {
    double leftMm = 0, topMm = 0, widthMm = 0;
    double rightMm() const { return leftMm + widthMm; }
};

// The labels of one row. A group row has no number; its caption is `name`.
struct PrintedSheetRow {
    SheetRect number, name, opening, debit, credit, balance;
};

// The headings 0 to kSheetHeadingCount - 1 and their texts in this book.
SheetRect SheetHeadingRect(int heading);
QString SheetHeadingText(const AccountBook& book, int heading);

// Slots 0-86 and group rows 0-12.
PrintedSheetRow SheetSlotRow(int slot);
PrintedSheetRow SheetGroupRow(int group);

}  // namespace tallimo
