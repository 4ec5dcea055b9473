// Replays the fuzz target's seed corpus and every input that once broke the
// reader, on every run and without clang.
#include "book_reader_check.h"
#include "storage/bookfile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tallimo {
namespace {

const QString kFuzzDir = QStringLiteral(TALLIMO_FUZZ_DIR);
const QString kDataDir = QStringLiteral(TALLIMO_DATA_DIR);

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Replay(const QString& folder, bool seeds) {
    const QDir dir(kFuzzDir + u'/' + folder);
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << folder.toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = Contents(dir.filePath(name));
        EXPECT_EQ(CheckBookReader(data, kDataDir), QString());
        if (seeds) {
            // The seeds are files the program writes: they read without a word.
            const BookRead result = ReadBookData(data, {false, kDataDir});
            ASSERT_TRUE(result.ok()) << result.message().toStdString();
            EXPECT_TRUE(result->clean()) << result->warnings.join(u'\n').toStdString();
        }
    }
}

TEST(FuzzCorpus, SeedsReadCleanlyAndKeepTheRules) {
    Replay(QStringLiteral("corpus/book_reader"), true);
}

TEST(FuzzCorpus, InputsThatOnceFailedKeepTheRules) {
    Replay(QStringLiteral("regressions/book_reader"), false);
}

}  // namespace
}  // namespace tallimo
