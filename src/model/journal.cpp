#include "journal.h"

#include "date.h"
#include "text.h"

namespace tallimo {

namespace {

// Half width, right-aligned in 10 characters (the last 10 kept).
QString amountField(QStringView amount) {
    QString a = ToHalfWidth(amount);
    a.remove(u',');
    return (QString(10, u' ') + a).right(10);
}

int twoDigitNumber(QStringView line, int start) {
    if (line.size() >= start + 2) {
        const QChar a = line[start], b = line[start + 1];
        if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9')
            return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
    }
    return int(LeadingNumber(LineColumns(line, start, 2)));
}

}  // namespace

QString TekiyouWithoutCommas(QStringView tekiyou) {
    QString t = tekiyou.toString();
    t.replace(u',', u'、');
    t.replace(u'，', u'、');
    return t;
}

QString TekiyouColumn(QStringView tekiyou) {
    return (ToFullWidth(TekiyouWithoutCommas(tekiyou)) + QString(15, kIdeographicSpace)).left(15);
}

QString BuildJournalLine(QStringView day, QStringView amount, QStringView debitKamo,
                         QStringView tekiyou, QStringView creditKamo, QStringView tag) {
    const QString amountText = amountField(amount);
    QString line;
    line.reserve(col::kTag + tag.size());
    line += (ToHalfWidth(day) + QString(10, u' ')).left(10);
    line += u' ';
    line += amountText;
    line += u' ';
    line += debitKamo;
    line += u' ';
    line += TekiyouColumn(tekiyou);
    line += u' ';
    line += creditKamo;
    line += u' ';
    line += amountText;
    line += tag;
    return line;
}

QStringView LineColumns(QStringView line, int start, int len) {
    if (start >= line.size()) return {};
    return line.sliced(start, std::min<qsizetype>(len, line.size() - start));
}

int LineDayKey(QStringView line) {
    if (line.size() >= 10 && line[4] == u'/' && line[7] == u'/') {
        int v[8];
        static constexpr int kPos[] = {0, 1, 2, 3, 5, 6, 8, 9};
        bool digits = true;
        for (int i = 0; i < 8; ++i) {
            const char16_t c = line[kPos[i]].unicode();
            digits = digits && c >= u'0' && c <= u'9';
            v[i] = c - u'0';
        }
        if (digits) {
            const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
            const int m = v[4] * 10 + v[5];
            const int d = v[6] * 10 + v[7];
            if (y >= 1 && QDate::isValid(y, m, d)) return DayKey(y, m, d);
            return -1;
        }
    }
    const auto date = ParseDate(TrimBlanksView(LineColumns(line, col::kDay, col::kDayLen)));
    return date ? DayKey(*date) : -1;
}

std::optional<QDate> LineDay(QStringView line) {
    const int key = LineDayKey(line);
    if (key < 0) return std::nullopt;
    return QDate(key / 10000, key / 100 % 100, key % 100);
}

FixedAmount LineKingaku(QStringView line) {
    return FixedAmount::parse(LineColumns(line, col::kAmount, col::kAmountLen));
}

int LineKarikataNo(QStringView line) {
    return twoDigitNumber(line, col::kDebit);
}
int LineKashikataNo(QStringView line) {
    return twoDigitNumber(line, col::kCredit);
}

QStringView LineTekiyou(QStringView line) {
    return LineColumns(line, col::kTekiyou, col::kTekiyouLen);
}

QStringView LineZeiTag(QStringView line) {
    if (line.size() <= col::kTag) return {};
    return line.sliced(col::kTag);
}

qsizetype DayInsertionRow(const Journal& journal, int dayKey, bool sorted, qsizetype without) {
    const bool skipping = without >= 0 && without < journal.size();
    const qsizetype size = skipping ? journal.size() - 1 : journal.size();
    const auto dayAt = [&](qsizetype row) {
        return LineDayKey(journal[skipping && row >= without ? row + 1 : row]);
    };
    if (size == 0 || dayKey >= dayAt(size - 1)) return size;
    if (sorted) {
        // The first row of a later day.
        qsizetype low = 0, high = size - 1;
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (dayAt(middle) > dayKey) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    }
    qsizetype candidate = size - 1;
    for (qsizetype row = size - 1; row >= 0; --row) {
        const int day = dayAt(row);
        if (day > dayKey) {
            candidate = row;
        } else if (day < dayKey) {
            break;
        }
    }
    return candidate;
}

qsizetype InsertByDate(Journal& journal, const QString& line) {
    const qsizetype row = DayInsertionRow(journal, LineDayKey(line), false);
    journal.insert(row, line);
    return row;
}

}  // namespace tallimo
