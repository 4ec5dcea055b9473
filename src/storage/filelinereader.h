// The lines of a file read from disk a piece at a time.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>

namespace tallimo {

// The lines of a file read a piece at a time by plain reads, with the same
// interface and line ends as LineReader: the whole file is never in memory
// next to the book being made from it. A line stays valid until the next
// call. A file cut short or grown meanwhile gives fewer or more bytes, never
// a fault on memory that is no longer there. A line longer than `longest`
// bytes is given as its first longest + 1 bytes, and it is the last: the
// memory taken never grows with a line that no valid file holds (a file of
// zeros, a line end missing for megabytes).
class FileLineReader {
public:
    FileLineReader(QFile& file, qsizetype expected, qsizetype piece, qsizetype longest)
        : file_(file), expected_(expected), longest_(longest) {
        buffer_.resize(std::max<qsizetype>(piece, 1));
    }

    bool next(QByteArrayView& line) {
        if (cut_) return false;
        for (;;) {
            if (pos_ < end_) {
                // As LineReader: the next CR and LF are each searched for once.
                if (nextCr_ < pos_) nextCr_ = find('\r');
                if (nextLf_ < pos_) nextLf_ = find('\n');
                const qsizetype e = std::min(nextCr_, nextLf_);
                const char* p = buffer_.constData();
                if (e - pos_ > longest_) {
                    line = QByteArrayView(p + pos_, longest_ + 1);
                    cut_ = true;
                    ++number_;
                    return true;
                }
                // A CR at the end of what is read may be half of a CR LF.
                const bool whole = e < end_ && (p[e] == '\n' || e + 1 < end_ || eof_);
                if (whole || eof_) {
                    line = QByteArrayView(p + pos_, e - pos_);
                    pos_ = std::min(e + 1, end_);
                    if (e < end_ && p[e] == '\r' && pos_ < end_ && p[pos_] == '\n') ++pos_;
                    ++number_;
                    return true;
                }
            } else if (eof_) {
                return false;
            }
            fill();
        }
    }

    int number() const { return number_; }
    qsizetype remainingBytes() const {
        return std::max<qsizetype>(0, expected_ - (read_ - (end_ - pos_)));
    }

    // Reads whatever the lines did not, so that the size of the whole file
    // is known.
    void drain() {
        pos_ = end_;
        while (!eof_) {
            fill();
            pos_ = end_;
        }
    }

    qsizetype bytesRead() const { return read_; }
    bool failed() const { return !error_.isEmpty(); }
    const QString& errorString() const { return error_; }

private:
    qsizetype find(char c) const {
        const void* hit = std::memchr(buffer_.constData() + pos_, c, size_t(end_ - pos_));
        return hit ? static_cast<const char*>(hit) - buffer_.constData() : end_;
    }

    void fill() {
        if (pos_ > 0) {
            std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(end_ - pos_));
            end_ -= pos_;
            pos_ = 0;
        }
        // A line longer than the piece.
        if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        const qint64 got = file_.read(buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0) {
            error_ = file_.errorString();
            eof_ = true;
        } else if (got == 0) {
            eof_ = true;
        } else {
            end_ += qsizetype(got);
            read_ += qsizetype(got);
        }
        nextCr_ = nextLf_ = -1;
    }

    QFile& file_;
    qsizetype expected_;
    qsizetype longest_;
    QByteArray buffer_;
    qsizetype pos_ = 0, end_ = 0, read_ = 0;
    qsizetype nextCr_ = -1, nextLf_ = -1;
    bool eof_ = false;
    bool cut_ = false;
    int number_ = 0;
    QString error_;
};

}  // namespace tallimo
