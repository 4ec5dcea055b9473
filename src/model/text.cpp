#include "text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tallimo {

namespace {

// Half-width katakana U+FF61..U+FF9F and their full-width forms, in code order.
// U+FF9E and U+FF9F are the voiced and semi-voiced marks.
constexpr char16_t kHalfKanaToFull[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};
constexpr char16_t kHalfKanaFirst = 0xFF61;
constexpr char16_t kHalfKanaLast = 0xFF9F;
constexpr char16_t kHalfVoiced = 0xFF9E;
constexpr char16_t kHalfSemiVoiced = 0xFF9F;

bool isHalfKana(char16_t c) {
    return c >= kHalfKanaFirst && c <= kHalfKanaLast;
}

char16_t voicedOf(char16_t k) {
    if (k == u'ウ') return u'ヴ';
    if (k >= u'カ' && k <= u'チ') return (k - u'カ') % 2 == 0 ? char16_t(k + 1) : 0;
    // ツ テ ト sit after the small ッ, so their voiced forms are one further.
    if (k == u'ツ' || k == u'テ' || k == u'ト') return char16_t(k + 1);
    if (k >= u'ハ' && k <= u'ホ' && (k - u'ハ') % 3 == 0) return char16_t(k + 1);
    return 0;
}

char16_t semiVoicedOf(char16_t k) {
    if (k >= u'ハ' && k <= u'ホ' && (k - u'ハ') % 3 == 0) return char16_t(k + 2);
    return 0;
}

bool isBlank(QChar c) {
    return c == u' ' || c == kIdeographicSpace;
}

}  // namespace

QString ToFullWidth(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            out += kIdeographicSpace;
        } else if (c >= 0x21 && c <= 0x7E) {
            out += QChar(char16_t(c - 0x21 + 0xFF01));
        } else if (isHalfKana(c)) {
            const char16_t full = kHalfKanaToFull[c - kHalfKanaFirst];
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == kHalfVoiced && voicedOf(full)) {
                out += QChar(voicedOf(full));
                ++i;
            } else if (next == kHalfSemiVoiced && semiVoicedOf(full)) {
                out += QChar(semiVoicedOf(full));
                ++i;
            } else {
                out += QChar(full);
            }
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString ToHalfWidth(QStringView text) {
    // Full-width kana -> half-width index, built once.
    static const auto fullToHalf = [] {
        std::array<char16_t, 0x100> table{};  // indexed by c - 0x3000
        for (char16_t h = kHalfKanaFirst; h <= kHalfKanaLast; ++h) {
            const char16_t f = kHalfKanaToFull[h - kHalfKanaFirst];
            if (f >= 0x3000 && f < 0x3100) table[f - 0x3000] = h;
        }
        return table;
    }();
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == 0x3000) {
            out += u' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(char16_t(c - 0xFF01 + 0x21));
        } else if (c >= 0x3000 && c < 0x3100 && fullToHalf[c - 0x3000]) {
            out += QChar(fullToHalf[c - 0x3000]);
        } else if (c >= 0x3000 && c < 0x3100 && c > u'ア' && c <= u'ヴ') {
            // Voiced and semi-voiced kana split into kana + mark.
            const char16_t plain = char16_t(c - 1), plain2 = char16_t(c - 2);
            if (c == u'ヴ') {
                out += QChar(fullToHalf[u'ウ' - 0x3000]);
                out += QChar(kHalfVoiced);
            } else if (voicedOf(plain) == c && fullToHalf[plain - 0x3000]) {
                out += QChar(fullToHalf[plain - 0x3000]);
                out += QChar(kHalfVoiced);
            } else if (semiVoicedOf(plain2) == c && fullToHalf[plain2 - 0x3000]) {
                out += QChar(fullToHalf[plain2 - 0x3000]);
                out += QChar(kHalfSemiVoiced);
            } else {
                out += qc;
            }
        } else {
            out += qc;
        }
    }
    return out;
}

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n &&
               (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Collect the digits (blanks between them are ignored) and let
    // from_chars do the decimal-to-binary rounding, whatever the locale.
    char buf[512];
    int len = 0;
    int droppedIntegerDigits = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (c >= u'0' && c <= u'9') {
            any = true;
            if (len < int(sizeof buf) - 1) {
                buf[len++] = char(c.unicode());
            } else if (!point) {
                ++droppedIntegerDigits;
            }
        } else if (c == u'.' && !point) {
            point = true;
            if (len < int(sizeof buf) - 1) buf[len++] = '.';
        } else {
            break;
        }
    }
    if (!any) return 0.0;
    double v = 0.0;
    std::from_chars(buf, buf + len, v);
    if (droppedIntegerDigits > 0) v = HUGE_VAL;
    return negative ? -v : v;
}

QStringView TrimBlanksView(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.sliced(b, e - b);
}

QStringView TrimTrailingBlanksView(QStringView text) {
    while (!text.isEmpty() && isBlank(text.last())) text.chop(1);
    return text;
}

qsizetype CellWidth(QStringView text) {
    qsizetype cells = text.size();
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !isHalfKana(c.unicode())) ++cells;
    return cells;
}

void AppendInCells(QString& out, QStringView text, qsizetype cells) {
    out += text;
    const qsizetype width = CellWidth(text);
    if (width < cells) out += QString(cells - width, u' ');
}

QString LeftCells(QStringView text, qsizetype cells) {
    qsizetype end = 0, used = 0;
    while (end < text.size()) {
        // A surrogate pair stays whole.
        const qsizetype n = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype width = CellWidth(text.sliced(end, n));
        if (used + width > cells) break;
        used += width;
        end += n;
    }
    return text.left(end).toString();
}

QString TrimBlanks(QStringView text) {
    return TrimBlanksView(text).toString();
}

bool IsControlCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

qsizetype FindControlCharacter(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsControlCharacter(text[i])) return i;
    return -1;
}

QString ReplaceControlCharacters(QStringView text) {
    if (FindControlCharacter(text) < 0) return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsControlCharacter(text[i])) {
            out += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        out += u' ';
    }
    return out;
}

QString RemoveControlCharacters(QStringView text) {
    QString out = text.toString();
    out.removeIf(IsControlCharacter);
    return out;
}

QString HiraganaToKatakana(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096) c = QChar(char16_t(c.unicode() + 0x60));
    return out;
}

QString KatakanaToHiragana(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(char16_t(c.unicode() - 0x60));
    return out;
}

QString NarrowFigureText(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QChar(char16_t(u - u'０' + u'0'));
        else if (u == u'／')
            c = u'/';
        else if (u == u'－' || u == 0x2212)
            c = u'-';
        else if (u == u'．')
            c = u'.';
        else if (u == u'，')
            c = u',';
    }
    return out;
}

}  // namespace tallimo
