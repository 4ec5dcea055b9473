// Reading the lines of a file held in memory, as every reader of the
// program's text files does.
#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

namespace tallimo {

// Cuts the file into lines at CR LF, a lone CR or a lone LF, without copying.
// Neither CR nor LF can be the second byte of a double-byte character, so the
// bytes can be split before they are decoded.
class LineReader {
public:
    explicit LineReader(QByteArrayView data) : p_(data.data()), n_(data.size()) {}

    bool next(QByteArrayView& line) {
        if (pos_ >= n_) return false;
        // The next CR and the next LF are each searched for once and kept, so
        // a file that uses only one of them is still read in one pass.
        if (nextCr_ < pos_) nextCr_ = find('\r');
        if (nextLf_ < pos_) nextLf_ = find('\n');
        const qsizetype end = std::min(nextCr_, nextLf_);
        line = QByteArrayView(p_ + pos_, end - pos_);
        pos_ = end + 1;
        if (end < n_ && p_[end] == '\r' && pos_ < n_ && p_[pos_] == '\n') ++pos_;
        ++number_;
        return true;
    }

    // The 1-based number of the line last returned.
    int number() const { return number_; }
    qsizetype remainingBytes() const { return n_ - pos_; }

private:
    qsizetype find(char c) const {
        const void* hit = std::memchr(p_ + pos_, c, static_cast<std::size_t>(n_ - pos_));
        return hit ? static_cast<const char*>(hit) - p_ : n_;
    }

    const char* p_;
    qsizetype n_;
    qsizetype pos_ = 0;
    qsizetype nextCr_ = -1;
    qsizetype nextLf_ = -1;
    int number_ = 0;
};

}  // namespace tallimo
