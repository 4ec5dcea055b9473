#include "session/settings.h"

#include "model/cp932.h"
#include "model/message.h"
#include "model/text.h"
#include "storage/atomicwrite.h"
#include "storage/bookfields.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tallimo {

namespace {

const QString kMissing = QStringLiteral("*****");
constexpr qint64 kMaxSettingsBytes = qint64{64} * 1024;

// LeadingNumber, cut toward zero and held inside the field's range: a number
// too large for its field would otherwise wrap into a wrong placement.
long long ReadNumber(const QString& line, long long lo, long long hi) {
    const double v = std::trunc(LeadingNumber(line));
    if (std::isnan(v)) return 0;
    return static_cast<long long>(std::clamp(v, double(lo), double(hi)));
}

constexpr long long kInt32Min = std::numeric_limits<int>::min();
constexpr long long kInt32Max = std::numeric_limits<int>::max();

std::optional<int> ReadPlacement(const QString& line, int minimum) {
    if (line == kMissing) return std::nullopt;
    return int(std::max<long long>(ReadNumber(line, kInt32Min, kInt32Max), minimum));
}

}  // namespace

std::optional<AppSettings> ReadSettings(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Eight short lines; a settings file is never larger than this.
    return ParseSettings(file.read(kMaxSettingsBytes));
}

std::optional<AppSettings> ParseSettings(QByteArrayView bytes) {
    QStringList lines;
    while (lines.size() < 8 && !bytes.isEmpty()) {
        qsizetype end = bytes.indexOf('\n');
        QByteArrayView raw = end < 0 ? bytes : bytes.first(end);
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
        lines.append(cp932::decode(raw));
    }

    AppSettings s;
    const auto line = [&lines](int n) -> std::optional<QString> {
        if (n > lines.size()) return std::nullopt;
        return lines[n - 1];
    };
    // An empty name is no name: left empty it would name the data folder itself.
    // A lone CR or a tab inside a line would be refused by the writer at every
    // close; the two texts are cleaned as they come in.
    // Blank once cleaned counts as empty too, as it will when read again.
    if (auto l = line(1)) {
        QString name = ReplaceControlCharacters(*l);
        if (!TrimBlanks(name).isEmpty()) s.lastFileName = std::move(name);
    }
    if (auto l = line(2)) s.reservedLine = ReplaceControlCharacters(*l);
    // The number is kept as stored, so that it is written back unchanged.
    if (auto l = line(3)) s.listLineSpacing = (*l == kMissing) ? 1 : int(ReadNumber(*l, 0, 255));
    if (auto l = line(4))
        s.windowState = (*l == kMissing) ? WindowState::Maximised
                                         : WindowState(int(ReadNumber(*l, -32768, 32767)));
    if (auto l = line(5)) s.windowWidth = ReadPlacement(*l, 10000);
    if (auto l = line(6)) s.windowHeight = ReadPlacement(*l, 6300);
    if (auto l = line(7)) s.windowLeft = ReadPlacement(*l, 0);
    if (auto l = line(8)) s.windowTop = ReadPlacement(*l, 0);
    if (!cp932::firstUnencodable(s.lastFileName + s.reservedLine).isEmpty()) return std::nullopt;
    return s;
}

StartSettings LoadStartSettings(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return {};
    if (std::optional<AppSettings> read = ReadSettings(path)) return {std::move(*read), {}};
    const QString aside = path + kUnusableSettingsSuffix;
    QFile::remove(aside);
    const bool moved = QFile::rename(path, aside);
    QString text = QStringLiteral("設定ファイル %1 を読み込めませんでした。").arg(path) + kCrLf;
    text += moved ? QStringLiteral("%1 として残し、初めの設定で始めます").arg(aside)
                  : QStringLiteral("初めの設定で始めます");
    return {std::nullopt, text};
}

Result<void> WriteSettings(const QString& path, const AppSettings& s) {
    const auto fail = [](const QString& message) { return Failure{message}; };
    if (FindControlCharacter(s.lastFileName) >= 0)
        return fail(
            ControlCharacterMessage(QStringLiteral("設定ファイルの最後に開いたファイル名")));
    if (FindControlCharacter(s.reservedLine) >= 0)
        return fail(ControlCharacterMessage(QStringLiteral("設定ファイルの2行目")));
    QStringList lines;
    lines << (s.lastFileName.isEmpty() ? kUntitledName : s.lastFileName) << s.reservedLine
          << QString::number(s.listLineSpacing) << QString::number(int(s.windowState))
          << QString::number(s.windowWidth.value_or(0))
          << QString::number(s.windowHeight.value_or(0))
          << QString::number(s.windowLeft.value_or(0)) << QString::number(s.windowTop.value_or(0));
    for (int i = 0; i < 14; ++i) lines << kMissing;

    QString text = lines.join(QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    const std::optional<QByteArray> bytes = cp932::encode(text);
    if (!bytes) return fail(cp932::unencodableMessage(cp932::firstUnencodable(text)));

    return ReplaceFileAtomically(path, *bytes, [&path](const QString& reason) {
        return QStringLiteral("設定ファイル %1 を書き込めませんでした（%2）").arg(path, reason);
    });
}

}  // namespace tallimo
