// Carrying a closed year into next year's file: the two books, and putting
// both files in place together or not at all. The desktop program's year-end
// and the command-line tool both go through here.
//
// Both books are written beside their files under hidden names and synced;
// then next year's file is put in place, and the closed year's last. Putting
// next year's file in place is the point of no return: a run cut short before
// it (a crash, a kill, a power cut) leaves both files as they were, one cut
// short after it leaves the closed year's new content waiting beside its
// file. SettleCarryForward finishes or undoes such a run from what it left.
#pragma once

#include "accounts/trialbalance.h"
#include "model/book.h"
#include "model/result.h"

#include <QByteArray>
#include <QString>

namespace tallimo {

// The closed year names next year's file (nextName); next year is either a
// new book carrying the balances of tb, or (update) the existing next year
// with only its opening balances replaced. Fails, before anything is written,
// when a carried balance lies beyond the amount range.
Result<void> CarryForwardBooks(AccountBook& closed, const TrialBalance& tb, const QString& nextName,
                               bool update, AccountBook& next);

enum class SettledCarryForward {
    None,      // nothing was left over
    Undone,    // a run cut short before next year's file was put in place
    Finished,  // a run cut short after it: the closed year was put in place too
    SetAside,  // what was left of the closed year was not fit to replace it
};

struct CarryForwardSettling {
    SettledCarryForward outcome = SettledCarryForward::None;
    // SetAside: why the leftover was not used and the name it is kept under.
    QString message;
};

// Finishes or undoes a carry-forward of the closed year at closedPath that was
// cut short. The closed year's new content left beside it replaces it only
// when it reads cleanly (charts from chartFolder), names next year's file, and
// that file's opening balances are what it carries forward; otherwise it is
// kept under another name beside the file, and the closed year stays. Fails
// (naming the file) only when what the run left cannot be put right or
// judged; the files are then as the run left them.
Result<CarryForwardSettling> SettleCarryForward(const QString& closedPath,
                                                const QString& chartFolder);

// Encodes both books and replaces both files: next year's, then the closed
// year's. On failure neither file has changed (unless even putting next
// year's back failed, which the message says), and the message names the
// file and why.
Result<void> WriteCarryForward(const QString& closedPath, const AccountBook& closed,
                               const QString& nextPath, const AccountBook& next);

}  // namespace tallimo
