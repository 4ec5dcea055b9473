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

// The first character of the text that code page 932 cannot hold, or an empty
// string when every character can be held.
QString firstUnencodable(QStringView text);

// Japanese message naming the character and what to do, for refusals; it
// speaks of the character, not of code pages.
QString unencodableMessage(const QString& character);

}  // namespace tallimo::cp932
