// Text helpers shared by every part of the program: width conversion, the
// number reader that all amount and account-number readers use, trimming and
// kana conversion.
#pragma once

#include <QString>
#include <QStringView>

namespace tallimo {

// Half-width to full-width: ASCII 0x21-0x7E to U+FF01-U+FF5E, the space to
// U+3000, half-width katakana to full-width katakana; a half-width voiced or
// semi-voiced mark joins the kana before it (ｶﾞ -> ガ).
QString ToFullWidth(QStringView text);

// The inverse mapping; characters without a half-width form stay as they are.
// Full-width voiced kana split into kana + mark (ガ -> ｶﾞ).
QString ToHalfWidth(QStringView text);

// Reads a number the way every reader of lines does: blanks (space, tab, CR,
// LF) are skipped wherever they stand, then an optional sign, digits and an
// optional decimal point with digits, up to the first other character. A text
// without leading digits gives 0.
double LeadingNumber(QStringView text);

// Removes half-width spaces and U+3000 at both ends.
QString TrimBlanks(QStringView text);
QStringView TrimBlanksView(QStringView text);
// The same at the end only.
QStringView TrimTrailingBlanksView(QStringView text);

// Hiragana <-> katakana (the ranges that have a counterpart).
QString HiraganaToKatakana(QStringView text);
QString KatakanaToHiragana(QStringView text);

inline constexpr QChar kIdeographicSpace{0x3000};

}  // namespace tallimo
