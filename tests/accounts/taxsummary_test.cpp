/*
 * Checks how tagged postings are summed into numbered tax boxes up to a cut-off day, how cut-off
 * text is vetted, and the fixed order and caption width of the boxes. Each table case builds a
 * journal, summarises it and then walks every box from TaxBoxes. A box missing from a case's
 * expected map must therefore total 0. Its shown text must be empty when the box is transitional
 * and the summary hides transitional rows.
 */
#include "accounts/taxsummary.h"
#include "support/posting.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace tallimo {
namespace {

// One posting of a case: day and amount as text, and the tax tag that chooses its box.
struct P {
    const char* day;
    const char* amount;
    const char* tag;
};

// Every posting uses the same slots, 0 and 40, and the same text, so only day, amount and tag can
// move a box.
Journal MakeJournal(const std::vector<P>& postings) {
    Journal journal;
    for (const P& p : postings) {
        journal.append(test::Line(p.day, p.amount, 0, u"売上", 40, p.tag));
    }
    return journal;
}

TEST(SummariseTax, TotalsByBox) {
    struct Case {
        const char* name;
        std::vector<P> postings;
        const char16_t* cutOff;
        std::map<int, const char*> nonZero;  // every other box must read 0
        bool transitional;
    };
    // Sales by rate: box 2 gets 11000 + 22000 = 33000 and box 12 gets 10800. In the fourth case
    // the rate-less purchase tag still reaches box 11, while the other three tags reach no box.
    // Amounts are summed exactly: 10000 - 3000 = 7000 and 0.1 + 0.2 = 0.3. Transitional rows stay
    // hidden when they sum to 500 - 500 = 0. An empty cut-off counts both ends of the year, 1 + 2
    // = 3.
    const std::vector<Case> cases = {
        {"sales by rate",
         {{"2024/04/01", "11000", "課売10"},
          {"2024/04/02", "22000", "課売10"},
          {"2024/04/03", "10800", "課売 8"}},
         u"2024/04/30",
         {{2, "33000"}, {12, "10800"}},
         false},
        {"transitional purchase shows all four rows",
         {{"2024/04/01", "5500", "課仕10(80%)"}},
         u"2024/04/30",
         {{21, "5500"}},
         true},
        {"cut-off day counted, next day not",
         {{"2024/04/30", "100", "課仕10"}, {"2024/05/01", "1", "課仕10"}},
         u"2024/04/30",
         {{1, "100"}},
         false},
        {"outside, untagged and unknown tags count nowhere",
         {{"2024/04/01", "100", "外"},
          {"2024/04/01", "100", ""},
          {"2024/04/01", "100", "課仕"},
          {"2024/04/01", "100", "課仕10 "}},
         u"2024/04/30",
         {{11, "100"}},
         false},
        {"rate-less tags of old files are 8%",
         {{"2024/04/01", "1", "課売"},
          {"2024/04/01", "2", "返売"},
          {"2024/04/01", "3", "課仕"},
          {"2024/04/01", "4", "返仕"},
          {"2024/04/01", "5", "貸倒"}},
         u"2024/04/30",
         {{12, "1"}, {16, "2"}, {11, "3"}, {15, "4"}, {17, "5"}},
         false},
        {"every tag of recording",
         {{"2024/04/01", "1", "課仕10"},
          {"2024/04/01", "2", "課売10"},
          {"2024/04/01", "3", "非売"},
          {"2024/04/01", "4", "免売"},
          {"2024/04/01", "5", "返仕10"},
          {"2024/04/01", "6", "返売10"},
          {"2024/04/01", "7", "貸倒10"},
          {"2024/04/01", "8", "課仕 8"},
          {"2024/04/01", "9", "返仕 8"},
          {"2024/04/01", "10", "返売 8"},
          {"2024/04/01", "11", "貸倒 8"},
          {"2024/04/01", "12", "課仕 8(80%)"},
          {"2024/04/01", "13", "課仕10(50%)"},
          {"2024/04/01", "14", "課仕 8(50%)"}},
         u"2024/04/30",
         {{1, "1"},
          {2, "2"},
          {3, "3"},
          {4, "4"},
          {5, "5"},
          {6, "6"},
          {7, "7"},
          {11, "8"},
          {15, "9"},
          {16, "10"},
          {17, "11"},
          {22, "12"},
          {23, "13"},
          {24, "14"}},
         true},
        {"negative and fractional amounts",
         {{"2024/04/01", "10000", "課仕10"},
          {"2024/04/02", "-3000", "課仕10"},
          {"2024/04/03", "0.1", "非売"},
          {"2024/04/03", "0.2", "非売"}},
         u"2024/04/30",
         {{1, "7000"}, {3, "0.3"}},
         false},
        {"transitional boxes that cancel out stay hidden",
         {{"2024/04/01", "500", "課仕10(50%)"}, {"2024/04/02", "-500", "課仕10(50%)"}},
         u"2024/04/30",
         {},
         false},
        {"no cut-off counts everything",
         {{"2024/04/01", "1", "免売"}, {"2025/03/31", "2", "免売"}},
         u"",
         {{4, "3"}},
         false},
    };
    // SCOPED_TRACE puts the case name on every failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cut-off is passed as given, so the empty one counts every day.
        const TaxSummary s = SummariseTax(MakeJournal(c.postings), c.cutOff).value();
        EXPECT_EQ(s.showTransitional, c.transitional);
        for (const TaxBox& box : TaxBoxes()) {
            const auto it = c.nonZero.find(box.box);
            const QString total =
                it == c.nonZero.end() ? QStringLiteral("0") : QString::fromUtf8(it->second);
            // The stored amount is checked for every box, hidden ones included, so a transitional
            // box keeps its sum even when it is not shown.
            EXPECT_EQ(PlainNumberText(s.amounts.at(box.box)), total) << "box " << box.box;
            // A row is shown unless it is transitional and the summary hides transitional rows; a
            // shown row's text equals its amount.
            const bool shown = !box.transitional || c.transitional;
            EXPECT_EQ(TaxBoxText(s, box.box), shown ? total : QString()) << "box " << box.box;
        }
    }
}

