// The year-end as the desktop program runs it: naming or finding the next
// year's file, saving the closed year, carrying its balances into the next
// year, saving that, and offering the closing figures to the companion
// program. No widgets: questions go through the session's Prompter and the
// file name through its BookDialogs.
#pragma once

#include "accounts/trialbalance.h"
#include "session/booksession.h"
#include "session/outsidecommands.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tallimo {

inline const QString kYearEndTitle = QStringLiteral("次年度繰越処理");
// The closing-statements companion in the program folder, and its argument.
inline const QString kClosingCompanion = QStringLiteral("bralfen");
inline const QString kClosingCompanionArgument = QStringLiteral("rpapp");

// The question of the sheet's year-end button, naming the cut-off whose
// balances are carried forward.
Message YearEndConfirmation(QStringView cutOff);

struct YearEndEnvironment {
    int majorVersion = 1;
    // Called once the questions are answered and the files are about to be
    // written (the desktop shows its wait cursor from here).
    std::function<void()> busy;
    // Called when the next year's book has taken the place of the open one,
    // before the messages that follow (the desktop shows it from here).
    std::function<void()> replaced;
    // Starts the closing-statements companion (DesktopHooks::start); without
    // it the companion is not offered.
    decltype(DesktopHooks::start) startProgram;
};

enum class YearEndOutcome {
    Stopped,  // neither file was changed; the closed year is open as it was
    Done,     // both saved; the next year is open
};

// Closes the open book's year with the figures of `tb` (the trial balance as
// the sheet shows it). Nothing is written before the next year's file is
// named (create) or read (update); a next-year file that cannot be read is
// never written over. Both files are replaced together or neither
// (carryforward.h); a run of this book cut short earlier is settled first.
YearEndOutcome CarryForwardYear(BookSession& session, const TrialBalance& tb,
                                const YearEndEnvironment& environment);

// Changes the open book between the corporate and the sole-proprietor chart
// after asking (No by default); `converted` runs after the change, before the
// closing warning. True when the book was converted.
bool ConvertBusinessType(BookSession& session, const std::function<void()>& converted);

// After a save of a closed year whose postings or opening balances changed
// while its next year's file exists: says that next year's opening balances
// no longer match and offers the year-end's update of them, from the trial
// balance up to the last posting. The closed year stays the open book. True
// when next year was updated.
bool OfferNextYearUpdate(BookSession& session);

}  // namespace tallimo
