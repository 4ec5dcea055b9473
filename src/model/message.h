// A message box or question as the core describes it; the desktop program shows
// it, tests answer it.
#pragma once

#include <QString>

namespace tallimo {

enum class MessageIcon { None, Information, Exclamation, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

inline const QString kMainCaption = QStringLiteral("Tallimo[Rinpaso]");
// The line break of message texts, as on the Windows desktop.
inline const QString kCrLf = QStringLiteral("\r\n");

struct Message {
    QString text;  // line breaks are CR LF
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString title = kMainCaption;
    // Journal lines shown in the text: a fixed-pitch font, every line whole
    // (never wrapped), so that lines shown one under the other keep their
    // columns.
    bool fixedPitch = false;
    // A question whose Yes would change much: Enter answers No.
    bool noByDefault = false;
    // The captions of the Yes and No buttons where はい and いいえ would not
    // say what they choose; empty for はい and いいえ.
    QString yesCaption = {};
    QString noCaption = {};
};

}  // namespace tallimo
