#include "cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

namespace tallimo::cp932 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// U+FFFF is a noncharacter that code page 932 never produces, so it can mark
// "no character" in the decode tables.
constexpr char16_t kNoChar = 0xFFFF;
// No code page 932 sequence is 0xFFFF (0xFF is not a lead byte), so it marks
// "cannot be encoded" in the encode table.
constexpr std::uint16_t kNoBytes = 0xFFFF;

// Both directions are looked up in tables that iconv itself filled, once: a
// call into iconv per character would be far too slow for a file of a million
// lines, and the tables keep exactly iconv's mapping.
struct Tables {
    std::array<char16_t, 256> single{};  // kNoChar for a lead byte
    std::array<bool, 256> lead{};
    std::vector<char16_t> pair;         // lead << 8 | trail
    std::vector<std::uint16_t> encode;  // per UTF-16 code unit
    std::vector<std::uint16_t> exact;   // encode, without what decodes to another character
};

struct IconvHandle {
    iconv_t cd;
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input; returns the number of output bytes, or -1 with
    // errno set by iconv.
    int convert(const unsigned char* in, std::size_t inLen, unsigned char* out,
                std::size_t outLen) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
        char* op = reinterpret_cast<char*>(out);
        std::size_t il = inLen;
        std::size_t ol = outLen;
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return -1;
        if (il != 0) return -1;
        return static_cast<int>(outLen - ol);
    }
};

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

Tables BuildTables() {
    Tables t;
    t.single.fill(kReplacement);
    t.pair.assign(0x10000, kNoChar);
    t.encode.assign(0x10000, kNoBytes);

    IconvHandle toUtf16("UTF-16LE", "CP932");
    IconvHandle toCp932("CP932", "UTF-16LE");
    if (!toUtf16.valid() || !toCp932.valid()) return t;  // every text decodes to U+FFFD

    unsigned char out[8];
    for (int b = 0; b < 256; ++b) {
        const unsigned char in = static_cast<unsigned char>(b);
        const int n = toUtf16.convert(&in, 1, out, sizeof out);
        if (n == 2) {
            t.single[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
        } else if (n < 0 && errno == EINVAL) {
            // An incomplete sequence: the byte opens a double-byte character.
            t.lead[b] = true;
            t.single[b] = kNoChar;
        }
    }
    for (int b = 0; b < 256; ++b) {
        if (!t.lead[b]) continue;
        for (int trail = 0; trail < 256; ++trail) {
            const unsigned char in[2] = {static_cast<unsigned char>(b),
                                         static_cast<unsigned char>(trail)};
            if (toUtf16.convert(in, 2, out, sizeof out) == 2)
                t.pair[(b << 8) | trail] = static_cast<char16_t>(out[0] | (out[1] << 8));
        }
    }
    // Windows reads 0x8160 as U+FF5E and 0x815F as U+FF3C; make sure whatever
    // the C library does.
    t.pair[0x8160] = 0xFF5E;
    t.pair[0x815F] = 0xFF3C;

    for (int u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;  // halves of characters beyond the BMP
        const unsigned char in[2] = {static_cast<unsigned char>(u & 0xFF),
                                     static_cast<unsigned char>(u >> 8)};
        const int n = toCp932.convert(in, 2, out, sizeof out);
        if (n == 1)
            t.encode[u] = out[0];
        else if (n == 2)
            t.encode[u] = static_cast<std::uint16_t>((out[0] << 8) | out[1]);
    }
    // What Linux input methods type for the wave dash and the minus sign.
    t.encode[0x301C] = 0x8160;
    t.encode[0x2212] = 0x817C;
    // iconv folds the yen sign and the overline onto the ASCII backslash and
    // tilde; the file would then read back as another character, so these two
    // count as characters the code page cannot hold.
    t.encode[0x00A5] = kNoBytes;
    t.encode[0x203E] = kNoBytes;

    t.exact = t.encode;
    for (int u = 0; u < 0x10000; ++u) {
        const std::uint16_t code = t.exact[u];
        if (code == kNoBytes) continue;
        const char16_t back = code > 0xFF ? t.pair[code] : t.single[code];
        if (back != u) t.exact[u] = kNoBytes;
    }
    return t;
}

const Tables& GetTables() {
    static const Tables tables = BuildTables();
    return tables;
}

// Decodes into out, which must have room for one unit per byte; returns the
// number of units written.
qsizetype DecodeInto(const Tables& t, const unsigned char* p, qsizetype n, char16_t* out) {
    qsizetype k = 0;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (!t.lead[b]) {
            out[k++] = t.single[b];
            ++i;
            continue;
        }
        if (i + 1 < n) {
            const unsigned char trail = p[i + 1];
            const char16_t c = t.pair[(b << 8) | trail];
            if (c != kNoChar) {
                out[k++] = c;
                i += 2;
                continue;
            }
            if (IsTrailByte(trail)) {
                // A well-formed pair without a character: one replacement for both.
                out[k++] = kReplacement;
                i += 2;
                continue;
            }
        }
        out[k++] = kReplacement;
        ++i;
    }
    return k;
}

}  // namespace

QString decode(QByteArrayView bytes) {
    const Tables& t = GetTables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // Lines are short; decode them on the stack so the QString is allocated
    // once at its exact size.
    constexpr qsizetype kStackUnits = 512;
    if (n <= kStackUnits) {
        char16_t buffer[kStackUnits];
        const qsizetype k = DecodeInto(t, p, n, buffer);
        return QString(reinterpret_cast<const QChar*>(buffer), k);
    }
    QString text(n, Qt::Uninitialized);
    const qsizetype k = DecodeInto(t, p, n, reinterpret_cast<char16_t*>(text.data()));
    text.truncate(k);
    return text;
}

void decode(QByteArrayView bytes, QString& into) {
    into.resize(bytes.size());
    const qsizetype k =
        DecodeInto(GetTables(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                   reinterpret_cast<char16_t*>(into.data()));
    into.truncate(k);
}

std::optional<QByteArray> encode(QStringView text) {
    const Tables& t = GetTables();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    qsizetype k = 0;
    for (const QChar ch : text) {
        const std::uint16_t code = t.encode[ch.unicode()];
        if (code == kNoBytes) return std::nullopt;
        if (code > 0xFF) out[k++] = static_cast<unsigned char>(code >> 8);
        out[k++] = static_cast<unsigned char>(code & 0xFF);
    }
    bytes.truncate(k);
    return bytes;
}

qsizetype encodeExact(QStringView text, char* out) {
    const std::uint16_t* exact = GetTables().exact.data();
    auto* o = reinterpret_cast<unsigned char*>(out);
    qsizetype k = 0;
    const char16_t* p = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const std::uint16_t code = exact[p[i]];
        if (code < 0x80) {
            o[k++] = static_cast<unsigned char>(code);
            continue;
        }
        if (code == kNoBytes) return -1;
        if (code > 0xFF) o[k++] = static_cast<unsigned char>(code >> 8);
        o[k++] = static_cast<unsigned char>(code & 0xFF);
    }
    return k;
}

QString firstUnencodable(QStringView text) {
    const Tables& t = GetTables();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (t.encode[ch.unicode()] != kNoBytes) continue;
        // Name a character beyond the BMP (an emoji) whole, not half of it.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return text.mid(i, 2).toString();
        return QString(ch);
    }
    return QString();
}

QString unencodableMessage(const QString& character) {
    return QStringLiteral("「%1」は保存できない文字です。別の文字に置き換えて下さい")
        .arg(character);
}

}  // namespace tallimo::cp932
