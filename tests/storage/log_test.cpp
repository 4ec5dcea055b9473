/*
 * Checks that each file read, write and refusal logs exactly one line in a tallimo category that
 * names the path, and that it logs nothing when those categories are not switched on. LogOf points
 * the file-scope list at a local list and sets the filter rules. It then routes Qt messages
 * through Capture while the work runs, and afterwards restores the previous handler and rules and
 * clears the pointer. Capture keeps only messages whose category IsLogCategory accepts, each
 * prefixed with its category name.
 */
#include "model/log.h"
#include "storage/atomicwrite.h"
#include "storage/bookfile.h"
#include "storage/regularfile.h"
#include "support/book.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tallimo {
namespace {

// The list Capture appends to; it is null outside LogOf, so messages arriving then are dropped.
QStringList* captured = nullptr;

void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (captured && IsLogCategory(context.category))
        *captured << QString::fromLatin1(context.category) + u' ' + message;
}

// The log lines `work` leaves, with every category on or, unasked, off.
QStringList LogOf(const std::function<void()>& work, bool asked = true) {
    QStringList lines;
    captured = &lines;
    QLoggingCategory::setFilterRules(asked ? QStringLiteral("tallimo.*=true") : QString());
    const QtMessageHandler before = qInstallMessageHandler(Capture);
    work();
    // The old handler goes back before the pointer is cleared, so no message can reach Capture
    // once `lines` is gone.
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules({});
    captured = nullptr;
    return lines;
}

TEST(Log, EachReadWriteAndRefusalLeavesOneLineWithThePath) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("商店2024"));
    const QString missing = dir.filePath(QStringLiteral("ない"));
    const QString nowhere = dir.filePath(QStringLiteral("ないフォルダ/帳簿"));
    ReadOptions options;
    options.chartFolder = QStringLiteral(TALLIMO_DATA_DIR);
    const struct {
        const char* what;
        std::function<void()> work;
        QString line;
    } cases[] = {
        {"a book written", [&] { ASSERT_TRUE(WriteBook(book, test::Book().sales(2))); },
         u"tallimo.file 保存しました: "_qs + book},
        {"a file that cannot be written",
         [&] { ASSERT_FALSE(ReplaceFileAtomically(nowhere, QByteArrayView("x"))); },
         u"tallimo.file 保存できませんでした: "_qs + nowhere + u": "_qs},
        {"a file read", [&] { (void)ReadBook(book, options); },
         u"tallimo.file 読み込みました: "_qs + book + u"（仕訳 2 行"_qs},
        {"a file refused", [&] { ASSERT_FALSE(ReadBook(missing, options)); },
         u"tallimo.file 読み込めませんでした: "_qs + missing +
             u": ファイル「ない」が見つかりません"_qs},
        {"a folder for a file", [&] { ASSERT_FALSE(CheckRegularFile(dir.path(), FileUse::Read)); },
         u"tallimo.file "_qs + dir.path() + u": フォルダです"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = LogOf(c.work);
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        // The check is a prefix match because the written, failed-write and read lines go on with
        // text the case does not fix, such as the reason or the rest of the count.
        EXPECT_TRUE(lines[0].startsWith(c.line)) << lines[0].toStdString();
        // The same work is run again with the rules off, and it must leave no line.
        EXPECT_TRUE(LogOf(c.work, false).isEmpty());
    }
}

}  // namespace
}  // namespace tallimo
