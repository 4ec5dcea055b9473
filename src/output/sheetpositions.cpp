#include "sheetpositions.h"

#include "model/chart.h"

namespace tallimo {

namespace {

SheetRect InMm(const std::optional<SheetPlace>& place) {
    if (!place) return {};
    return {TwipsToMm(place->left), TwipsToMm(place->top), TwipsToMm(place->width)};
}

}  // namespace

PrintedSheetRow SheetSlotRow(int slot) {
    return {InMm(SlotNumberPlace(slot)),    InMm(SlotNamePlace(slot)),
            InMm(SlotAmountPlace(slot, 0)), InMm(SlotAmountPlace(slot, 1)),
            InMm(SlotAmountPlace(slot, 2)), InMm(SlotAmountPlace(slot, 3))};
}

PrintedSheetRow SheetGroupRow(int group) {
    return {{},
            InMm(GroupCaptionPlace(group)),
            InMm(GroupAmountPlace(group, 0)),
            InMm(GroupAmountPlace(group, 1)),
            InMm(GroupAmountPlace(group, 2)),
            InMm(GroupAmountPlace(group, 3))};
}

SheetRect SheetHeadingRect(int heading) {
    return InMm(HeadingPlace(heading));
}

QString SheetHeadingText(const AccountBook& book, int heading) {
    if (heading == 0) return kBalanceSheetHeading;
    if (heading == 1)
        return book.chart.secondHeading.isEmpty() ? SecondStatementHeading(book.type)
                                                  : book.chart.secondHeading;
    return ColumnHeadingCaption(heading);
}

}  // namespace tallimo
