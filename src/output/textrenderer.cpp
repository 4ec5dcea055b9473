#include "textrenderer.h"

#include "model/cp932.h"
#include "model/text.h"

#include <cmath>

namespace tallimo {

bool TextPageRenderer::begin() {
    firstPage_ = true;
    error_.clear();
    return true;
}

bool TextPageRenderer::addPage(const Page& page) {
    const QString lineEnd = cp932_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    if (!firstPage_) text += QChar(0x0C) + lineEnd;
    firstPage_ = false;
    for (const PageItem& item : page.items) {
        if (item.isFigure()) continue;  // a picture has no text form
        if (!item.isText()) {
            error_ = QStringLiteral(
                "罫線のある帳票はテキストでは出力できません（--pdf を指定してください）");
            return false;
        }
        const auto indent = qsizetype(std::lround(item.x / CellWidthMm(item.pointSize)));
        if (indent > 0) text += QString(indent, u' ');
        text += TrimTrailingBlanksView(item.text);
        text += lineEnd;
    }
    return write(text);
}

bool TextPageRenderer::finish() {
    return true;
}

bool TextPageRenderer::write(const QString& text) {
    QByteArray bytes;
    if (cp932_) {
        const std::optional<QByteArray> encoded = cp932::encode(text);
        if (!encoded) {
            error_ = cp932::unencodableMessage(cp932::firstUnencodable(text));
            return false;
        }
        bytes = *encoded;
    } else {
        bytes = text.toUtf8();
    }
    if (out_.write(bytes) != bytes.size()) {
        error_ = QStringLiteral("出力を書き込めませんでした");
        return false;
    }
    return true;
}

}  // namespace tallimo
