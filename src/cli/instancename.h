// The name of the per-user local socket that the running desktop program
// listens on. The desktop program (server) and `tallimo-cli send` (client)
// must agree on it, so both take it from here.
#pragma once

#include <QString>

#include <unistd.h>

namespace tallimo {

inline QString InstanceSocketName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
    // Without a user name in the environment the numeric user id still keeps
    // two users on one machine apart.
    if (user.isEmpty()) user = QString::number(::getuid());
    return QStringLiteral("tallimo-%1").arg(user);
}

}  // namespace tallimo
