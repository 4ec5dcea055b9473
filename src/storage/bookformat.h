// What the reader and the writer of the accounting file agree on.
#pragma once

#include <QFileInfo>
#include <QString>

namespace tallimo::bookformat {

// The line that ends the journal; its full-width form also says that the
// tax-category switch is on.
inline const QString kMarkerOff = QStringLiteral("[zubrikaEnd]");
inline const QString kMarkerOn = QStringLiteral("［zubrikaEnd］");
inline const QString kPatternsBegin = QStringLiteral("Ver1100{");
inline const QString kPatternsEnd = QStringLiteral("}");
inline constexpr int kTrailingEmptyLines = 9;

// Far longer than any line of an accounting file, of any layout (a journal
// line is at most 166 bytes, a file name 255, a pattern named in an input
// box that takes 32,767 characters about 64 KiB): a longer line is damage,
// and the reader never holds more of it than this.
inline constexpr qsizetype kLongestLineBytes = qsizetype{1} << 20;

// What stands for a byte sequence code page 932 cannot decode.
inline constexpr char16_t kUndecodable = 0xFFFD;

// The name a message gives a file: without its folder.
inline QString FileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace tallimo::bookformat
