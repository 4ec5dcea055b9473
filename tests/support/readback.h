// Reading back a file the program under test wrote.
#pragma once

#include "storage/bookfile.h"

#include <gtest/gtest.h>

namespace tallimo::test {

// The book in the file; a file that does not read (or, with `clean`, reads
// with warnings) fails the test and gives an empty book.
inline AccountBook ReadBack(const QString& path, const QString& chartFolder, bool clean = false) {
    ReadOptions options;
    options.chartFolder = chartFolder;
    BookRead read = ReadBook(path, options);
    EXPECT_TRUE(read.ok()) << path.toStdString() << ": " << read.message().toStdString();
    if (!read) return {};
    if (clean) {
        EXPECT_TRUE(read->clean()) << read->warnings.join(u'\n').toStdString();
    }
    return std::move(read->book);
}

}  // namespace tallimo::test
