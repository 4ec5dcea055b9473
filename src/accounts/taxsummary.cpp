#include "taxsummary.h"

#include "model/date.h"

namespace tallimo {

const QList<TaxBox>& TaxBoxes() {
    // Older files hold rate-less tags from before the reduced rate had its own
    // form; they were all 8% postings.
    static const QList<TaxBox> boxes = {
        {2, QStringLiteral("課税売上高　　　　　　　10%"), {QStringLiteral("課売10")}, false},
        {12,
         QStringLiteral("課税売上高　　　　　　　 8%"),
         {QStringLiteral("課売 8"), QStringLiteral("課売")},
         false},
        {6, QStringLiteral("売上対価の返還等の金額　10%"), {QStringLiteral("返売10")}, false},
        {16,
         QStringLiteral("売上対価の返還等の金額　 8%"),
         {QStringLiteral("返売 8"), QStringLiteral("返売")},
         false},
        {1, QStringLiteral("課税仕入の金額　　　　　10%"), {QStringLiteral("課仕10")}, false},
        {11,
         QStringLiteral("課税仕入の金額　　　　　 8%"),
         {QStringLiteral("課仕 8"), QStringLiteral("課仕")},
         false},
        {5, QStringLiteral("仕入対価の返還等の金額　10%"), {QStringLiteral("返仕10")}, false},
        {15,
         QStringLiteral("仕入対価の返還等の金額　 8%"),
         {QStringLiteral("返仕 8"), QStringLiteral("返仕")},
         false},
        {7, QStringLiteral("貸倒処理した金額　　　　10%"), {QStringLiteral("貸倒10")}, false},
        {17,
         QStringLiteral("貸倒処理した金額　　　　 8%"),
         {QStringLiteral("貸倒 8"), QStringLiteral("貸倒")},
         false},
        {3, QStringLiteral("非課税売上高　　　　　　   "), {QStringLiteral("非売")}, false},
        {4, QStringLiteral("免税売上高　　　　　　　   "), {QStringLiteral("免売")}, false},
        {21, QStringLiteral("課税仕入(80%)の金額     10%"), {QStringLiteral("課仕10(80%)")}, true},
        {22, QStringLiteral("課税仕入(80%)の金額      8%"), {QStringLiteral("課仕 8(80%)")}, true},
        {23, QStringLiteral("課税仕入(50%)の金額     10%"), {QStringLiteral("課仕10(50%)")}, true},
        {24, QStringLiteral("課税仕入(50%)の金額      8%"), {QStringLiteral("課仕 8(50%)")}, true},
    };
    return boxes;
}

namespace {

// The box a tag counts in, or 0 for an empty tag, "外" or any other text.
int BoxOfTag(QStringView tag) {
    if (tag.isEmpty()) return 0;
    for (const TaxBox& box : TaxBoxes()) {
        for (const QString& t : box.tags) {
            if (tag == t) return box.box;
        }
    }
    return 0;
}

}  // namespace

// Throws AmountOverflow.
static TaxSummary Summed(const Journal& journal, QStringView cutOffDate) {
    TaxSummary summary;
    for (const TaxBox& box : TaxBoxes()) summary.amounts[box.box] = FixedAmount();

    const std::optional<QDate> cut = ParseDate(cutOffDate);
    const int cutKey = cut ? DayKey(*cut) : 0;
    for (const QString& line : journal) {
        const QStringView view(line);
        if (cut) {
            const int key = LineDayKey(view);
            if (key < 0 || key > cutKey) continue;
        }
        const int box = BoxOfTag(LineZeiTag(view));
        if (box == 0) continue;
        summary.amounts[box] += LineKingaku(view);
    }

    for (const TaxBox& box : TaxBoxes()) {
        if (box.transitional && !summary.amounts[box.box].isZero()) {
            summary.showTransitional = true;
        }
    }
    return summary;
}

Result<TaxSummary> SummariseTax(const Journal& journal, QStringView cutOffDate) {
    return WithinAmountRange([&] { return Summed(journal, cutOffDate); });
}

QString TaxBoxText(const TaxSummary& summary, int box) {
    for (const TaxBox& b : TaxBoxes()) {
        if (b.box != box) continue;
        if (b.transitional && !summary.showTransitional) return {};
        const auto it = summary.amounts.find(box);
        return PlainNumberText(it == summary.amounts.end() ? FixedAmount() : it->second);
    }
    return {};
}

std::optional<Message> TaxCutOffProblem(QStringView cutOffDate) {
    if (cutOffDate.isEmpty() || ParseDate(cutOffDate)) return std::nullopt;
    return Message{QStringLiteral("期末の日付「%1」が正しくありません。入力し直して下さい")
                       .arg(cutOffDate.toString()),
                   MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption};
}

}  // namespace tallimo
