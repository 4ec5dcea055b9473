#include "session/handoff.h"

#include "entry/accountfield.h"
#include "model/cp932.h"
#include "model/log.h"
#include "model/text.h"
#include "storage/regularfile.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace tallimo {

namespace {

// A leading number rounded to the nearest whole number, ties to even, or
// nullopt outside [lo, hi].
std::optional<int> WholeNumberIn(QStringView text, double lo, double hi) {
    const double n = std::nearbyint(LeadingNumber(text));
    if (!(n >= lo && n <= hi)) return std::nullopt;
    return int(n);
}

int AccountNumber(QStringView line) {
    return WholeNumberIn(line, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
        .value_or(-1);
}

QString WithCommas(QStringView line) {
    return line.toString().replace(QStringLiteral("#$%&"), QStringLiteral(","));
}

}  // namespace

std::optional<RelayedKey> ParseRelayedKey(QStringView text) {
    const qsizetype bar = text.indexOf(QLatin1Char('_'));
    if (bar < 0) return std::nullopt;
    const auto key = WholeNumberIn(text.left(bar), -32768, 32767);
    const auto shift = WholeNumberIn(text.mid(bar + 1), -32768, 32767);
    if (!key || !shift) return std::nullopt;
    return RelayedKey{*key, *shift};
}

RelayedCommand CommandForKey(const RelayedKey& key) {
    if (key.keyCode == 123 && key.shiftState == 1) return RelayedCommand::ReadHandOffFile;
    if (key.keyCode == 191 && key.shiftState == 3) return RelayedCommand::ConvertBusinessType;
    return RelayedCommand::None;
}

QString HandOffFilePath(const QString& appDataFolder) {
    return appDataFolder + QStringLiteral("/pvtz.sys");
}

std::optional<HandOff> ParseHandOff(QByteArrayView data) {
    // Bytes beyond the limit are never looked at; a line cut there is no
    // whole line.
    const bool cut = data.size() > kMaxHandOffFileBytes;
    if (cut) data = data.first(kMaxHandOffFileBytes);
    const QByteArrayView end =
        data.indexOf("\r\n") >= 0 ? QByteArrayView("\r\n") : QByteArrayView("\n");
    QList<QByteArrayView> lines;
    qsizetype pos = 0;
    while (lines.size() < 5) {
        const qsizetype next = data.indexOf(end, pos);
        if (next < 0) {
            if (cut || pos >= data.size()) break;
            lines.append(data.sliced(pos));
            break;
        }
        lines.append(data.sliced(pos, next - pos));
        pos = next + end.size();
    }
    if (lines.size() < 5) return std::nullopt;

    HandOff h;
    h.day = RemoveControlCharacters(WithCommas(cp932::decode(lines[0])));
    h.debit = AccountNumber(cp932::decode(lines[1]));
    h.credit = AccountNumber(cp932::decode(lines[2]));
    h.tekiyou = ReplaceControlCharacters(WithCommas(cp932::decode(lines[3])));
    h.kingaku = RemoveControlCharacters(WithCommas(cp932::decode(lines[4])));
    return h;
}

std::optional<HandOff> ReadHandOffFile(const QString& path) {
    // A pipe or device put in the file's place must not block the window.
    if (!QFile::exists(path) || !CheckRegularFile(path, FileUse::Read).ok()) {
        qCWarning(lcHandOff).noquote()
            << QStringLiteral("受け渡しファイルがないか、普通のファイルではありません: %1")
                   .arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHandOff).noquote()
            << QStringLiteral("受け渡しファイルを開けません: %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    std::optional<HandOff> handOff = ParseHandOff(file.read(kMaxHandOffFileBytes + 1));
    if (handOff)
        qCInfo(lcHandOff).noquote() << QStringLiteral("受け渡しファイルを読みました: %1").arg(path);
    else
        qCWarning(lcHandOff).noquote()
            << QStringLiteral("受け渡しファイルの形が違います: %1").arg(path);
    return handOff;
}

EntryFields FillEntryFromHandOff(const HandOff& handOff, const QStringList& accountItems,
                                 EntryFields fields) {
    fields.day = handOff.day;
    if (const auto item = SelectAccountByNumber(accountItems, handOff.debit))
        fields.debit = accountItems[*item];
    if (const auto item = SelectAccountByNumber(accountItems, handOff.credit))
        fields.credit = accountItems[*item];
    fields.tekiyou = handOff.tekiyou;
    // The separators go before the field's limit would cut the amount: a
    // tenth of the amount must never stand in the field.
    fields.kingaku = handOff.kingaku;
    if (fields.kingaku.size() > kKingakuFieldLimit) fields.kingaku.remove(QLatin1Char(','));
    return fields;
}

}  // namespace tallimo
