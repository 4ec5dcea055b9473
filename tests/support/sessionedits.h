// Changes of the open book as the program makes them: through the session,
// one undoable step each.
#pragma once

#include "session/booksession.h"

#include <functional>

namespace tallimo::test {

// Records the line after the last one.
inline void AppendPosting(BookSession& session, const QString& line) {
    session.apply(
        {QStringLiteral("記帳"), {JournalEdit::insert(session.book().journal.size(), line)}});
}

// Whatever `change` does to a copy of the book's journal, chart, patterns
// and tax switch, as one step.
inline void ChangeInOneStep(BookSession& session, const std::function<void(AccountBook&)>& change) {
    AccountBook book = session.book();
    change(book);
    BookEdit edit{QStringLiteral("変更")};
    for (qsizetype row = session.book().journal.size(); row-- > 0;)
        edit.journal.append(JournalEdit::remove(row));
    for (qsizetype row = 0; row < book.journal.size(); ++row)
        edit.journal.append(JournalEdit::insert(row, book.journal.at(row)));
    edit.chart = book.chart;
    edit.patterns = book.patterns;
    edit.taxSwitch = book.taxSwitch;
    session.apply(std::move(edit));
}

}  // namespace tallimo::test
