#include "accounts/sheetlayout.h"
#include "model/chart.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tallimo {
namespace {

TEST(SheetLayout, PlacesFromTheDesign) {
    struct Case {
        const char* what;
        std::optional<SheetPlace> place;
        SheetPlace want;
    };
    const Case cases[] = {
        {"slot 0 number", SlotNumberPlace(0), {0, 2040, 227, 240, false, -1}},
        {"slot 0 name", SlotNamePlace(0), {212, 2040, 1757, 240, false, -1}},
        {"slot 20 name, right half", SlotNamePlace(20), {5372, 2040, 1757, 240, true, -1}},
        {"slot 20 Zan", SlotAmountPlace(20, 3), {9360, 2040, 855, 240, true, 3}},
        {"slot 85 ZenKuri", SlotAmountPlace(85, 0), {6840, 6840, 855, 240, true, 0}},
        {"slot 86 number", SlotNumberPlace(86), {0, 14280, 227, 240, false, -1}},
        {"slot 59 Kashikata", SlotAmountPlace(59, 2), {3360, 13200, 855, 240, false, 2}},
        {"group 11 caption", GroupCaptionPlace(11), {5160, 7080, 1995, 240, true, -1}},
        {"group 11 KarikataG", GroupAmountPlace(11, 1), {7680, 7080, 855, 240, true, 1}},
        {"group 12 caption", GroupCaptionPlace(12), {5160, 16080, 1995, 240, true, -1}},
        {"heading 1", HeadingPlace(1), {0, 7920, 5000, 240, false, -1}},
        {"heading 2, names left", HeadingPlace(2), {240, 1800, 1440, 240, false, -1}},
        {"heading 21, Zan right", HeadingPlace(21), {9360, 8160, 855, 240, true, 3}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.place.has_value()) << c.what;
        EXPECT_EQ(*c.place, c.want) << c.what;
    }
    EXPECT_EQ(ColumnHeadingCaption(2), QStringLiteral("勘定科目"));
    EXPECT_EQ(ColumnHeadingCaption(21), QStringLiteral("当期残高"));
}

TEST(SheetLayout, OnlySlotsGroupsAndHeadingsHavePlaces) {
    EXPECT_FALSE(SlotNumberPlace(-1));
    EXPECT_FALSE(SlotNamePlace(kSlotCount));
    EXPECT_FALSE(SlotAmountPlace(0, 4));
    EXPECT_FALSE(GroupCaptionPlace(kGroupCount));
    EXPECT_FALSE(GroupAmountPlace(0, -1));
    EXPECT_FALSE(HeadingPlace(kSheetHeadingCount));
}

// Two rows on one place would print one figure over another.
TEST(SheetLayout, EveryRowHasAPlaceOfItsOwn) {
    std::set<std::pair<bool, int>> taken;
    for (int s = 0; s < kSlotCount; ++s) {
        const auto row = SlotRowOnSheet(s);
        ASSERT_TRUE(row) << s;
        EXPECT_TRUE(taken.insert({row->rightHalf, row->top}).second) << "slot " << s;
    }
    for (int g = 0; g < kGroupCount; ++g) {
        const auto row = GroupRowOnSheet(g);
        ASSERT_TRUE(row) << g;
        EXPECT_TRUE(taken.insert({row->rightHalf, row->top}).second) << "group " << g;
    }
}

TEST(SheetLayout, TwipsToMillimetres) {
    EXPECT_NEAR(TwipsToMm(240), 4.233, 0.001);
    EXPECT_NEAR(TwipsToMm(1440), 25.4, 1e-9);
    EXPECT_NEAR(TwipsToMm(kSheetRightHalfTwips), 91.017, 0.001);
}

}  // namespace
}  // namespace tallimo
