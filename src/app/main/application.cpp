#include "app/main/application.h"

#include <QGuiApplication>

namespace tallimo {

void SetApplicationIdentity() {
    QGuiApplication::setApplicationName(QStringLiteral("tallimo"));
    QGuiApplication::setApplicationDisplayName(QString());
}

}  // namespace tallimo
