/*
 * Checks LoadChart, which fills a ChartOfAccounts from the chart data file of a business type and
 * returns a Result<void>. The first three tests read the installed files under TALLIMO_DATA_DIR
 * and compare them with ChartOfAccounts::initial(), the fixed slot roles and the names and
 * captions known for each type. The ChartFileTest fixture writes its own kamo000.dat in CP932 into
 * a temporary directory. Its tests cover line endings, the skipped separator line, trailing extra
 * lines, a missing or short file, and the rule that a failed read leaves the chart as it was.
 */
#include "storage/chartfile.h"
#include "model/cp932.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tallimo {
namespace {

const QString kDataDir = QStringLiteral(TALLIMO_DATA_DIR);
// The three business types whose installed charts the fixed-role test walks through, one
// SCOPED_TRACE each.
constexpr BusinessType kTypes[] = {BusinessType::Corporate, BusinessType::Individual,
                                   BusinessType::NonProfit};

// The installed chart files: the corporate one is the initial chart, and each
// one keeps the fixed roles of the slots.
TEST(ChartFiles, CorporateFileIsTheInitialChart) {
    ChartOfAccounts loaded;
    // Every slot is filled with junk first, including a non-empty ZenKuri, so the comparisons
    // below prove that LoadChart overwrites each slot rather than keeping what was there.
    for (Account& a : loaded.accounts) a = {QStringLiteral("x"), QStringLiteral("5"), false};
    const Result<void> read = LoadChart(BusinessType::Corporate, kDataDir, loaded);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const ChartOfAccounts initial = ChartOfAccounts::initial();
    for (int s = 0; s < kSlotCount; ++s) {
        EXPECT_EQ(loaded.accounts[s].KamoName, initial.accounts[s].KamoName) << s;
        EXPECT_EQ(loaded.accounts[s].Visible, initial.accounts[s].Visible) << s;
        // The "5" written above must come back empty, so loading a chart clears each account's
        // ZenKuri.
        EXPECT_EQ(loaded.accounts[s].ZenKuri, QString()) << s;
    }
    for (int g = 0; g < kGroupCount; ++g)
        EXPECT_EQ(loaded.groups[g].Goukei, initial.groups[g].Goukei) << g;
}

TEST(ChartFiles, EachTypeKeepsTheFixedRoles) {
    for (BusinessType type : kTypes) {
        SCOPED_TRACE(int(type));
        ChartOfAccounts chart;
        ASSERT_TRUE(LoadChart(type, kDataDir, chart));
        EXPECT_EQ(chart.secondHeading, SecondStatementHeading(type));
        EXPECT_FALSE(chart.accounts[kUnusedSlot].Visible);
        EXPECT_TRUE(chart.accounts[kBadDebtSlot].Visible);
        EXPECT_TRUE(chart.groups[0].Visible);
        EXPECT_TRUE(chart.groups[1].Visible);
        // Every account the statements total must be reachable from the lists.
        for (int s = 0; s < kSlotCount; ++s) {
            const Account& a = chart.accounts[s];
            // An account is hidden exactly when its name is the "＊" placeholder, in either
            // direction.
            EXPECT_EQ(a.Visible, a.KamoName != u"＊") << s;
            if (a.Visible) {
                // SlotToItem gives -1 for a slot that no list reaches, so every visible account
                // must map to an item.
                EXPECT_NE(SlotToItem(type, s), -1) << s;
            }
            // The limit counts QString units, which for these full-width names is one per
            // character.
            EXPECT_LE(a.KamoName.size(), 10) << s;
        }
    }
}

TEST(ChartFiles, IndividualAndNonProfitCharts) {
    using Named = std::vector<std::pair<int, const char16_t*>>;
    const struct {
        BusinessType type;
        Named accounts;
        Named captions;
        std::vector<int> hidden;
        const char16_t* secondHeading;  // nullptr: not checked
    } cases[] = {
        {BusinessType::Individual,
         {{19, u"事業主貸"},
          {38, u"事業主借"},
          {39, u"元入金"},
          {60, u"租税公課　　’"},
          {80, u"雑収入"}},
         {{1, u"■負債・資本合計"}, {4, u"○経費計"}},
         {82, 83, 84, 85, 86},
         nullptr},
        {BusinessType::NonProfit,
         {{40, u"受取会費　　’"}, {85, u"前期繰越正味財産額"}},
         {{1, u"■負債・正味財産合計"},
          {3, u"○事業費計"},
          {4, u"○管理費計"},
          {12, u"■次期繰越正味財産額"}},
         {},
         u"【　活　動　計　算　書　】"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        ChartOfAccounts chart;
        ASSERT_TRUE(LoadChart(c.type, kDataDir, chart));
        for (const auto& [slot, name] : c.accounts)
            EXPECT_EQ(chart.accounts[slot].KamoName, QStringView(name)) << slot;
        for (const auto& [group, caption] : c.captions)
            EXPECT_EQ(chart.groups[group].Goukei, QStringView(caption)) << group;
        // Slots 82 to 86 of the individual chart must be hidden even though slot 80 is visible.
        for (const int slot : c.hidden) EXPECT_FALSE(chart.accounts[slot].Visible) << slot;
        if (c.secondHeading) {
            EXPECT_EQ(chart.secondHeading, QStringView(c.secondHeading));
        }
    }
}

class ChartFileTest : public ::testing::Test {
protected:
    // Writes kamo000.dat with the given lines, each ended by `end`.
    void writeChart(const QStringList& lines, const QByteArray& end = "\r\n") {
        QByteArray bytes;
        for (const QString& line : lines) bytes += *cp932::encode(line) + end;
        QFile file(QDir(dir.path()).filePath(QStringLiteral("kamo000.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Builds a full file of kSlotCount names, one separator line, then kGroupCount captions; with
    // 87 slots and 13 groups that is 101 lines. Slot 5 and group 3 are set to "＊" so that hidden
    // entries get read too.
    static QStringList fullChart() {
        QStringList lines;
        for (int s = 0; s < kSlotCount; ++s) lines << QStringLiteral("科目%1").arg(s);
        lines[5] = QStringLiteral("＊");
        lines << QStringLiteral("この行は読まれない");
        for (int g = 0; g < kGroupCount; ++g) lines << QStringLiteral("合計%1").arg(g);
        // Index kSlotCount + 1 skips the separator line, so this is the caption of group 3.
        lines[kSlotCount + 1 + 3] = QStringLiteral("＊");
        return lines;
    }

    // Each TEST_F gets its own empty directory, which is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(ChartFileTest, ReadsNamesVisibilityAndCaptions) {
    // The parser must accept both CRLF and lone CR line ends.
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\r")}) {
        SCOPED_TRACE(end.toHex().toStdString());
        // The line after the last caption must be ignored rather than cause a failure.
        writeChart(fullChart() << QStringLiteral("余分な行"), end);
        ChartOfAccounts chart;
        // A balance set before loading is cleared along with the rest of the slot.
        chart.accounts[1].ZenKuri = QStringLiteral("100");
        ASSERT_TRUE(LoadChart(BusinessType::Corporate, dir.path(), chart));
        EXPECT_EQ(chart.accounts[1].KamoName, u"科目1");
        EXPECT_EQ(chart.accounts[1].ZenKuri, QString());
        EXPECT_EQ(chart.accounts[86].KamoName, u"科目86");
        EXPECT_FALSE(chart.accounts[5].Visible);
        EXPECT_TRUE(chart.accounts[86].Visible);
        EXPECT_EQ(chart.groups[0].Goukei, u"合計0");  // line 88 is skipped, not read as a caption
        EXPECT_EQ(chart.groups[12].Goukei, u"合計12");
        EXPECT_FALSE(chart.groups[3].Visible);
    }
}

TEST_F(ChartFileTest, MissingOrShortFileFailsAndChangesNothing) {
    const ChartOfAccounts before = ChartOfAccounts::initial();
    ChartOfAccounts chart = before;
    // The directory is still empty here, so the error must name the file it looked for.
    Result<void> read = LoadChart(BusinessType::Corporate, dir.path(), chart);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.message().contains(u"kamo000.dat")) << read.message().toStdString();

    QStringList lines = fullChart();
    // Removing the last caption leaves 100 of the 101 lines, and the error must give that count.
    lines.removeLast();  // 100 lines
    writeChart(lines);
    read = LoadChart(BusinessType::Corporate, dir.path(), chart);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.message().contains(u"100")) << read.message().toStdString();
    // Neither failed load may write into `chart`, not even the slots it could have read from the
    // short file.
    for (int s = 0; s < kSlotCount; ++s)
        EXPECT_EQ(chart.accounts[s].KamoName, before.accounts[s].KamoName);
    EXPECT_EQ(chart.groups[0].Goukei, before.groups[0].Goukei);
}

}  // namespace
}  // namespace tallimo
