// The ways the desktop program is ended without its close: the end signals
// and the desktop session's end. Each keeps the unsaved book as the recovery
// copy and writes the settings.
#pragma once

class QGuiApplication;

namespace tallimo {

class EndSignals;
class MainWindow;

void KeepBookAtUncleanEnd(QGuiApplication& app, EndSignals& endSignals, MainWindow& window);

}  // namespace tallimo
