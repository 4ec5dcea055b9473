#include "cli/cli.h"

#include "model/cp932.h"
#include "model/message.h"
#include "output/csv.h"

#include <cstdio>

#include <unistd.h>

namespace tallimo {

void PrintError(const QString& message) {
    // Messages quote file names and lines of the book, which may hold anything.
    static const bool terminal = ::isatty(::fileno(stderr)) == 1;
    QByteArray bytes = QStringLiteral("tallimo-cli: %1\n").arg(message).toUtf8();
    if (terminal) bytes = ShowControlCharacters(bytes, true);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int Failed(const QString& path, const Failure& failure) {
    PrintError(QStringLiteral("%1: %2").arg(path, failure.message));
    return kFailure;
}

int UsageError(const QString& message) {
    if (!message.isEmpty()) PrintError(message);
    std::fwrite(UsageText().constData(), 1, size_t(UsageText().size()), stderr);
    return kUsage;
}

QByteArray ShowControlCharacters(QByteArrayView bytes, bool utf8) {
    QByteArray shown;
    shown.reserve(bytes.size());
    const auto caret = [&shown](char c) {
        shown += '^';
        shown += c == 0x7F ? '?' : char(c + 0x40);
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool lineEnd =
            c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n');
        // Line ends stay as they are; other controls are shown, not obeyed.
        if (!lineEnd && ((c >= 0 && c < 0x20) || c == 0x7F)) {
            caret(c);
        } else if (utf8 && c == '\xC2' && i + 1 < bytes.size() && quint8(bytes[i + 1]) >= 0x80 &&
                   quint8(bytes[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, which some terminals obey as controls too.
            shown += "M-";
            caret(char(quint8(bytes[++i]) - 0x80));
        } else {
            shown += c;
        }
    }
    return shown;
}

namespace {

bool WriteTo(std::FILE* stream, QByteArrayView bytes) {
    // A cleared chunk has no data pointer at all, and fwrite wants one even
    // for nothing.
    if (bytes.isEmpty()) return true;
    return std::fwrite(bytes.data(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
}

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

}  // namespace

bool WriteStdout(QByteArrayView bytes, bool utf8) {
    static const bool terminal = IsTerminal(stdout);
    return terminal ? WriteTo(stdout, ShowControlCharacters(bytes, utf8)) : WriteTo(stdout, bytes);
}

StdoutDevice::StdoutDevice(bool utf8) : utf8_(utf8) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

StdoutDevice::~StdoutDevice() {
    flushLines(true);
}

bool StdoutDevice::flushLines(bool all) {
    // Whole lines only: a CR LF or a two-byte character is never cut apart
    // between two writes.
    const qsizetype end = all ? pending_.size() : pending_.lastIndexOf('\n') + 1;
    if (end <= 0) return true;
    const bool written = WriteStdout(QByteArrayView(pending_).first(end), utf8_);
    pending_.remove(0, end);
    failed_ = failed_ || !written;
    return written;
}

bool StdoutDevice::finish() {
    flushLines(true);
    return std::fflush(stdout) == 0 && !failed_;
}

qint64 StdoutDevice::writeData(const char* data, qint64 size) {
    pending_.append(data, size);
    if (!flushLines(false)) return -1;
    return size;
}

int PrintRecords(qsizetype count, const std::function<QString(qsizetype)>& record,
                 std::optional<CsvEncoding> csvFile) {
    // Everything is checked before the first byte goes out, so a refusal
    // leaves nothing half written.
    if (csvFile)
        if (const std::optional<Failure> problem = CsvRecordsProblem(count, record, *csvFile)) {
            PrintError(problem->message);
            return kFailure;
        }
    const QString lineEnd = csvFile ? QStringLiteral("\r\n") : QStringLiteral("\n");
    bool written = true;
    auto put = [&](const QString& text) {
        if (csvFile == CsvEncoding::Cp932) {
            const std::optional<QByteArray> bytes = cp932::encode(text);
            written = written && bytes && WriteStdout(*bytes, false);
        } else {
            written = written && WriteStdout(text.toUtf8(), !csvFile);
        }
    };
    if (csvFile == CsvEncoding::Utf8Bom) written = WriteStdout("\xEF\xBB\xBF", false);
    // Written a piece at a time, whole records only, rather than joined into
    // one more copy of everything.
    constexpr qsizetype kChunk = 1 << 19;
    QString chunk;
    chunk.reserve(kChunk + 4096);
    for (qsizetype i = 0; i < count; ++i) {
        chunk += record(i);
        chunk += lineEnd;
        if (chunk.size() >= kChunk) {
            put(chunk);
            chunk.resize(0);
        }
    }
    put(chunk);
    if (std::fflush(stdout) != 0 || !written) {
        PrintError(QStringLiteral("出力を書き込めませんでした"));
        return kFailure;
    }
    return kOk;
}

int PrintRecords(const QStringList& records, std::optional<CsvEncoding> csvFile) {
    return PrintRecords(
        records.size(), [&](qsizetype i) { return records[i]; }, csvFile);
}

int PrintRecords(const QStringList& records, bool cp932) {
    return PrintRecords(records, cp932 ? std::optional(CsvEncoding::Cp932) : std::nullopt);
}

QString TerminalText(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n"));
}

}  // namespace tallimo
