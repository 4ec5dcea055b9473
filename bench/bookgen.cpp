/*
 * Builds a synthetic corporate book from a seeded splitmix64 stream and writes books out as
 * ledger-cli journals. GenerateBook first sets opening balances and closes them with the
 * retained-earnings slot. It then draws each posting's kind by weight from Kinds(), its amount
 * from that kind's range and its description from that kind's list, and switches to a Refill kind
 * whenever a balance-sheet account would go below zero. The running balance array is the only
 * state carried from posting to posting. Every draw comes from one Random in a fixed order, so
 * changing the tables or the order of draws changes every later posting.
 */
#include "bookgen.h"

#include "model/chart.h"
#include "model/journal.h"
#include "model/text.h"

#include <QDate>
#include <array>
#include <vector>

namespace tallimo::bench {
namespace {

// splitmix64: small, fast and the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Each call advances the state by a fixed step and then mixes it, so the output depends only
    // on the state and a seed fixes the whole sequence.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Remainder of the next draw, so n must be above zero. The callers pass the weight total, a
    // range width only after the high > low test, and a description count, and every table entry
    // has at least one description.
    std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
    std::uint64_t state_;
};

// One kind of everyday posting. Descriptions may hold "%m" for the month;
// half-width katakana in them is turned full width by the line builder, as it
// is when a user types it.
struct Kind {
    // Slots posted to: in the running balances the debit slot gains the amount and the credit slot
    // loses it.
    int debit, credit;
    // Tax tag handed to the line builder unchanged; it is empty for untaxed kinds.
    const char16_t* tag;
    // Relative chance of being drawn. Refill's kinds carry 0 because they are never drawn.
    int weight;
    int low, high;  // amount range in yen
    std::vector<const char16_t*> descriptions;
};

// About fifty accounts of the corporate chart, weighted like a small trading
// company's year: many sales and purchases, fewer expenses, rare transfers.
const std::vector<Kind>& Kinds() {
    // The weighted pick walks this list front to back, so reordering entries changes which kind a
    // given draw selects even when the weights stay the same.
    static const std::vector<Kind> kinds{
        // sales
        {0, 40, u"課売10", 14, 300, 60000, {u"店頭売上", u"ﾚｼﾞ売上　日計", u"現金売上　カフェ"}},
        {8,
         40,
         u"課売10",
         12,
         10000,
         900000,
         {u"売上　カ）ヤマダ商店", u"ｶ)ｽｽﾞｷｼｮｳｼﾞ　売上", u"納品　さくら工業", u"売上　北斗電機"}},
        {8, 41, u"課売 8", 6, 2000, 300000, {u"食品売上　みどり屋", u"ｼｮｸﾋﾝ　ｵｵｻｷ"}},
        {1, 42, u"課売10", 3, 1000, 200000, {u"ネット販売　入金", u"ECサイト売上"}},
        {1,
         8,
         u"",
         9,
         10000,
         900000,
         {u"売掛金回収　ヤマダ商店", u"ﾌﾘｺﾐ　ｻｸﾗｺｳｷﾞｮｳ", u"入金　北斗電機"}},
        {7, 8, u"", 1, 100000, 2000000, {u"手形受取　さくら工業"}},
        {2, 7, u"", 1, 100000, 2000000, {u"手形取立"}},
        {1, 46, u"非売", 1, 50000, 150000, {u"%m月分　土地賃貸料"}},
        {8, 47, u"免売", 1, 100000, 3000000, {u"輸出売上　ｼﾝｶﾞﾎﾟｰﾙ", u"輸出　台湾向け"}},
        {49, 8, u"返売10", 1, 1000, 80000, {u"返品　ヤマダ商店", u"値引　北斗電機"}},
        // purchases
        {51, 21, u"課仕10", 9, 5000, 800000, {u"仕入　東邦物産", u"ｼｲﾚ　ﾏﾙｲﾁ商事"}},
        {52, 21, u"課仕 8", 4, 3000, 300000, {u"食品仕入　青果市場", u"仕入　みなと水産"}},
        {53, 0, u"課仕10", 2, 500, 50000, {u"現金仕入　問屋街"}},
        {21, 1, u"", 6, 10000, 900000, {u"買掛金支払　東邦物産", u"ｶｲｶｹｷﾝ　ﾏﾙｲﾁ"}},
        {21, 20, u"", 1, 100000, 1500000, {u"手形振出　東邦物産"}},
        {20, 2, u"", 1, 100000, 1500000, {u"支払手形決済"}},
        {21, 58, u"返仕10", 1, 1000, 60000, {u"仕入値引　東邦物産", u"返品　マルイチ商事"}},
        // payroll and expenses
        {60, 1, u"", 2, 180000, 450000, {u"%m月分給与", u"賞与"}},
        {60, 28, u"", 1, 5000, 40000, {u"源泉所得税　%m月分"}},
        {28, 1, u"", 1, 10000, 200000, {u"源泉税納付"}},
        {61, 1, u"課仕10", 1, 150000, 150000, {u"%m月分家賃　本社"}},
        {62, 1, u"課仕10", 2, 3000, 60000, {u"電気代", u"ｶﾞｽ代", u"水道料金"}},
        {63, 1, u"課仕10", 2, 2000, 30000, {u"電話代", u"インターネット回線"}},
        {64, 0, u"課仕10", 4, 200, 40000, {u"タクシー代", u"ｼﾝｶﾝｾﾝ　東京－大阪", u"電車賃"}},
        {65, 0, u"課仕10", 3, 500, 15000, {u"宅配便", u"ﾔﾏﾄ運輸　送料"}},
        {66, 27, u"課仕10", 1, 20000, 300000, {u"チラシ印刷", u"ウェブ広告"}},
        {67, 1, u"課仕10", 1, 33000, 33000, {u"複合機リース　%m月分"}},
        {68, 1, u"", 1, 20000, 120000, {u"火災保険料", u"自動車保険"}},
        {69, 0, u"課仕10", 3, 100, 8000, {u"コピー用紙", u"ﾎﾞｰﾙﾍﾟﾝ", u"文具"}},
        {70, 0, u"課仕10", 3, 300, 30000, {u"消耗品　ホームセンター", u"電球"}},
        {71, 27, u"課仕10", 1, 10000, 200000, {u"エアコン修理", u"車両修理"}},
        {72, 0, u"課仕10", 2, 3000, 60000, {u"会食　取引先", u"お歳暮"}},
        {72, 0, u"課仕 8", 1, 1000, 10000, {u"手土産　菓子"}},
        {73, 1, u"", 1, 5000, 30000, {u"商工会議所年会費"}},
        {74, 0, u"課仕10", 2, 100, 10000, {u"雑費", u"ｺﾞﾐ処理券"}},
        {75, 0, u"課仕 8", 1, 300, 5000, {u"お茶代", u"ｺｰﾋｰ豆"}},
        {76, 1, u"", 1, 50000, 120000, {u"社会保険料　%m月分"}},
        {77, 0, u"", 1, 200, 20000, {u"収入印紙", u"固定資産税"}},
        {74, 0, u"課仕10(80%)", 1, 1000, 30000, {u"インボイスなし仕入"}},
        {64, 0, u"課仕10(50%)", 1, 1000, 20000, {u"個人タクシー"}},
        // money, loans and assets
        {27, 1, u"", 2, 10000, 300000, {u"未払金支払"}},
        {1, 0, u"", 2, 10000, 500000, {u"現金預入"}},
        {0, 1, u"", 2, 10000, 300000, {u"現金引出"}},
        {3, 1, u"", 1, 100000, 1000000, {u"定期預金預入"}},
        {4, 1, u"", 1, 30000, 30000, {u"定期積立　%m月分"}},
        {5, 1, u"", 1, 100000, 500000, {u"外貨預金　ﾄﾞﾙ"}},
        {1, 23, u"", 1, 500000, 3000000, {u"借入　さくら銀行"}},
        {23, 1, u"", 1, 100000, 500000, {u"短期借入金返済"}},
        {25, 1, u"", 1, 80000, 80000, {u"長期借入金返済　%m月分"}},
        {1, 80, u"", 1, 10, 5000, {u"受取利息"}},
        {81, 1, u"", 1, 1000, 30000, {u"支払利息"}},
        {16, 27, u"課仕10", 1, 100000, 2000000, {u"パソコン購入", u"営業車購入"}},
        {18, 27, u"課仕10", 1, 50000, 500000, {u"ソフトウェア購入"}},
        {11, 1, u"", 1, 100000, 1000000, {u"株式購入"}},
        {12, 1, u"", 1, 10000, 100000, {u"出資金"}},
        {14, 1, u"", 1, 50000, 500000, {u"消費税中間納付"}},
        {79, 8, u"貸倒10", 1, 10000, 200000, {u"貸倒　ミナミ商会"}},
        {1, 82, u"", 1, 10000, 200000, {u"保険差益"}},
        {83, 16, u"", 1, 10000, 300000, {u"固定資産除却"}},
        {84, 1, u"", 1, 70000, 700000, {u"法人税等　中間納付"}},
    };
    return kinds;
}

// Opening balances that balance: assets = liabilities + capital + slot 85.
constexpr std::array<std::pair<int, int>, 17> kOpening{{
    {0, 350000},
    {1, 4800000},
    {2, 1200000},
    {3, 3000000},
    {8, 2600000},
    {9, 1800000},
    {16, 5400000},
    {18, 300000},
    {20, 600000},
    {21, 1900000},
    {23, 1000000},
    {25, 4500000},
    {27, 420000},
    {28, 85000},
    {35, 3000000},
    {36, 500000},
    {37, 250000},
}};

// What a bookkeeper would record first when a balance sheet account would go
// below zero on its normal side: cash comes from the bank, the bank from
// collections or a loan, receivables from sales, payables from purchases.
const Kind* Refill(int slot) {
    // Each entry moves money into the short slot from another slot; amount and weight are 0
    // because GenerateBook sets the amount itself. For example, short cash gives debit 0, credit
    // 1, and the next try then checks whether slot 1 can pay.
    static const std::vector<std::pair<int, Kind>> refills{
        {0, {0, 1, u"", 0, 0, 0, {u"現金引出"}}},
        {1, {1, 8, u"", 0, 0, 0, {u"売掛金回収　ヤマダ商店", u"入金　北斗電機"}}},
        {2, {2, 1, u"", 0, 0, 0, {u"当座へ振替"}}},
        {7, {7, 8, u"", 0, 0, 0, {u"手形受取　さくら工業"}}},
        {8, {8, 40, u"課売10", 0, 0, 0, {u"売上　カ）ヤマダ商店", u"納品　さくら工業"}}},
        {20, {21, 20, u"", 0, 0, 0, {u"手形振出　東邦物産"}}},
        {21, {51, 21, u"課仕10", 0, 0, 0, {u"仕入　東邦物産"}}},
        {23, {1, 23, u"", 0, 0, 0, {u"借入　さくら銀行"}}},
        {27, {66, 27, u"課仕10", 0, 0, 0, {u"チラシ印刷"}}},
        {28, {60, 28, u"", 0, 0, 0, {u"源泉所得税"}}},
    };
    // Linear search; the first entry for the slot wins.
    for (const auto& [s, kind] : refills)
        if (s == slot) return &kind;
    // Everything else is bought from the bank, which the loop then refills.
    static const Kind sale{1, 40, u"課売10", 0, 0, 0, {u"売上　振込入金"}};
    // The fallback credits slot 40, which the shortage test never looks at, and debits slot 1,
    // which is only tested on the credit side, so a refill chain always stops here.
    return &sale;
}

// Only %m is replaced, by the unpadded month, so a June posting gets 6, not 06; all other text
// passes through untouched.
QString Describe(const char16_t* text, QDate day) {
    QString d = QString::fromUtf16(text);
    d.replace(QStringLiteral("%m"), QString::number(day.month()));
    return d;
}

}  // namespace

