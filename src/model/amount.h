// Exact money arithmetic: a signed 64-bit count of ten-thousandths.
#pragma once

#include "model/message.h"
#include "model/result.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tallimo {

// Thrown when a sum or a conversion leaves the range of FixedAmount. The
// message is meant for the user. Arithmetic has no other way out of an
// expression; the computations that sum amounts catch it with
// WithinAmountRange and return a Failure instead.
// The range as the user is told of it: a FixedAmount reaches just past
// 922 trillion yen (2^63 ten-thousandths).
inline const QString kAmountRangeText = QStringLiteral("約９２２兆円");

class AmountOverflow : public std::runtime_error {
public:
    AmountOverflow();
};

// Runs a computation on amounts: its value, or the failure of a sum that left
// the range.
template <typename Compute>
auto WithinAmountRange(Compute&& compute) -> Result<decltype(compute())> {
    try {
        return compute();
    } catch (const AmountOverflow& overflow) {
        return Failure{QString::fromUtf8(overflow.what())};
    }
}

class FixedAmount {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr FixedAmount() = default;
    static constexpr FixedAmount fromUnits(std::int64_t units) {
        FixedAmount a;
        a.units_ = units;
        return a;
    }
    // Rounds to four decimal places, a half to the even neighbour.
    static FixedAmount fromDouble(double value);
    // Reads a text with LeadingNumber's rules, exactly (no detour through
    // double); digits beyond the fourth decimal are rounded half to even.
    static FixedAmount parse(QStringView text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const;
    bool isZero() const { return units_ == 0; }

    FixedAmount operator+(FixedAmount other) const;
    FixedAmount operator-(FixedAmount other) const;
    FixedAmount& operator+=(FixedAmount other) { return *this = *this + other; }
    FixedAmount& operator-=(FixedAmount other) { return *this = *this - other; }
    friend constexpr bool operator==(FixedAmount, FixedAmount) = default;
    friend constexpr auto operator<=>(FixedAmount a, FixedAmount b) {
        return a.units_ <=> b.units_;
    }

private:
    std::int64_t units_ = 0;
};

// Whether a stored text is a figure as the program writes one: half-width
// blanks around an optional sign and digits with an optional fraction, or
// nothing at all (blank text is no figure, and reads as 0). The range is not
// looked at: FixedAmount::parse tells that.
bool IsAmountText(QStringView text);

// An amount as a user types it: blanks around it, an optional sign, an
// optional yen sign ("¥", "￥" or "\", before or after the sign), digits with
// commas between them, an optional decimal point with digits, an optional "円"
// at the end; full-width forms count as their half-width ones. Gives the text
// to keep (sign, digits and fraction only: "-1,234円" is "-1234"), or nullopt
// for anything else: "80万" is no amount, never 80.
std::optional<QString> ReadTypedAmount(QStringView typed);
// The refusal of a typed text that ReadTypedAmount does not read, under the
// given title.
Message NotAnAmount(const QString& typed, const QString& title);

// The text of a computed amount: "-" for negatives, digits without leading
// zeros or separators, a fraction only when the value is not whole.
QString PlainNumberText(FixedAmount value);
// Doubles are first rounded to 15 significant digits.
QString PlainNumberText(double value);

}  // namespace tallimo
