// Replays the seed corpora of the session layer's fuzz targets, and every
// input that once broke one of them, on every run and without clang.
#include "session_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tallimo {
namespace {

// Each target's corpus and regressions files are passed to its check, which must return an empty
// string; any other text fails the test and is printed.
TEST(SessionFuzzCorpus, EveryInputKeepsTheRules) {
    QTemporaryDir temp;
    // One path inside the temporary folder, handed to the settings check for every settings input.
    const QString settingsPath = temp.filePath(QStringLiteral("zubrika.ini"));
    const struct {
        const char* target;
        std::function<QString(const QByteArray&)> check;
    } targets[] = {
        {"handoff", [](const QByteArray& data) { return CheckHandOffReader(data); }},
        {"relayed_message", [](const QByteArray& data) { return CheckRelayedMessage(data); }},
        {"settings",
         [&](const QByteArray& data) { return CheckSettingsReader(data, settingsPath); }},
    };
    for (const auto& t : targets) {
        for (const char* kind : {"corpus", "regressions"}) {
            const QDir dir(QStringLiteral(TALLIMO_FUZZ_DIR "/%1/%2")
                               .arg(QLatin1String(kind), QLatin1String(t.target)));
            const QStringList names = dir.entryList(QDir::Files);
            // A missing or misnamed corpus folder lists nothing, so an empty corpus fails; a
            // regressions folder may be empty.
            if (QLatin1String(kind) == QLatin1String("corpus")) {
                EXPECT_FALSE(names.isEmpty()) << t.target;
            }
            for (const QString& name : names) {
                SCOPED_TRACE(dir.filePath(name).toStdString());
                QFile file(dir.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(t.check(file.readAll()), QString());
            }
        }
    }
}

}  // namespace
}  // namespace tallimo
