// Windows code page 932 (Shift_JIS) conversion through glibc iconv.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallimo::cp932 {

// Decodes as Windows does (0x8160 -> U+FF5E, 0x815F -> U+FF3C). A byte
// sequence that is not code page 932 decodes to U+FFFD.
QString decode(QByteArrayView bytes);
// The same into `into`, whose storage is kept from call to call: a reader
// going through a million lines decodes each without an allocation.
void decode(QByteArrayView bytes, QString& into);

// Encodes; nullopt when a character cannot be held. Accepts what Linux input
// methods type (U+301C wave dash, U+2212 minus) for the same bytes.
std::optional<QByteArray> encode(QStringView text);

// Encodes into `out`, which has room for two bytes a character, only when the
// bytes decode back to exactly this text (not for the characters encode()
// folds onto another's bytes, such as U+301C); returns the number of bytes
// written, or -1. What is kept as bytes then reads back as it was given.
qsizetype encodeExact(QStringView text, char* out);

// The first character of the text that code page 932 cannot hold, or an empty
// string when every character can be held.
QString firstUnencodable(QStringView text);

// Japanese message naming the character and what to do, for refusals; it
// speaks of the character, not of code pages.
QString unencodableMessage(const QString& character);

}  // namespace tallimo::cp932
