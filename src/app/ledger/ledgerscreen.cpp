#include "app/ledger/ledgerscreen.h"

#include "app/journal/linelist.h"
#include "app/journal/linelistmodel.h"
#include "app/ledger/accountselector.h"
#include "app/widgets/accessiblenames.h"
#include "ledger/generalledger.h"
#include "output/reports.h"
#include "session/ledgersession.h"
#include "session/prompter.h"

#include <QLabel>

namespace tallimo {

LedgerScreen::LedgerScreen(LedgerSession& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      session_(session),
      prompter_(prompter),
      heading_(new QLabel(kLedgerHeading, this)),
      list_(new LineList(this)),
      model_(new LineListModel(this)),
      status_(new QLabel(this)) {
    list_->setLineLayout(LedgerDisplayLine);
    list_->setModel(model_);
    NameAfterCaption(list_, kLedgerScreenName.mid(1).chopped(1));
    model_->setLines(&lines_);
    status_->setIndent(8);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The first line is the balance brought forward, which has no posting.
    connect(list_, &LineList::selectedRowChanged, this, [this](int row) {
        if (row <= 0 || row >= lines_.size()) return;
        const qsizetype n = LedgerLineJournalIndex(lines_[row]);
        if (n >= 0 && n < session_.book().journal.size()) Q_EMIT journalLineChosen(int(n));
    });
}

void LedgerScreen::followSelector(AccountSelector* selector) {
    selector_ = selector;
    connect(selector_, &QComboBox::currentIndexChanged, this, &LedgerScreen::rebuild);
}

void LedgerScreen::clear() {
    if (lines_.isEmpty()) return;
    model_->reset([this] { lines_.clear(); });
    status_->clear();
}

void LedgerScreen::rebuild() {
    if (isHidden()) {
        clear();
        return;
    }
    Result<QStringList> lines = BuildLedger(session_.book(), selector_ ? selector_->slot() : 0);
    if (!lines) {
        model_->reset([this] { lines_.clear(); });
        status_->clear();
        prompter_.ask(
            Message{lines.failure().message, MessageIcon::Error, MessageButtons::Ok, kMainCaption});
        return;
    }
    model_->reset([&] { lines_ = std::move(*lines); });
    const Result<QString> status = LedgerStatusText(lines_);
    status_->setText(status ? *status : QString());
    // A wide balance widens its lines; the list scrolls to their end.
    list_->setMinimumLineCells(LedgerWidthCells(lines_));
}

}  // namespace tallimo
