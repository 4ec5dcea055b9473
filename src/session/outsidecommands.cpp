#include "session/outsidecommands.h"

#include "storage/folders.h"

#include <QDir>
#include <QFileInfo>

namespace tallimo {

namespace {

void Tell(Prompter& prompter, const QString& text) {
    prompter.ask(Message{text, MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption});
}

}  // namespace

void OpenHelpPage(const QString& programFolder, const DesktopHooks& desktop, Prompter& prompter) {
    const QString page = InstalledFile(programFolder, kHelpPageName);
    if (!QFileInfo(page).isFile()) {
        Tell(prompter, QStringLiteral("説明書（%1）が見つかりません。").arg(kHelpPageName) + kCrLf +
                           QStringLiteral("Tallimo をインストールし直してください。"));
        return;
    }
    if (!desktop.open(page))
        Tell(prompter, QStringLiteral("説明書（%1）を開けませんでした。").arg(page) + kCrLf +
                           QStringLiteral("HTML ファイルを開くブラウザが設定されているか"
                                          "確かめてください。"));
}

void OpenWebSite(const QString& address, const DesktopHooks& desktop, Prompter& prompter) {
    if (!desktop.open(address))
        Tell(prompter, QStringLiteral("ホームページ（%1）を開けませんでした。").arg(address) +
                           kCrLf + QStringLiteral("ブラウザが設定されているか確かめてください。"));
}

void StartDeliveryCompanion(const QString& programFolder, int majorVersion, const QString& webSite,
                            const DesktopHooks& desktop, Prompter& prompter) {
    // The companion starts in the program folder, where it finds its own
    // files; this program's own working folder is left alone.
    const QString program = QDir(programFolder).filePath(kDeliveryCompanion);
    if (QFileInfo(program).isFile()) {
        if (desktop.start(program, {}, programFolder))
            desktop.raise(kDeliveryCompanionWindow);
        else
            Tell(prompter, QStringLiteral("Pelkado（%1）を起動できませんでした。").arg(program));
        return;
    }
    const Message question{
        QStringLiteral("PelkadoVer%1 はインストールされていません。").arg(majorVersion) + kCrLf +
            QStringLiteral("インストールしますか？"),
        MessageIcon::None, MessageButtons::YesNo, kMainCaption};
    if (prompter.ask(question) == MessageAnswer::Yes) OpenWebSite(webSite, desktop, prompter);
}

}  // namespace tallimo
