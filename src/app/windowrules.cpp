#include "app/windowrules.h"

#include "model/date.h"

#include <algorithm>
#include <cmath>

namespace tallimo {

bool LayoutAllowed(int outerWidthPx, int outerHeightPx) {
    return Twips(outerWidthPx) >= kMinLayoutWidthTwips &&
           Twips(outerHeightPx) >= kMinLayoutHeightTwips;
}

double ListFontSizeForWidth(int listWidthPx) {
    // Multiplied first, so that 1064 pixels give exactly 12.
    return std::min(12.0, std::floor(listWidthPx * 9.0 / 798.0));
}

double ToggledListFontSize(double current) {
    return current == 9.0 ? 12.0 : 9.0;
}

SecondRow SecondRowFor(Screen screen) {
    switch (screen) {
        case Screen::Ledger:
            return {true, false};
        case Screen::TrialBalance:
            return {false, true};
        case Screen::Journal:
            break;
    }
    return {};
}

std::optional<QString> StepCutOff(QStringView text, DateStep step) {
    const std::optional<QDate> date = ParseDate(text);
    if (!date) return std::nullopt;
    const std::optional<QDate> stepped = StepDate(*date, step);
    if (!stepped) return std::nullopt;
    return FormatDate(*stepped);
}

QString VersionText(int major, int minor) {
    return QStringLiteral("Ver. %1.%2     ").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

Placement PlacementFor(const AppSettings& s, bool startedWithArguments) {
    Placement p;
    if (startedWithArguments) {
        p.maximised = false;
        return p;
    }
    if (s.windowState != 0) return p;  // minimised and maximised both open maximised
    p.maximised = false;
    if (s.windowWidth && s.windowHeight && s.windowLeft && s.windowTop)
        p.normalGeometry =
            QRect(Px(*s.windowLeft), Px(*s.windowTop), Px(*s.windowWidth), Px(*s.windowHeight));
    return p;
}

}  // namespace tallimo
