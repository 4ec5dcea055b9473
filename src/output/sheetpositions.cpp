#include "sheetpositions.h"

#include "model/chart.h"

namespace tallimo {

namespace {

constexpr double kTwipMm = 25.4 / 1440.0;
// The right-hand half of the sheet lies this far right of the left-hand one.
constexpr int kRightHalf = 5160;
constexpr int kAmountWidth = 855;

SheetRect Rect(int left, int top, int width) {
    return {left * kTwipMm, top * kTwipMm, width * kTwipMm};
}

// A row at `top` in the left (half 0) or right (half 1) half.
SheetRow Row(int half, int top) {
    const int x = half * kRightHalf;
    return {Rect(x, top, 227),
            Rect(x + 212, top, 1757),
            Rect(x + 1680, top, kAmountWidth),
            Rect(x + 2520, top, kAmountWidth),
            Rect(x + 3360, top, kAmountWidth),
            Rect(x + 4200, top, kAmountWidth)};
}

struct Place {
    int half, top;
};

Place SlotPlace(int slot) {
    if (slot < 20) return {0, 2040 + 240 * slot};
    if (slot < 40) return {1, 2040 + 240 * (slot - 20)};
    if (slot < 50) return {0, 8400 + 240 * (slot - 40)};
    if (slot < 60) return {0, 11040 + 240 * (slot - 50)};
    if (slot < 80) return {1, 8400 + 240 * (slot - 60)};
    switch (slot) {
        case 80:
            return {1, 13680};
        case 81:
            return {1, 13920};
        case 82:
            return {1, 14400};
        case 83:
            return {1, 14640};
        case 84:
            return {1, 15120};
        case 85:
            return {1, 6840};
        default:
            return {0, 14280};  // 86, never printed
    }
}

constexpr Place kGroupPlaces[kGroupCount] = {
    {0, 6840},  {1, 7320},  {0, 10800}, {0, 13440}, {1, 13200}, {0, 13680}, {1, 13440},
    {1, 14160}, {1, 14880}, {1, 15360}, {1, 15840}, {1, 7080},  {1, 16080},
};

}  // namespace

SheetRow SheetSlotRow(int slot) {
    const Place p = SlotPlace(slot);
    return Row(p.half, p.top);
}

SheetRow SheetGroupRow(int group) {
    const Place p = kGroupPlaces[group];
    SheetRow row = Row(p.half, p.top);
    row.name = Rect(p.half * kRightHalf, p.top, 1995);  // the caption spans the number too
    row.number = {};
    return row;
}

SheetRect SheetHeadingRect(int heading) {
    if (heading == 0) return Rect(0, 1560, 0);
    if (heading == 1) return Rect(0, 7920, 0);
    // In fours: first statement left, right, second statement left, right.
    static constexpr int kColumnLeft[] = {240, 1680, 2520, 3360, 4200};
    const int column = (heading - 2) / 4, place = (heading - 2) % 4;
    const int half = place % 2, top = place < 2 ? 1800 : 8160;
    return Rect(kColumnLeft[column] + half * kRightHalf, top, 0);
}

QString SheetHeadingText(const AccountBook& book, int heading) {
    if (heading == 0) return kBalanceSheetHeading;
    if (heading == 1)
        return book.chart.secondHeading.isEmpty() ? SecondStatementHeading(book.type)
                                                  : book.chart.secondHeading;
    static const QString kColumns[] = {QStringLiteral("勘定科目"), QStringLiteral("前期繰越"),
                                       QStringLiteral("借方金額"), QStringLiteral("貸方金額"),
                                       QStringLiteral("当期残高")};
    return kColumns[(heading - 2) / 4];
}

}  // namespace tallimo