TEST(TaxCutOffProblem, EmptyCountsAllAndNoDateIsRefused) {
    // Empty text means no cut-off and is accepted; a single-digit month and day are accepted too.
    for (const char16_t* fine : {u"", u"2024/04/30", u"2024/4/3"})
        EXPECT_FALSE(TaxCutOffProblem(fine)) << QString::fromUtf16(fine).toStdString();
    // An impossible day, month 13, letters and a lone space each give an exclamation message that
    // quotes the input.
    for (const char16_t* bad : {u"2024/02/30", u"2024/13/01", u"abc", u" "}) {
        const auto message = TaxCutOffProblem(bad);
        ASSERT_TRUE(message) << QString::fromUtf16(bad).toStdString();
        EXPECT_TRUE(message->text.contains(QString::fromUtf16(bad)));
        EXPECT_EQ(message->icon, MessageIcon::Exclamation);
    }
}

TEST(TaxBoxes, WindowRowsInOrder) {
    std::vector<int> order;
    for (const TaxBox& box : TaxBoxes()) {
        order.push_back(box.box);
        // Boxes numbered 21 and above are exactly the transitional ones.
        EXPECT_EQ(box.transitional, box.box >= 21) << box.box;
        // Each caption fills the label's 27 cells of the fixed-pitch font.
        int cells = 0;
        // An ASCII character fills one cell and any other character fills two, so a full-width
        // space counts 2.
        for (QChar ch : box.caption) cells += ch.unicode() < 0x80 ? 1 : 2;
        EXPECT_EQ(cells, 27) << box.caption.toStdString();
    }
    // The window pairs each 10% box with its 8% box where it has one, then ends with the four
    // transitional rows.
    EXPECT_EQ(order, (std::vector<int>{2, 12, 6, 16, 1, 11, 5, 15, 7, 17, 3, 4, 21, 22, 23, 24}));
    EXPECT_EQ(TaxBoxes().front().caption, QStringLiteral("課税売上高　　　　　　　10%"));
    EXPECT_EQ(TaxBoxes().back().caption, QStringLiteral("課税仕入(50%)の金額      8%"));
}

}  // namespace
}  // namespace tallimo
