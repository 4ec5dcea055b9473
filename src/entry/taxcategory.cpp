#include "taxcategory.h"

#include "entry/accountfield.h"
#include "model/text.h"

#include <array>

namespace tallimo {

namespace {

const std::array<QString, kTaxCategoryCount>& tags() {
    static const std::array<QString, kTaxCategoryCount> all = {
        QStringLiteral("外　"),        QStringLiteral("課仕10"),      QStringLiteral("課仕 8"),
        QStringLiteral("課売10"),      QStringLiteral("課売 8"),      QStringLiteral("非売"),
        QStringLiteral("免売"),        QStringLiteral("返仕10"),      QStringLiteral("返仕 8"),
        QStringLiteral("返売10"),      QStringLiteral("返売 8"),      QStringLiteral("貸倒10"),
        QStringLiteral("貸倒 8"),      QStringLiteral("課仕10(80%)"), QStringLiteral("課仕 8(80%)"),
        QStringLiteral("課仕10(50%)"), QStringLiteral("課仕 8(50%)")};
    return all;
}

// The category an account number suggests, before its name's mark is seen.
int byNumber(EntrySide side, int n) {
    const bool debit = side == EntrySide::Debit;
    if (n >= 40 && n <= 49) return debit ? 9 : 3;
    if ((n >= 51 && n <= 58) || (n >= 60 && n <= 78)) return debit ? 1 : 7;
    if (n == 79) return debit ? 11 : 3;
    return 0;
}

}  // namespace

QString TaxCategoryTag(int index) {
    if (index < 0 || index >= kTaxCategoryCount) return {};
    return tags()[index];
}

int OfferedTaxCategoryCount(QStringView fileName) {
    const double year = LeadingNumber(fileName.last(qMin<qsizetype>(4, fileName.size())));
    return year >= 2023 && year <= 2029 ? kTaxCategoryCount : kBaseTaxCategoryCount;
}

QStringList OfferedTaxTags(int offeredCount) {
    const int n = qBound(0, offeredCount, kTaxCategoryCount);
    return QStringList(tags().begin(), tags().begin() + n);
}

int TaxIndexOfTag(QStringView tag, int offeredCount) {
    const int n = qBound(0, offeredCount, kTaxCategoryCount);
    for (int i = 0; i < n; ++i) {
        if (tags()[i] == tag) return i;
    }
    return -1;
}

QString TagForRecording(bool taxSwitch, int taxIndex) {
    if (!taxSwitch || taxIndex <= 0) return {};
    return TaxCategoryTag(taxIndex);
}

bool IsTaxMark(QChar c) {
    return QStringView(u"＇’，、＃＆※").contains(c);
}

int ChooseTaxCategory(EntrySide side, QStringView accountText, int currentIndex, bool taxSwitch) {
    int c = byNumber(side, AccountNumberOf(accountText));

    const QStringView trimmed = TrimBlanksView(accountText);
    const QChar mark = trimmed.isEmpty() ? QChar() : trimmed.last();
    if (mark == u'＇' || mark == u'’' || mark == u'，' || mark == u'、') c = 0;
    if (mark == u'＃') c = 5;
    if (mark == u'＆') c = 6;
    if (mark == u'※') {
        // The reduced rate: the 8 % form that follows each 10 % category.
        const bool hasReduced =
            side == EntrySide::Debit ? (c == 1 || c == 9 || c == 11) : (c == 3 || c == 7);
        if (hasReduced) ++c;
    }
    if (!taxSwitch) c = 0;

    if (side == EntrySide::Credit && currentIndex != 0) return currentIndex;
    return c;
}

int TaxCategoryForKey(const QStringList& items, int current, QChar key) {
    const int count = int(items.size());
    if (count == 0) return -1;
    // Full-width digits are the same keys with the input method on.
    if (key.unicode() >= u'０' && key.unicode() <= u'９') key = QChar(key.unicode() - u'０' + u'0');
    const auto next = [&](auto matches) {
        for (int step = 1; step <= count; ++step) {
            const int i = (std::max(current, -1) + step) % count;
            if (matches(items[i])) return i;
        }
        return -1;
    };
    if (!key.isDigit()) return next([key](const QString& item) { return item.startsWith(key); });
    const QStringView kind =
        current >= 0 && current < count ? QStringView(items[current]).left(2) : QStringView();
    const int sameKind = next([&](const QString& item) {
        return !kind.isEmpty() && item.startsWith(kind) && item.contains(key);
    });
    return sameKind >= 0 ? sameKind
                         : next([key](const QString& item) { return item.contains(key); });
}

}  // namespace tallimo
