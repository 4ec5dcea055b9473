#include "session/windowrules.h"
#include "app/main/mainwindow.h"
#include "storage/bookfile.h"
#include "support/desk.h"

#include <gtest/gtest.h>

#include <QScreen>

namespace tallimo {
namespace {

TEST(FitOntoScreens, PlacementFromTheSettingsLandsOnAScreen) {
    const QRect hd(0, 0, 1920, 1040);        // the first screen, less its panel
    const QRect right(1920, 0, 1280, 1024);  // a second screen on its right
    struct Case {
        const char* what;
        QRect window;
        QList<QRect> screens;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", {100, 50, 800, 600}, {hd}, {100, 50, 800, 600}},
        {"far right and below", {90000, 70000, 800, 600}, {hd}, {1120, 440, 800, 600}},
        {"far left and above", {-5000, -3000, 800, 600}, {hd}, {0, 0, 800, 600}},
        {"sticking out", {1500, 900, 800, 600}, {hd}, {1120, 440, 800, 600}},
        {"larger than the screen", {10, 10, 143165576, 9000}, {hd}, {0, 0, 1920, 1040}},
        {"on the second screen", {2000, 100, 800, 600}, {hd, right}, {2000, 100, 800, 600}},
        {"mostly on the second", {1800, 100, 800, 600}, {hd, right}, {1920, 100, 800, 600}},
        {"off every screen: the first", {9000, 9000, 800, 600}, {right, hd}, {2400, 424, 800, 600}},
        {"no screen known", {9000, 9000, 800, 600}, {}, {9000, 9000, 800, 600}},
        {"offset screen", {0, 0, 800, 600}, {QRect(100, 30, 1000, 500)}, {100, 30, 800, 500}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitOntoScreens(c.window, c.screens), c.expected) << c.what;
    }
}

TEST(FitOntoScreens, TheWindowComesUpOnTheScreen) {
    test::Desk d;
    test::TempHome& home = d.home;
    ASSERT_TRUE(WriteBook(home.data(QStringLiteral("商店2024")), AccountBook{}).ok());
    // Far below and right of any screen, and larger than one.
    AppSettings s;
    s.lastFileName = QStringLiteral("商店2024");
    s.windowState = WindowState::Normal;
    s.windowWidth = 15 * 5000;
    s.windowHeight = 15 * 4000;
    s.windowLeft = 15 * 900000;
    s.windowTop = 15 * 700000;
    ASSERT_TRUE(WriteSettings(home.folders.settings, s));

    MainWindow& w = d.start();
    w.showAsPlaced();
    ASSERT_NE(w.screen(), nullptr);
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width()
        << "x" << w.frameGeometry().height();
}

}  // namespace
}  // namespace tallimo
