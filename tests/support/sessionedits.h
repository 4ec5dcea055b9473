// Changes of the open book as the program makes them: through the session,
// one undoable step each.
#pragma once

#include "session/ledgersession.h"

#include <functional>

namespace tallimo::test {

// Records the line after the last one.
inline void AppendPosting(LedgerSession& session, const QString& line) {
    session.apply(
        {QStringLiteral("記帳"), {JournalEdit::insert(session.book().journal.size(), line)}});
}

// A change no step takes back, made on a copy of the book.
inline void ChangeWithoutUndo(LedgerSession& session,
                              const std::function<void(AccountBook&)>& change) {
    AccountBook book = session.book();
    change(book);
    session.replaceContent(std::move(book));
}

}  // namespace tallimo::test
