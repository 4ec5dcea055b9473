// The per-user settings file "zubrika.ini": the last file, the row spacing of
// the lists and the placement of the main window.
#pragma once

#include "model/result.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tallimo {

inline const QString kUntitledName = QStringLiteral("無題");

// How the window was left. The stored number is kept as it was read, so
// other values than these three may stand here and are written back as
// they came.
enum class WindowState : int { Normal = 0, Minimised = 1, Maximised = 2 };

struct AppSettings {
    QString lastFileName = kUntitledName;
    QString reservedLine;
    // 0 or 1 in use; any other stored number (up to 255) is kept as it is and
    // the lists cap what they make of it.
    int listLineSpacing = 1;
    WindowState windowState = WindowState::Maximised;
    // Twips; unset when the file had "*****" or there was no file.
    std::optional<int> windowWidth, windowHeight, windowLeft, windowTop;
};

// Reads lines 1 to 8. Missing lines keep their defaults; the minimums (width
// 10000, height 6300, left and top 0) are applied here and only here. nullopt
// when the file is no regular file (a FIFO would hang the start), cannot be
// opened, or holds texts that are not code page 932 (they could never be
// written back).
std::optional<AppSettings> ReadSettings(const QString& path);
// The same for the bytes of a file.
std::optional<AppSettings> ParseSettings(QByteArrayView bytes);

// The settings at start-up. A file that is there but cannot be used is set
// aside (renamed, the message names the new name) so the defaults written
// over it later lose nothing and it is not met again at every start.
struct StartSettings {
    std::optional<AppSettings> settings;  // nullopt: no usable file
    QString setAsideMessage;              // empty unless a file was set aside
};
StartSettings LoadStartSettings(const QString& path);
inline const QString kUnusableSettingsSuffix = QStringLiteral(".破損");

// Writes the 22 lines in code page 932 with CR LF, replacing the file
// atomically. Fails when it cannot, or when a text holds a line break or
// another control character (the file is then left as it was).
Result<void> WriteSettings(const QString& path, const AppSettings& settings);

}  // namespace tallimo
