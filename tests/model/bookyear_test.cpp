#include "model/bookyear.h"

#include <gtest/gtest.h>

using namespace tallimo;
using namespace Qt::StringLiterals;

namespace {

Journal Dated(std::initializer_list<const char16_t*> days) {
    Journal journal;
    const QString debit = KamoText(0, u"現金"_s), credit = KamoText(40, u"売上高"_s);
    for (const char16_t* day : days)
        journal.append(
            BuildJournalLine(QString::fromUtf16(day), u"100", debit, u"摘要", credit, {}));
    return journal;
}

BookYear Span(int y1, int m1, int d1, int y2, int m2, int d2) {
    return {DayKey(y1, m1, d1), DayKey(y2, m2, d2)};
}

}  // namespace

TEST(BookYearTest, SoleProprietorsTakeTheYearTheirNameEndsWith) {
    // The name decides, whatever the postings say.
    EXPECT_EQ(BookYearOf(BusinessType::Individual, u"山田商店2026", Dated({u"2025/12/28"})),
              Span(2026, 1, 1, 2026, 12, 31));
    EXPECT_EQ(BookYearOf(BusinessType::Individual, u"山田商店２０２６", {}),
              Span(2026, 1, 1, 2026, 12, 31));
    // A name without a year falls back on the first posting, as other books do.
    EXPECT_EQ(BookYearOf(BusinessType::Individual, u"無題", Dated({u"2026/03/15"})),
              Span(2026, 3, 1, 2027, 2, 28));
    EXPECT_FALSE(BookYearOf(BusinessType::Individual, u"無題", {}));
    for (const QString& name : {u"商店26"_s, u"商店 026"_s, u"商店0026"_s, u"2026商店"_s})
        EXPECT_FALSE(CalendarYearOfName(name)) << name.toStdString();
}

TEST(BookYearTest, OtherBooksRunTwelveMonthsFromTheirFirstPosting) {
    const BookYear april = Span(2026, 4, 1, 2027, 3, 31);
    // The name's year does not count; a first line without a readable date is
    // passed over.
    Journal journal = Dated({u"2026/04/10", u"2026/05/01"});
    journal.insert(0, u"damaged"_s);
    EXPECT_EQ(BookYearOf(BusinessType::Corporate, u"山田2027", journal), april);
    EXPECT_EQ(BookYearOf(BusinessType::NonProfit, u"会", Dated({u"2026/04/30"})), april);
    EXPECT_FALSE(BookYearOf(BusinessType::Corporate, u"山田2026", {}));
    EXPECT_TRUE(april.contains(QDate(2027, 3, 31)));
    EXPECT_FALSE(april.contains(QDate(2027, 4, 1)));
    EXPECT_FALSE(april.contains(QDate(2026, 3, 31)));
    EXPECT_EQ(april.text(), u"2026/04/01～2027/03/31"_s);
}
