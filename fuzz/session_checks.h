// What must hold for any input to the session layer's small readers: the
// hand-off file, the text relayed on the socket and the settings file. Each
// returns (no crash, no hang) and gives only what the program can use.
// Shared by the fuzz targets and the test that replays their corpora.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tallimo {

// Each is empty when every rule holds; otherwise which one was broken.
QString CheckHandOffReader(QByteArrayView data);
QString CheckRelayedMessage(QByteArrayView data);
// Reads the bytes as the settings file at path (written there first).
QString CheckSettingsReader(QByteArrayView data, const QString& path);

}  // namespace tallimo
