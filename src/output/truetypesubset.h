// A TrueType font cut down to the glyphs a document draws, for embedding it
// in a PDF file.
#pragma once

#include <QByteArray>
#include <functional>
#include <vector>

namespace tallimo {

// Builds a TrueType font file from the tables `table` gives (by tag, empty
// when the font has none) that keeps the outlines of the glyphs marked in
// `used` and of the glyphs they are composed of. Every glyph keeps its
// index and advance, the others are left empty, so that a document can name
// the glyphs by their index in the whole font. Empty when the font has no
// TrueType outlines or its tables do not hold together.
QByteArray SubsetTrueType(const std::function<QByteArray(const char* tag)>& table,
                          const std::vector<bool>& used);

}  // namespace tallimo
