// Kills a process in the middle of saving, at random moments: the file on
// disk is always whole, byte for byte the old content or the new. Five kills
// on every run; TALLIMO_KILL_ITERATIONS=100 for a longer trial.
#include "storage/bookfile.h"

#include "model/chart.h"
#include "model/journal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <random>
#include <thread>

namespace tallimo {
namespace {

AccountBook LargeBook(int postings, int amountBase) {
    AccountBook book;
    for (int i = 0; i < postings; ++i)
        book.journal.append(BuildJournalLine(QStringLiteral("2024/%1/%2")
                                                 .arg(4 + i % 9, 2, 10, QLatin1Char('0'))
                                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                             QString::number(amountBase + i),
                                             KamoText(i % 10, u"現金"), QStringLiteral("売上代金"),
                                             KamoText(40, u"売上高"), {}));
    return book;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
}

TEST(KillDuringSave, FileIsAlwaysTheOldOrTheNewContent) {
    const int iterations = qEnvironmentVariableIsSet("TALLIMO_KILL_ITERATIONS")
                               ? qEnvironmentVariableIntValue("TALLIMO_KILL_ITERATIONS")
                               : 5;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("大きな会社2024"));
    const AccountBook before = LargeBook(30000, 1000), after = LargeBook(30000, 5000);
    const Result<QByteArray> oldEncoded = EncodeBook(before), newEncoded = EncodeBook(after);
    ASSERT_TRUE(oldEncoded.ok() && newEncoded.ok());
    const QByteArray oldBytes = *oldEncoded, newBytes = *newEncoded;
    ASSERT_NE(oldBytes, newBytes);

    // How long one save takes here, so the kills spread over whole saves.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(WriteBook(path, before).ok());
    const qint64 saveMicros = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> delay(0, saveMicros * 5);
    int heldOld = 0, heldNew = 0;
    for (int i = 0; i < iterations; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two contents in turn until killed.
            for (int n = 0;; ++n) (void)WriteBook(path, n % 2 == 0 ? after : before);
        }
        const qint64 wait = delay(random);
        ::usleep(static_cast<useconds_t>(wait));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const QByteArray now = Contents(path);
        const bool isOld = now == oldBytes, isNew = now == newBytes;
        ASSERT_TRUE(isOld || isNew) << "kill " << i << " after " << wait << " µs (seed " << seed
                                    << "): " << now.size() << " bytes";
        (isOld ? heldOld : heldNew) += 1;
    }
    // Temporary files a killed save leaves behind sit beside the file; the
    // file itself is what matters.
    const qsizetype leftovers = QDir(dir.path()).entryList(QDir::Files).size() - 1;
    std::printf(
        "%d kills (one save about %lld µs, seed %u): old content %d, new content %d, "
        "%lld temporary files left\n",
        iterations, static_cast<long long>(saveMicros), seed, heldOld, heldNew,
        static_cast<long long>(leftovers));
}

// The file is cut short and written whole again under the reader, over and
// over: every reading ends with the book or a message, never with a signal.
// The readings run in a child process, so that a crash fails this test alone.
TEST(FileChangedWhileRead, GivesTheBookOrAMessageNeverACrash) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("大きな会社2024"));
    const Result<QByteArray> encoded = EncodeBook(LargeBook(40000, 1000));
    ASSERT_TRUE(encoded.ok());
    const QByteArray bytes = *encoded;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const QByteArray name = QFile::encodeName(path);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<bool> stop{false};
        std::thread changer([&] {
            const int fd = ::open(name.constData(), O_WRONLY);
            while (!stop) {
                if (::ftruncate(fd, bytes.size() / 3) != 0 ||
                    ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size())
                    break;
            }
            ::close(fd);
        });
        int status = 0;
        for (int i = 0; i < 30 && status == 0; ++i) {
            const BookRead result = ReadBook(path, {false, QStringLiteral(TALLIMO_DATA_DIR)});
            if (!result.ok() && result.message().isEmpty()) status = 2;
        }
        stop = true;
        changer.join();
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a reading failed without a message";
}

}  // namespace
}  // namespace tallimo
