#include "app/platform/desktop.h"

#include "app/platform/windowraise.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tallimo {

bool OpenWithDesktop(const QString& fileOrUrl) {
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl(fileOrUrl, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

DesktopHooks SystemDesktop() {
    return DesktopHooks{
        OpenWithDesktop,
        [](const QString& program, const QStringList& arguments, const QString& folder) {
            return QProcess::startDetached(program, arguments, folder);
        },
        RaiseWindowWhenShown};
}

}  // namespace tallimo
