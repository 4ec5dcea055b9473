#include "session/windowrules.h"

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
    // Minimised and maximised (and any other number) both open maximised.
    if (s.windowState != WindowState::Normal) return p;
    p.maximised = false;
    if (s.windowWidth && s.windowHeight && s.windowLeft && s.windowTop)
        p.normalGeometry =
            QRect(Px(*s.windowLeft), Px(*s.windowTop), Px(*s.windowWidth), Px(*s.windowHeight));
    return p;
}

QRect FitOntoScreens(const QRect& window, const QList<QRect>& availableAreas) {
    if (availableAreas.isEmpty()) return window;
    QRect area = availableAreas.first();
    long long best = 0;
    for (const QRect& a : availableAreas) {
        const QRect common = a.intersected(window);
        const long long overlap = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (overlap > best) {
            best = overlap;
            area = a;
        }
    }
    const int width = std::clamp(window.width(), 1, std::max(1, area.width()));
    const int height = std::clamp(window.height(), 1, std::max(1, area.height()));
    // Widened before the subtraction: a left edge far out must not wrap.
    const auto place = [](int pos, int size, int lo, int room) {
        return int(std::clamp<long long>(pos, lo, std::max<long long>(lo, 1LL * lo + room - size)));
    };
    return QRect(place(window.left(), width, area.left(), area.width()),
                 place(window.top(), height, area.top(), area.height()), width, height);
}

}  // namespace tallimo
