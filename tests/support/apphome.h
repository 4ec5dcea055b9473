// A temporary home with a program folder holding the chart files, and the
// business-type and file-name dialogs answered from a script.
#pragma once

#include "scriptedprompter.h"
#include "session/appfolders.h"
#include "session/booksession.h"
#include "session/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <optional>

namespace tallimo::test {

struct NameAttempt {
    QString company;  // as typed
    int year = 2024;
};

class ScriptedDialogs : public BookDialogs {
public:
    explicit ScriptedDialogs(Prompter& prompter) : prompter_(prompter) {}

    std::deque<std::optional<BusinessType>> types;  // nullopt: window closed
    std::deque<std::optional<NameAttempt>> names;   // nullopt: Cancel
    QString dataFolder;
    QStringList offeredCompanies;
    QList<int> offeredYears;
    int typeQuestions = 0;

    std::optional<BusinessType> chooseBusinessType(const QString&) override {
        ++typeQuestions;
        if (types.empty()) {
            ADD_FAILURE() << "unexpected business-type choice";
            return std::nullopt;
        }
        const auto t = types.front();
        types.pop_front();
        return t;
    }

    // Each attempt is one press of OK (or Cancel); a refused OK leaves the
    // dialog open for the next attempt, as the window does.
    std::optional<QString> askFileName(const QString& company, int year,
                                       FileNameMode mode) override {
        offeredCompanies.append(company);
        offeredYears.append(year);
        while (!names.empty()) {
            const auto attempt = names.front();
            names.pop_front();
            if (!attempt) return std::nullopt;
            QString typed = attempt->company;
            if (AcceptFileName(typed, attempt->year, dataFolder, mode, prompter_))
                return typed + QString::number(attempt->year);
        }
        ADD_FAILURE() << "file-name dialog left open";
        return std::nullopt;
    }

private:
    Prompter& prompter_;
};

// The chart files of the three business types.
inline QStringList AllCharts() {
    return {QStringLiteral("kamo000.dat"), QStringLiteral("kamo001.dat"),
            QStringLiteral("kamo002.dat")};
}

// HOME and XDG_CONFIG_HOME in a temporary folder; the program folder holds
// the chart files (or only some of them).
class TempHome {
public:
    explicit TempHome(QStringList charts = AllCharts()) {
        home = dir.path() + QStringLiteral("/home");
        program = dir.path() + QStringLiteral("/program");
        QDir().mkpath(home);
        QDir().mkpath(program);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        for (const QString& c : charts)
            QFile::copy(QStringLiteral(TALLIMO_DATA_DIR "/") + c, program + QLatin1Char('/') + c);
        folders = ResolveFolders(program);
        CreateDataFolders(folders);
    }
    QString data(const QString& name) const { return folders.data() + QLatin1Char('/') + name; }
    QString backup(const QString& name) const { return folders.backup() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    QString home, program;
    Folders folders;
};

// Settings naming the file to open at start-up, with a normal window of the
// given size in pixels at the top left of the screen.
inline void WriteStartSettings(const TempHome& home, const QString& lastFile, int width,
                               int height) {
    AppSettings s;
    s.lastFileName = lastFile;
    s.windowState = WindowState::Normal;
    s.windowWidth = width * 15;
    s.windowHeight = height * 15;
    s.windowLeft = s.windowTop = 0;
    EXPECT_TRUE(WriteSettings(home.folders.settings, s));
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace tallimo::test
