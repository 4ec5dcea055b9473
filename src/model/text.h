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

// The width of a text in cells of the fixed-pitch font: ASCII and the
// half-width katakana take one, every other character two.
qsizetype CellWidth(QStringView text);
// Appends `text` and then half-width spaces until it takes `cells` cells (a
// wider text is appended whole).
void AppendInCells(QString& out, QStringView text, qsizetype cells);
// The first characters of the text that take at most `cells` cells.
QString LeftCells(QStringView text, qsizetype cells);

// Hiragana <-> katakana (the ranges that have a counterpart).
QString HiraganaToKatakana(QStringView text);
QString KatakanaToHiragana(QStringView text);

inline constexpr QChar kIdeographicSpace{0x3000};

// Characters that must never stand inside a line of a file the program
// writes: C0 controls (CR, LF and TAB among them), DEL, C1 controls and the
// Unicode line and paragraph separators. A file reader would split the line
// at some of them and a later reader at others.
bool IsControlCharacter(QChar c);
// The position of the first such character, or -1.
qsizetype FindControlCharacter(QStringView text);

// Text entering the book: each line break (CR LF counted as one) and every
// other control character becomes a half-width space, so that words pasted
// from several lines stay apart.
QString ReplaceControlCharacters(QStringView text);
// The same for numbers, dates and account choices, where a space would only
// get in the way: the control characters are dropped.
QString RemoveControlCharacters(QStringView text);

// Dates and amounts as a Japanese keyboard may give them: full-width digits,
// "／", "－", "．", "，" and the minus sign U+2212 become their half-width
// forms; every other character stays as it is.
QString NarrowFigureText(QStringView text);

}  // namespace tallimo