// With zero postings the loop never runs, so the book holds only the opening balances and the
// patterns.
AccountBook GenerateBook(qsizetype postings, std::uint64_t seed) {
    AccountBook book;  // the corporate chart
    book.type = BusinessType::Corporate;
    book.taxSwitch = true;
    ChartOfAccounts& chart = book.chart;
    qint64 assets = 0, claims = 0;
    for (const auto& [slot, amount] : kOpening) {
        // The opening amount is stored as decimal text.
        chart.accounts[slot].ZenKuri = QString::number(amount);
        (DebitNormal(slot) ? assets : claims) += amount;
    }
    // The difference goes to the retained-earnings slot so the two sides are equal. Counting the
    // slots under 20 as the debit side, that is 19,450,000 against 12,255,000, leaving 7,195,000.
    chart.accounts[kRetainedEarningsSlot].ZenKuri = QString::number(assets - claims);

    // Account text for each slot is computed once and reused in every posting's debit and credit
    // columns.
    std::array<QString, kSlotCount> kamo;
    for (int slot = 0; slot < kSlotCount; ++slot)
        kamo[slot] = KamoText(slot, chart.accounts[slot].KamoName);

    const std::vector<Kind>& kinds = Kinds();
    int totalWeight = 0;
    // Sum of all weights; the draw below falls in [0, totalWeight).
    for (const Kind& k : kinds) totalWeight += k.weight;

    // Running balances, debit positive, for the plausibility rule below.
    std::array<qint64, kSlotCount> balance{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const qint64 z = chart.accounts[slot].ZenKuri.toLongLong();
        // Credit-normal balances are stored negated, so a debt of 1,900,000 reads -1,900,000 and
        // its shortage test uses -balance.
        balance[slot] = DebitNormal(slot) ? z : -z;
    }

    Random random(seed);
    const QDate first(2024, 4, 1);
    // 365 days, 2024-04-01 through 2025-03-31 inclusive.
    const int days = first.daysTo(QDate(2025, 3, 31)) + 1;
    book.journal.reserve(postings);
    for (qsizetype i = 0; i < postings; ++i) {
        // Dates spread evenly and never go back. With 1000 postings, i = 500 gives 500*365/1000 =
        // 182 days on, 2024/09/30, and i = 999 gives 364 days on, the last day of the year.
        const QDate day = first.addDays(qint64(i) * days / postings);
        const Kind* kind = nullptr;
        int amount = 0;
        QString tekiyou;
        // The first and last postings are fixed and skip both the weighted draw and the shortage
        // rule. With a single posting only the opening transfer is made.
        if (i == 0 || i == postings - 1) {
            // The stock moves through the cost of sales at both ends of the year.
            static const Kind opening{50, 9, u"", 0, 0, 0, {u"期首商品棚卸高振替"}};
            static const Kind closing{9, 59, u"", 0, 0, 0, {u"期末商品棚卸高計上"}};
            kind = i == 0 ? &opening : &closing;
            amount = i == 0 ? 1800000 : 2100000;
        } else {
            int pick = int(random.below(totalWeight));
            for (const Kind& k : kinds) {
                // Subtracting weights in table order picks each kind with chance weight/total. A
                // pick of 13 lands on the first kind (weight 14); a pick of 14 leaves 0 there and
                // falls through to the second.
                if ((pick -= k.weight) < 0) {
                    kind = &k;
                    break;
                }
            }
            amount = kind->low;
            if (kind->high > kind->low) {
                amount += int(random.below(std::uint64_t(kind->high - kind->low)));
                // Rounded down to 100 yen from 10,000 up and to 10 yen below it: 133,456 becomes
                // 133,400 and 4,567 becomes 4,560. Kinds with low == high keep their exact amount.
                amount -= amount % (amount >= 10000 ? 100 : 10);
            }
            // Keep the balance sheet plausible: no asset and no debt below zero.
            for (int tries = 0; tries < 4; ++tries) {
                int shortSlot = -1;
                // A shortage is an asset (slot under 20) credited more than it holds, or a debt
                // (slot 20 to 39) debited more than is owed.
                if (kind->credit < 20 && balance[kind->credit] < amount)
                    shortSlot = kind->credit;
                else if (kind->debit >= 20 && kind->debit < 40 && -balance[kind->debit] < amount)
                    shortSlot = kind->debit;
                if (shortSlot < 0) break;
                // The refill kind replaces the drawn one. After four replacements the last choice
                // is posted without another check.
                kind = Refill(shortSlot);
                // The refill rounds up to the next 10,000 and adds 200,000 of headroom: 35,000
                // becomes 240,000.
                amount = (amount / 10000 + 1) * 10000 + 200000;
            }
        }
        // Fixed and refilled postings move the balances too, so later shortage tests see them.
        balance[kind->debit] += amount;
        balance[kind->credit] -= amount;
        const auto& descriptions = kind->descriptions;
        // A draw is spent here even when the list holds a single entry.
        const char16_t* description = descriptions[random.below(descriptions.size())];
        tekiyou = Describe(description, day);
        // The date text is yyyy/MM/dd, ten characters long.
        book.journal.append(BuildJournalLine(day.toString(QStringLiteral("yyyy/MM/dd")),
                                             QString::number(amount), kamo[kind->debit], tekiyou,
                                             kamo[kind->credit], QString::fromUtf16(kind->tag)));
    }

    // Three fixed quick entries, so a generated book also carries patterns.
    book.patterns = {
        {QStringLiteral("家賃"), QStringLiteral("61,01,本社家賃　　　　　　　　　　,150000,1")},
        {QStringLiteral("リース"), QStringLiteral("67,01,複合機リース　　　　　　　　,33000,1")},
        {QStringLiteral("預入"), QStringLiteral("01,00,現金預入　　　　　　　　　　,0,0")},
    };
    return book;
}

