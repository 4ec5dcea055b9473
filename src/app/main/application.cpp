#include "app/main/application.h"

#include <QGuiApplication>

namespace tallimo {

void SetApplicationIdentity() {
    QGuiApplication::setApplicationName(QStringLiteral("tallimo"));
    QGuiApplication::setApplicationDisplayName(QString());
    // Lets the desktop match the window with the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tallimo"));
}

}  // namespace tallimo
