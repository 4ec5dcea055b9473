// The help page, the web site and the delivery-slip companion, with a
// recording desktop.
#include "session/outsidecommands.h"

#include "support/apphome.h"
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace tallimo {
namespace {

const QString kSite = QStringLiteral("https://tallimo.example/");

struct Outside : ::testing::Test {
    test::TempHome home;
    test::ScriptedPrompter prompter;
    QStringList opened, started, raised, startFolders;
    bool opens = true, starts = true;
    DesktopHooks desktop{
        [this](const QString& what) {
            opened.append(what);
            return opens;
        },
        [this](const QString& program, const QStringList& args, const QString& folder) {
            EXPECT_TRUE(args.isEmpty());
            started.append(program);
            startFolders.append(folder);
            return starts;
        },
        [this](const QString& caption) { raised.append(caption); }};

    void install(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void startCompanion() { StartDeliveryCompanion(home.program, 4, kSite, desktop, prompter); }
};

TEST_F(Outside, HelpPageBesideTheProgramOrInTheSharedFolder) {
    // Missing everywhere: the user is told, nothing is opened.
    OpenHelpPage(home.program, desktop, prompter);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("mirnov.htm")));

    // The installed layout: bin/../share/tallimo.
    const QString shared =
        QDir::cleanPath(home.program + QStringLiteral("/../share/tallimo/mirnov.htm"));
    install(shared);
    OpenHelpPage(home.program, desktop, prompter);
    EXPECT_EQ(opened, QStringList{shared});

    // Beside the program wins; a desktop without a handler is reported.
    install(home.program + QStringLiteral("/mirnov.htm"));
    opens = false;
    OpenHelpPage(home.program, desktop, prompter);
    EXPECT_EQ(opened.last(), home.program + QStringLiteral("/mirnov.htm"));
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("説明書（") + opened.last()));
}

TEST_F(Outside, MissingCompanionOffersTheWebSite) {
    const QString question = QStringLiteral(
        "PelkadoVer4 はインストールされていません。\r\n"
        "インストールしますか？");
    prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
    startCompanion();
    EXPECT_TRUE(opened.isEmpty());
    startCompanion();
    EXPECT_EQ(opened, QStringList{kSite});
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(prompter.asked.size(), 2);
    for (const Message& m : prompter.asked) {
        EXPECT_EQ(m.text, question);
        EXPECT_EQ(m.icon, MessageIcon::None);
        EXPECT_EQ(m.buttons, MessageButtons::YesNo);
        EXPECT_EQ(m.title, QStringLiteral("Tallimo[Rinpaso]"));
    }

    // A browser that cannot be started is reported rather than ignored.
    opens = false;
    OpenWebSite(kSite, desktop, prompter);
    EXPECT_TRUE(prompter.last().text.contains(kSite));
}

TEST_F(Outside, CompanionStartsInTheProgramFolderAndIsRaised) {
    const QString program = home.program + QStringLiteral("/quvesh");
    install(program);
    startCompanion();
    EXPECT_EQ(started, QStringList{program});
    EXPECT_EQ(startFolders, QStringList{home.program});
    EXPECT_EQ(raised, QStringList{QStringLiteral("Pelkado[Rinpaso]")});
    EXPECT_TRUE(prompter.asked.isEmpty());

    // One that will not start is reported, and no window is looked for.
    starts = false;
    startCompanion();
    EXPECT_EQ(raised.size(), 1);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(prompter.last().text.contains(program));
}

}  // namespace
}  // namespace tallimo
