#include "session_checks.h"

#include "model/chart.h"
#include "model/cp932.h"
#include "model/text.h"
#include "session/handoff.h"
#include "session/settings.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace tallimo {

namespace {

bool HoldsControl(QStringView text) {
    return FindControlCharacter(text) >= 0;
}

}  // namespace

QString CheckHandOffReader(QByteArrayView data) {
    const std::optional<HandOff> handOff = ParseHandOff(data);
    if (!handOff) return {};
    // The texts go straight into the entry fields, which never hold a line
    // break or a control character.
    if (HoldsControl(handOff->day)) return QStringLiteral("control character in the date");
    if (HoldsControl(handOff->tekiyou))
        return QStringLiteral("control character in the description");
    if (HoldsControl(handOff->kingaku)) return QStringLiteral("control character in the amount");
    // Any account number, however wild, leaves the fields as they were or
    // picks an item of the list.
    const QStringList items{QStringLiteral("00 現金"), QStringLiteral("01 当座預金"),
                            QStringLiteral("86 雑損失")};
    EntryFields before;
    before.debit = QStringLiteral("before");
    before.credit = QStringLiteral("before");
    const EntryFields filled = FillEntryFromHandOff(*handOff, items, before);
    for (const QString& account : {filled.debit, filled.credit})
        if (account != before.debit && !items.contains(account))
            return QStringLiteral("account outside the list: %1").arg(account);
    return {};
}

QString CheckRelayedMessage(QByteArrayView data) {
    // The relay decodes the bytes of a connection as code page 932 and the
    // window reads the key from that text.
    const QString text = cp932::decode(data);
    const std::optional<RelayedKey> key = ParseRelayedKey(text);
    if (!key) return {};
    if (key->keyCode < -32768 || key->keyCode > 32767 || key->shiftState < -32768 ||
        key->shiftState > 32767)
        return QStringLiteral("key outside the 16-bit range");
    // The key as a sender writes it reads back the same.
    const QString written = QStringLiteral("%1_%2").arg(key->keyCode).arg(key->shiftState);
    if (ParseRelayedKey(written) != key)
        return QStringLiteral("key does not read back: %1").arg(written);
    (void)CommandForKey(*key);
    return {};
}

QString CheckSettingsReader(QByteArrayView data, const QString& path) {
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(data.data(), data.size()) != data.size())
            return {};  // the fuzzer's own temporary file, not the reader's fault
    }
    const std::optional<AppSettings> settings = ReadSettings(path);
    // The reader sets a file aside only when its texts are not code page 932
    // (they could never be written back): the bytes it reads (the first
    // 64 KiB) then hold something that does not decode.
    if (!settings) {
        if (cp932::decode(data.first(std::min<qsizetype>(data.size(), 64 * 1024)))
                .contains(QChar(0xFFFD)))
            return {};
        return QStringLiteral("a file of code page 932 text gave no settings");
    }
    if (settings->listLineSpacing < 0 || settings->listLineSpacing > 255)
        return QStringLiteral("line spacing %1").arg(settings->listLineSpacing);
    // The minimums hold whatever the file says, so a window is never placed
    // smaller than the program can show or off the left and top of the screen.
    const struct {
        const std::optional<int>& value;
        int minimum;
        const char* name;
    } placements[] = {{settings->windowWidth, 10000, "width"},
                      {settings->windowHeight, 6300, "height"},
                      {settings->windowLeft, 0, "left"},
                      {settings->windowTop, 0, "top"}};
    for (const auto& p : placements)
        if (p.value && *p.value < p.minimum)
            return QStringLiteral("%1 below its minimum: %2")
                .arg(QLatin1String(p.name))
                .arg(*p.value);
    if (settings->lastFileName.isEmpty()) return QStringLiteral("empty last file name");
    // The texts are written back at every close; a control character would
    // make that fail each time.
    if (HoldsControl(settings->lastFileName) || HoldsControl(settings->reservedLine))
        return QStringLiteral("control character in a text");
    // What was read is written back at the close, and read again as it was.
    const QString back = path + QStringLiteral(".back");
    if (const Result<void> written = WriteSettings(back, *settings); !written)
        return QStringLiteral("cannot be written back: %1").arg(written.message());
    const std::optional<AppSettings> again = ReadSettings(back);
    if (!again || again->lastFileName != settings->lastFileName ||
        again->reservedLine != settings->reservedLine ||
        again->listLineSpacing != settings->listLineSpacing ||
        again->windowState != settings->windowState)
        return QStringLiteral("written back, reads differently");
    return {};
}

}  // namespace tallimo
