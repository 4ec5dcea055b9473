#include "amount.h"

#include "model/text.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tallimo {

AmountOverflow::AmountOverflow()
    : std::runtime_error(QStringLiteral("金額の合計が扱える範囲（%1）を超えました。"
                                        "金額を確認して下さい。")
                             .arg(kAmountRangeText)
                             .toStdString()) {}

FixedAmount FixedAmount::fromDouble(double value) {
    const double scaled = std::nearbyint(value * double(kScale));  // ties to even
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 ||
        scaled < -9223372036854775808.0)
        throw AmountOverflow();
    return fromUnits(static_cast<std::int64_t>(scaled));
}

FixedAmount FixedAmount::parse(QStringView text) {
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Magnitude in ten-thousandths, built as an unsigned value so that the
    // most negative amount can be read too.
    constexpr std::uint64_t kLimit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
    std::uint64_t units = 0;
    int fractionDigits = 0;
    bool point = false;
    int roundDigit = -1;       // the fifth fraction digit
    bool stickyBelow = false;  // any non-zero digit after the fifth
    auto grow = [&](std::uint64_t digit) {
        if (__builtin_mul_overflow(units, std::uint64_t(10), &units) ||
            __builtin_add_overflow(units, digit, &units) || units > kLimit)
            throw AmountOverflow();
    };
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isBlank(c)) continue;
        if (c >= u'0' && c <= u'9') {
            const int d = c.unicode() - u'0';
            if (!point) {
                grow(std::uint64_t(d));
            } else if (fractionDigits < 4) {
                grow(std::uint64_t(d));
                ++fractionDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                stickyBelow = true;
            }
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    for (; fractionDigits < 4; ++fractionDigits) grow(0);
    if (roundDigit > 5 || (roundDigit == 5 && (stickyBelow || (units & 1U)))) {
        if (++units > kLimit) throw AmountOverflow();
    }
    if (negative) {
        if (units > kLimit) throw AmountOverflow();
        return fromUnits(units == kLimit ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(units));
    }
    if (units >= kLimit) throw AmountOverflow();
    return fromUnits(static_cast<std::int64_t>(units));
}

bool IsAmountText(QStringView text) {
    qsizetype i = 0, n = text.size();
    while (i < n && text[i] == u' ') ++i;
    while (n > i && text[n - 1] == u' ') --n;
    if (i == n) return true;
    if (text[i] == u'-' || text[i] == u'+') ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

std::optional<QString> ReadTypedAmount(QStringView typed) {
    QString s = ToHalfWidth(typed).trimmed();
    QString sign;
    const auto takeSign = [&s, &sign] {
        if (s.isEmpty() || (s.front() != u'-' && s.front() != u'+' && s.front() != QChar(0x2212)))
            return false;
        if (s.front() != u'+') sign = QStringLiteral("-");
        s.remove(0, 1);
        return true;
    };
    const auto takeYen = [&s] {
        if (!s.isEmpty() &&
            (s.front() == QChar(0x00A5) || s.front() == QChar(0xFFE5) || s.front() == u'\\'))
            s.remove(0, 1);
    };
    const bool signFirst = takeSign();
    takeYen();
    if (!signFirst) takeSign();
    if (s.endsWith(u'円')) s.chop(1);
    static const QRegularExpression number(
        QStringLiteral("^(?:[0-9][0-9,]*(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!number.match(s).hasMatch()) return std::nullopt;
    s.remove(u',');
    if (s.endsWith(u'.')) s.chop(1);
    return sign + s;
}

Message NotAnAmount(const QString& typed, const QString& title) {
    return {
        QStringLiteral("「%1」は金額として読めません。").arg(ReplaceControlCharacters(typed)) +
            kCrLf +
            QStringLiteral("金額は数字で入力して下さい（カンマ・符号・小数点・¥・円は使えます）"),
        MessageIcon::Exclamation, MessageButtons::Ok, title};
}

double FixedAmount::toDouble() const {
    return double(units_) / double(kScale);
}

FixedAmount FixedAmount::operator+(FixedAmount other) const {
    std::int64_t r;
    if (__builtin_add_overflow(units_, other.units_, &r)) throw AmountOverflow();
    return fromUnits(r);
}

FixedAmount FixedAmount::operator-(FixedAmount other) const {
    std::int64_t r;
    if (__builtin_sub_overflow(units_, other.units_, &r)) throw AmountOverflow();
    return fromUnits(r);
}

QString PlainNumberText(FixedAmount value) {
    const std::int64_t u = value.units();
    const std::uint64_t magnitude = u < 0 ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
    const std::uint64_t whole = magnitude / FixedAmount::kScale;
    std::uint64_t fraction = magnitude % FixedAmount::kScale;
    QString text = u < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (fraction != 0) {
        int digits = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += u'.';
        text += QString::number(fraction).rightJustified(digits, u'0');
    }
    return text;
}

QString PlainNumberText(double value) {
    if (!std::isfinite(value) || value == 0.0) return QStringLiteral("0");
    // 15 significant digits in scientific form, then spelled out plainly.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const bool negative = sci[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t e = sci.find('e');
    std::string digits = sci.substr(start, 1) + sci.substr(start + 2, e - start - 2);
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string integer, fraction;
    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        integer = "0";
        fraction = std::string(std::size_t(-integerDigits), '0') + digits;
    } else if (integerDigits >= int(digits.size())) {
        integer = digits + std::string(std::size_t(integerDigits) - digits.size(), '0');
    } else {
        integer = digits.substr(0, std::size_t(integerDigits));
        fraction = digits.substr(std::size_t(integerDigits));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = (negative ? "-" : "") + integer;
    if (!fraction.empty()) out += "." + fraction;
    if (out == "-0") out = "0";
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

}  // namespace tallimo
