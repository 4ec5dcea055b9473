#include "app/ledger/ledgerscreen.h"

#include "accounts/generalledger.h"
#include "app/print/reportrequest.h"
#include "app/widgets/accessiblenames.h"
#include "app/widgets/accountselector.h"
#include "app/widgets/linelist.h"
#include "app/widgets/linelistmodel.h"
#include "output/reports.h"
#include "session/bookedit.h"
#include "session/booksession.h"
#include "session/prompter.h"

#include <QLabel>
#include <algorithm>

namespace tallimo {

LedgerScreen::LedgerScreen(const PageContext& context, QWidget* parent)
    : ScreenPage(context, kLedgerScreenName, {.accountSelector = true}, parent),
      selector_(context.accountSelector),
      heading_(new QLabel(kLedgerHeading, this)),
      list_(new LineList(this)),
      model_(new LineListModel(this)),
      status_(new QLabel(this)) {
    list_->setLineLayout(LedgerDisplayLine);
    list_->setModel(model_);
    NameAfterCaption(list_, kLedgerScreenName.mid(1).chopped(1));
    model_->setLines(&context_.session.book().journal, &ledger_);
    status_->setIndent(8);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(list_, &LineList::fontToggleRequested, this, &ScreenPage::listFontToggleRequested);
    // The first line is the balance brought forward, which has no posting.
    connect(list_, &LineList::selectedRowChanged, this, [this](int row) {
        if (row <= 0 || row >= ledger_.lineCount()) return;
        const qsizetype n = ledger_.entries[size_t(row - 1)].row;
        if (n >= 0 && n < context_.session.book().journal.size()) Q_EMIT journalLineChosen(int(n));
    });
    if (selector_)
        connect(selector_, &QComboBox::currentIndexChanged, this, &LedgerScreen::rebuild);
}

QStringList LedgerScreen::lines() const {
    QStringList lines;
    if (!built_) return lines;
    lines.reserve(ledger_.lineCount());
    for (qsizetype i = 0; i < ledger_.lineCount(); ++i)
        lines.append(LedgerLineAt(context_.session.book().journal, ledger_, i));
    return lines;
}

void LedgerScreen::clear() {
    if (!built_) return;
    model_->reset([this] {
        ledger_ = AccountLedger{};
        built_ = false;
    });
    status_->clear();
}

void LedgerScreen::showTotals() {
    status_->setText(LedgerStatusText(ledger_));
    list_->setMinimumLineCells(widthCells_);
}

void LedgerScreen::rebuild() {
    if (isHidden()) {
        clear();
        return;
    }
    Result<AccountLedger> ledger =
        IndexLedger(context_.session.book(), selector_ ? selector_->slot() : 0);
    if (!ledger) {
        model_->reset([this] {
            ledger_ = AccountLedger{};
            built_ = false;
        });
        status_->clear();
        context_.prompter.ask(Message{ledger.failure().message, MessageIcon::Error,
                                      MessageButtons::Ok, kMainCaption});
        return;
    }
    model_->reset([&] {
        ledger_ = std::move(*ledger);
        built_ = true;
    });
    journalLines_ = context_.session.book().journal.size();
    // A wide balance widens its lines; the list scrolls to their end.
    widthCells_ = LedgerWidthCells(lines());
    showTotals();
}

void LedgerScreen::followEdit(BookParts parts, const BookEdit& edit) {
    // A change of the chart refilled the selector, which built the ledger anew.
    if (parts & BookPart::Chart) {
        rebuild();
        return;
    }
    const Journal& journal = context_.session.book().journal;
    // A step the session left out (one that did not fit) would leave the
    // journal's size other than the steps say: the ledger is built anew.
    qsizetype expected = journalLines_;
    for (const JournalEdit& step : edit.journal)
        expected += step.kind == JournalEdit::Kind::Insert   ? 1
                    : step.kind == JournalEdit::Kind::Remove ? -1
                                                             : 0;
    if (!built_ || isHidden() || expected != journal.size()) {
        rebuild();
        return;
    }
    journalLines_ = expected;
    // The steps are the session's, in order; each row counts in the journal
    // as the steps before it left it. Replacing a line takes the old one out
    // and puts the new one in.
    qsizetype firstChanged = ledger_.lineCount();
    try {
        for (const JournalEdit& step : edit.journal) {
            if (step.kind != JournalEdit::Kind::Insert) {
                const qsizetype gone = ledger_.entryOfRow(step.row);
                if (gone >= 0) {
                    model_->removeLine(int(gone + 1), [&] { RemoveJournalRow(ledger_, step.row); });
                } else {
                    RemoveJournalRow(ledger_, step.row);
                }
                firstChanged = std::min(firstChanged, ledger_.entryAtOrAfter(step.row));
            }
            if (step.kind != JournalEdit::Kind::Remove) {
                const qsizetype at = ledger_.entryAtOrAfter(step.row);
                if (PostsToSlot(step.line, ledger_.slot)) {
                    model_->insertLine(int(at + 1),
                                       [&] { InsertJournalRow(ledger_, step.row, step.line); });
                } else {
                    InsertJournalRow(ledger_, step.row, step.line);
                }
                firstChanged = std::min(firstChanged, at);
            }
        }
    } catch (const AmountOverflow&) {
        rebuild();
        return;
    }
    if (ledger_.totalsOutOfRange) {
        rebuild();
        return;
    }
    // Entry i is line i + 1; the lines from the first edited posting on show
    // new positions or balances.
    model_->linesChanged(int(firstChanged + 1));
    const auto measure = [&](qsizetype entry) {
        widthCells_ =
            std::max(widthCells_, LedgerWidthCells({LedgerLineAt(journal, ledger_, entry + 1)}));
    };
    // A line kept changes its width only with its figures; a posting put in
    // is measured whatever its figures.
    for (qsizetype i = firstChanged; i < qsizetype(ledger_.entries.size()); ++i)
        if (WideLedgerFigure(ledger_.entries[size_t(i)].balance)) measure(i);
    for (const JournalEdit& step : edit.journal)
        if (step.kind != JournalEdit::Kind::Remove)
            if (const qsizetype entry = ledger_.entryOfRow(step.row); entry >= 0) measure(entry);
    showTotals();
}

void LedgerScreen::fillSelector() {
    if (selector_) selector_->fill(context_.session.book());
}

void LedgerScreen::bookReplaced() {
    fillSelector();
    rebuild();
}

void LedgerScreen::keepCurrent(BookParts parts) {
    if (parts & BookPart::Chart) fillSelector();
}

void LedgerScreen::catchUp(BookParts /*missed*/) {
    rebuild();
}

void LedgerScreen::takeFocus() {
    if (selector_) selector_->setFocus();
}

void LedgerScreen::describeReport(ReportRequest& request) const {
    request.kind = ReportKind::Ledger;
    request.accountText = selector_ ? selector_->currentText() : QString();
    request.ledgerLines = lines();
}

void LedgerScreen::layOut() {
    PlaceList(list_, heading_, status_, width(), height() - kEntryBandHeight);
}

void LedgerScreen::setListFontSize(double points) {
    SetListFont(list_, heading_, points);
}

void LedgerScreen::applyLineSpacing(int spacing, bool reselect) {
    list_->applyLineSpacing(spacing, reselect);
}

}  // namespace tallimo
