#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

// The session layer runs without a window system: a core application is all
// its sockets and timers need.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Never the real home folder, even before a test sets its own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
