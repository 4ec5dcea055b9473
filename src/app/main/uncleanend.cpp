#include "app/main/uncleanend.h"

#include "app/main/mainwindow.h"
#include "session/endsignals.h"

#include <QGuiApplication>

#include <cstdlib>

namespace tallimo {

void KeepBookAtUncleanEnd(QGuiApplication& app, EndSignals& endSignals, MainWindow& window) {
    // Ended from outside, the program ends at once once the copy is kept: a
    // question or flow left open must not go on to write files while the
    // system goes down.
    QObject::connect(&endSignals, &EndSignals::endRequested, &window, [&window] {
        window.keepForUncleanEnd();
        std::_Exit(0);
    });
    // The desktop session asks before it ends; the user may not be there to
    // answer a save question, so the recovery copy stands in for one.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window] { window.keepForUncleanEnd(); });
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &window,
                     [&window] { window.keepForUncleanEnd(); });
}

}  // namespace tallimo
