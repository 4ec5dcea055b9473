// The hand-off of a posting from the delivery-slip program: the key it relays
// as a text on the per-user socket, and the file it leaves the posting in.
#pragma once

#include "entry/fields.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tallimo {

// A key as the sender relays it: key code and shift state (1 Shift, 2 Ctrl,
// 4 Alt).
struct RelayedKey {
    int keyCode = 0;
    int shiftState = 0;
    friend bool operator==(const RelayedKey&, const RelayedKey&) = default;
};

// "123_1": the number before the first "_" is the key code, the number after
// it the shift state, each read as a leading number and rounded to a whole
// one. nullopt for a text without "_" (such as "SEND") or with a number
// outside the 16-bit range.
std::optional<RelayedKey> ParseRelayedKey(QStringView text);

enum class RelayedCommand {
    None,
    ReadHandOffFile,      // Shift+F12
    ConvertBusinessType,  // Ctrl+Shift+"/", on the trial-balance screen only
};

// What a relayed key asks for; the shift state must match exactly.
RelayedCommand CommandForKey(const RelayedKey& key);

// The hand-off file in the application data folder.
QString HandOffFilePath(const QString& appDataFolder);

// The posting of the hand-off file, as the entry bar is to show it.
struct HandOff {
    QString day;
    int debit = -1;  // account numbers; one no item carries leaves its field
    int credit = -1;
    QString tekiyou;
    QString kingaku;
    friend bool operator==(const HandOff&, const HandOff&) = default;
};

// The hand-off file is a handful of short lines: no more than this is read.
inline constexpr qint64 kMaxHandOffFileBytes = qint64{64} * 1024;

// Reads the first five lines (code page 932, ended by CR LF; a file without
// any CR LF is taken as ended by LF). "#$%&" in the date, the description and
// the amount stands for ",". The texts are cleaned as typed text is: a line
// break or control character inside the description becomes a space, inside
// the date or amount it is dropped. nullopt when the file is missing, is no
// regular file, or does not hold five whole lines within the first
// kMaxHandOffFileBytes.
std::optional<HandOff> ReadHandOffFile(const QString& path);
std::optional<HandOff> ParseHandOff(QByteArrayView data);

// The entry fields with the hand-off's values in them; an account number that
// no item carries leaves its field as it was. An amount too long for its
// field with its separators comes without them; one still too long is for
// the caller to refuse (HandOffAmountTooLong).
EntryFields FillEntryFromHandOff(const HandOff& handOff, const QStringList& accountItems,
                                 EntryFields fields);
inline bool HandOffAmountTooLong(const EntryFields& fields) {
    return fields.kingaku.size() > kKingakuFieldLimit;
}

}  // namespace tallimo
