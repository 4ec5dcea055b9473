// The rules of the main window that need no widget: design units, the list
// font size, the cut-off stepping and the window placement.
#pragma once

#include "model/date.h"
#include "session/settings.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallimo {

inline constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr int Twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Below these outer sizes a resize keeps the previous layout.
inline constexpr int kMinLayoutWidthTwips = 10000;
inline constexpr int kMinLayoutHeightTwips = 6300;
bool LayoutAllowed(int outerWidthPx, int outerHeightPx);

// The list font size a list width calls for: 9 points at 798 pixels,
// proportionally, whole points only, at most 12.
double ListFontSizeForWidth(int listWidthPx);
// The font-size toggle: 9 becomes 12, anything else 9.
double ToggledListFontSize(double current);

// The cut-off box's arrow keys, which step like the date field's. nullopt when
// the text is no date (there is nothing to step from) or the step leaves the
// calendar.
std::optional<QString> StepCutOff(QStringView text, DateStep step);

// "Ver. " + major + "." + minor as two digits + five spaces.
QString VersionText(int major, int minor);

// Where the window goes at start-up.
struct Placement {
    bool maximised = true;
    std::optional<QRect> normalGeometry;  // pixels; nullopt: centred default
};
// Placement from the settings; started with arguments, the default placement.
Placement PlacementFor(const AppSettings& settings, bool startedWithArguments);
// A placement read from the settings may lie far off the screens of today
// (another monitor, a hand-edited file): the window's rectangle, in pixels,
// put onto the available area of the screen it overlaps most (the first
// screen when it overlaps none), shrunk to that area where it is larger and
// moved in where it sticks out. No screens: the rectangle as it is.
QRect FitOntoScreens(const QRect& window, const QList<QRect>& availableAreas);
// The default inner size: 11970 x 8295 twips.
inline constexpr int kDefaultWidthTwips = 11970;
inline constexpr int kDefaultHeightTwips = 8295;

}  // namespace tallimo
