// The keys the program's widgets answer alike.
#pragma once

#include <QKeyEvent>
#include <QString>

namespace tallimo {

// Either Enter key: the main keyboard's and the keypad's.
inline bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The context-menu key, or Shift+F10 where there is none.
inline bool IsMenuKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Menu ||
           (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
}

// "保存 (Ctrl+S)": a tool tip followed by the keys that do the same.
inline QString WithKeys(const QString& tip, const QString& keys) {
    return tip + QStringLiteral(" (") + keys + QLatin1Char(')');
}

}  // namespace tallimo
