// The toolbar commands that reach outside the program: the help page, the
// maker's web site and the delivery-slip companion. No widgets: what they ask
// of the desktop comes through DesktopHooks, their questions through the
// Prompter.
#pragma once

#include "session/prompter.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tallimo {

// The help page, installed with the program (InstalledFile).
inline const QString kHelpPageName = QStringLiteral("mirnov.htm");
// The delivery-slip companion in the program folder, and the caption of its
// main window.
inline const QString kDeliveryCompanion = QStringLiteral("quvesh");
inline const QString kDeliveryCompanionWindow = QStringLiteral("Pelkado[Rinpaso]");

struct DesktopHooks {
    // Hands a file or an address to the desktop's default handler; false
    // when no handler took it.
    std::function<bool(const QString& fileOrUrl)> open;
    // Starts a program with an argument list (never through a shell) without
    // waiting for it; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments,
                       const QString& workingFolder)>
        start;
    // Brings the window with this caption to the front once it shows; says
    // nothing when it never does or the window system does not allow it.
    std::function<void(const QString& windowCaption)> raise;
};

// Opens the help page found beside the program or in its shared folder.
void OpenHelpPage(const QString& programFolder, const DesktopHooks& desktop, Prompter& prompter);
// Opens the maker's web site.
void OpenWebSite(const QString& address, const DesktopHooks& desktop, Prompter& prompter);
// Starts the delivery-slip companion from the program folder and brings its
// window to the front; when it is not installed, offers its web site.
void StartDeliveryCompanion(const QString& programFolder, int majorVersion, const QString& webSite,
                            const DesktopHooks& desktop, Prompter& prompter);

}  // namespace tallimo
