// The pointer while the program is busy: the wait cursor for the whole of an
// operation, given back on every way out of it.
#pragma once

#include <QApplication>
#include <QCursor>

namespace tallimo {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A box or dialog opened while the program is busy shows the normal pointer,
// so the user sees it waits for an answer.
class NormalCursorWhileAsking {
public:
    NormalCursorWhileAsking() : busy_(QApplication::overrideCursor() != nullptr) {
        if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursorWhileAsking() {
        if (busy_) QApplication::restoreOverrideCursor();
    }
    NormalCursorWhileAsking(const NormalCursorWhileAsking&) = delete;
    NormalCursorWhileAsking& operator=(const NormalCursorWhileAsking&) = delete;

private:
    bool busy_;
};

}  // namespace tallimo