QString LedgerCliAccount(const AccountBook& book, int slot) {
    // Section by slot range: under 20 A, 20-39 L, 40-49 R, 50-59 C, 60-79 E, and 80 up X, so slot
    // 61 gets E.
    const QChar section = slot < 20   ? u'A'
                          : slot < 40 ? u'L'
                          : slot < 50 ? u'R'
                          : slot < 60 ? u'C'
                          : slot < 80 ? u'E'
                                      : u'X';
    QString name = book.chart.accounts[slot].KamoName;
    static const QString kDrop = QStringLiteral(" 　’＇，、＃＆※");
    // Every character listed in kDrop is removed wherever it occurs in the name.
    name.removeIf([](QChar c) { return kDrop.contains(c); });
    return QStringLiteral("%1%2:%3").arg(section).arg(KamoNo(slot), name);
}

bool WriteLedgerCliJournal(const AccountBook& book, QIODevice& out) {
    // Names are built once per slot and reused for every posting.
    std::array<QByteArray, kSlotCount> account;
    for (int slot = 0; slot < kSlotCount; ++slot)
        account[slot] = LedgerCliAccount(book, slot).toUtf8();

    QByteArray chunk;
    bool ok = true;
    // Writes the buffer once it reaches 1 MiB (1,048,576 bytes). It is only called between
    // transactions, so no write splits one. Once a write comes up short, ok stays false and no
    // later write is tried.
    auto flush = [&](bool force) {
        if (force || chunk.size() >= (1 << 20)) {
            ok = ok && out.write(chunk) == chunk.size();
            chunk.clear();
        }
    };
    auto posting = [&](int slot, QByteArrayView amount) {
        chunk += "    ";
        chunk += account[slot];
        chunk += "    ";
        chunk += amount;
        chunk += '\n';
    };

    // Opening balances: the debit side positive, as ledger shows balances.
    const QString firstDay =
        book.journal.isEmpty() ? QStringLiteral("2024/04/01") : book.journal.first().left(10);
    // The opening transaction is dated from the first ten characters of the first journal line; an
    // empty journal falls back to 2024/04/01.
    chunk += firstDay.toUtf8() + " * 前期繰越\n";
    for (int slot = 0; slot <= kRetainedEarningsSlot; ++slot) {
        const QString& z = book.chart.accounts[slot].ZenKuri;
        // Empty and zero balances are left out. The loop runs up to and including the
        // retained-earnings slot, which is what balances the opening entries.
        if (z.isEmpty() || LeadingNumber(z) == 0) continue;
        const QByteArray amount = z.toUtf8();
        // Credit-normal balances get a leading minus: 1900000 on such a slot is written -1900000.
        posting(slot, DebitNormal(slot) ? amount : "-" + amount);
    }
    chunk += '\n';

    for (const QString& line : book.journal) {
        // Amount text is cut from its fixed columns and trimmed, then used as it stands without
        // parsing.
        const QByteArray amount =
            TrimBlanksView(LineColumns(line, col::kAmount, col::kAmountLen)).toUtf8();
        chunk += line.left(10).toUtf8();
        chunk += ' ';
        chunk += TrimBlanksView(LineTekiyou(line)).toUtf8();
        chunk += '\n';
        const QStringView tag = LineZeiTag(line);
        // A tax tag becomes a comment line under the transaction header.
        if (!tag.isEmpty()) {
            chunk += "    ; ";
            chunk += tag.toUtf8();
            chunk += '\n';
        }
        posting(LineKarikataNo(line), amount);
        // The credit side is the same text negated, so each transaction sums to zero.
        posting(LineKashikataNo(line), "-" + amount);
        chunk += '\n';
        flush(false);
    }
    // Writes whatever remains, even an empty buffer, and folds that result into ok.
    flush(true);
    return ok;
}

qsizetype PostingsToUse(qsizetype fallback) {
    bool ok = false;
    // Unset, non-numeric, zero and negative values all give fallback; "abc" and "0" both return
    // it.
    const qsizetype n = qEnvironmentVariable("TALLIMO_BENCH_POSTINGS").toLongLong(&ok);
    return ok && n > 0 ? n : fallback;
}

}  // namespace tallimo::bench
