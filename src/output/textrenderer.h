// Composed pages as plain text: every drawn line one output line, for reading
// a report in a terminal, comparing it in a script or printing it on any
// line printer.
#pragma once

#include "output/pages.h"

#include <QIODevice>
#include <QString>

namespace tallimo {

// Writes each text item as one line (its trailing blanks removed, a text not
// at the left edge moved there by half-width spaces) and a line holding only
// a form feed (U+000C) before each page after the first. UTF-8 with LF, or
// with `cp932` code page 932 with CR LF. A page with a rule on it (the
// trial-balance sheet) cannot be written as text and fails the job; the box
// kept for a picture is left out.
class TextPageRenderer : public PageRenderer {
public:
    TextPageRenderer(QIODevice& out, bool cp932) : out_(out), cp932_(cp932) {}

    bool begin() override;
    bool addPage(const Page& page) override;
    bool finish() override;
    void discard() override {}
    double printableWidthMm() const override { return kA4WidthMm; }
    QString errorString() const override { return error_; }

private:
    bool write(const QString& text);

    QIODevice& out_;
    bool cp932_;
    bool firstPage_ = true;
    QString error_;
};

}  // namespace tallimo
