// Writing the accounting file: always the current version of the format.
#include "bookfields.h"
#include "bookfile.h"
#include "bookformat.h"
#include "model/cp932.h"
#include "model/text.h"
#include "storage/atomicwrite.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace tallimo {

using namespace bookformat;

namespace {

// Collects the lines of the file and encodes them a piece at a time into a
// byte array or straight into a file, so that neither a million small byte
// arrays nor a copy of the whole file in memory is needed on the way to disk.
class LineEncoder {
public:
    explicit LineEncoder(QByteArray* bytes, QIODevice* device = nullptr)
        : bytes_(bytes), device_(device) {
        chunk_.reserve(kChunk + 512);
    }

    void line(QStringView text) {
        if (failed()) return;
        const std::optional<QByteArray> bytes = cp932::encode(text);
        if (!bytes) {
            culprit_ = cp932::firstUnencodable(text);
            return;
        }
        encoded(*bytes);
    }

    // A line already in code page 932.
    void encoded(QByteArrayView bytes) {
        if (failed()) return;
        chunk_ += bytes;
        chunk_ += "\r\n";
        if (chunk_.size() >= kChunk) flush();
    }

    // False once a character could not be encoded (culprit() names it) or the
    // device refused the bytes.
    bool flush() {
        if (failed()) return false;
        if (bytes_) bytes_->append(chunk_);
        errno = 0;
        if (device_ && device_->write(chunk_) != chunk_.size()) {
            writeFailed_ = true;
            writeErrno_ = errno;
        }
        chunk_.resize(0);
        return !writeFailed_;
    }

    bool failed() const { return !culprit_.isEmpty() || writeFailed_; }
    const QString& culprit() const { return culprit_; }
    // errno right after the write that failed.
    int writeErrno() const { return writeErrno_; }

private:
    // Small enough to stay in the cache, large enough to make the calls few.
    static constexpr qsizetype kChunk = 1 << 15;
    QByteArray* bytes_;
    QIODevice* device_;
    QByteArray chunk_;
    QString culprit_;
    bool writeFailed_ = false;
    int writeErrno_ = 0;
};

void EmitLedger(const AccountBook& book, LineEncoder& out) {
    out.line(QStringLiteral("Ver80%1").arg(static_cast<int>(book.type)));
    for (const Account& account : book.chart.accounts) {
        out.line(account.KamoName);
        out.line(account.ZenKuri);
    }
    // The journal keeps its lines as the bytes they are written as; only a
    // line it keeps as text (one that cannot be written) goes through the
    // encoder, which names its culprit.
    const Journal& journal = book.journal;
    for (qsizetype row = 0; row < journal.size(); ++row) {
        QByteArrayView bytes;
        if (journal.bytesAt(row, bytes))
            out.encoded(bytes);
        else
            out.line(journal[row]);
        if (out.failed()) return;
    }
    out.line(book.taxSwitch ? kMarkerOn : kMarkerOff);
    out.line(kPatternsBegin);
    for (const QuickEntry& entry : book.patterns) {
        // The first "/" of the line ends the name; names are kept in full
        // width, and a half-width slash would cut this one short on reading.
        QString name = entry.name;
        name.replace(u'/', u'／');
        out.line(name + u'/' + entry.pattern);
    }
    out.line(kPatternsEnd);
    out.line(book.nextYearFile);
    for (int i = 0; i < kTrailingEmptyLines; ++i) out.line({});
    out.flush();
}

// The refusal of a character the file cannot hold, naming where it stands
// so the user can find and correct it.
QString UnsavableMessage(const AccountBook& book, const QString& character) {
    const QString place = FirstFieldHolding(book, [](QStringView text) {
                              return !cp932::firstUnencodable(text).isEmpty();
                          }).value_or(QString());
    const QString what =
        character == QChar(kUndecodable)
            ? QStringLiteral("読み取れなかった文字（%1）は保存できません。別の文字に直して下さい。")
                  .arg(character)
            : cp932::unencodableMessage(character);
    return place.isEmpty() ? what : place + QStringLiteral("：") + what;
}

}  // namespace

Result<QByteArray> EncodeBook(const AccountBook& book) {
    if (Result<void> fields = CheckControlCharacters(book); !fields) return fields.failure();
    QByteArray bytes;
    bytes.reserve(book.journal.size() * 120 + 8192);
    LineEncoder out(&bytes);
    EmitLedger(book, out);
    if (out.failed()) return Failure{UnsavableMessage(book, out.culprit())};
    return bytes;
}

Result<void> WriteBook(const QString& path, const AccountBook& book, FileMode mode) {
    // The new content goes to a temporary file that replaces the old one only
    // once it is complete; a refused character or a failed write discards it.
    // Checked before the temporary file exists: nothing on disk is touched.
    if (Result<void> fields = CheckControlCharacters(book); !fields) return fields.failure();
    return ReplaceFileAtomically(
        path,
        [&book](QFileDevice& file) -> ContentOutcome {
            LineEncoder out(nullptr, &file);
            EmitLedger(book, out);
            if (!out.culprit().isEmpty()) return Failure{UnsavableMessage(book, out.culprit())};
            if (out.failed()) return WriteError{out.writeErrno()};
            return {};
        },
        [&path](const QString& reason) {
            return QStringLiteral("ファイル「%1」を保存できません（%2）。")
                .arg(FileNameOf(path), reason);
        },
        mode);
}

QString CleanBookFileName(const QString& name) {
    static const QString kForbidden = QStringLiteral("\\/:,;*?<>|\"");
    // A line break in the name would also end the settings' last-file line.
    QString clean = ReplaceControlCharacters(name);
    if (std::any_of(clean.cbegin(), clean.cend(), [](QChar ch) { return kForbidden.contains(ch); }))
        clean = ToFullWidth(clean);
    clean.replace(u'\\', u'￥');
    return clean;
}

}  // namespace tallimo
