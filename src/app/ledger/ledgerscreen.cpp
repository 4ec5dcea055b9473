#include "app/ledger/ledgerscreen.h"

#include "app/print/reportrequest.h"
#include "app/widgets/accessiblenames.h"
#include "app/widgets/accountselector.h"
#include "app/widgets/linelist.h"
#include "app/widgets/linelistmodel.h"
#include "ledger/generalledger.h"
#include "output/reports.h"
#include "session/ledgersession.h"
#include "session/prompter.h"

#include <QLabel>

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
    model_->setLines(&lines_);
    status_->setIndent(8);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(list_, &LineList::fontToggleRequested, this, &ScreenPage::listFontToggleRequested);
    // The first line is the balance brought forward, which has no posting.
    connect(list_, &LineList::selectedRowChanged, this, [this](int row) {
        if (row <= 0 || row >= lines_.size()) return;
        const qsizetype n = LedgerLineJournalIndex(lines_[row]);
        if (n >= 0 && n < context_.session.book().journal.size()) Q_EMIT journalLineChosen(int(n));
    });
    if (selector_)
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
    Result<QStringList> lines =
        BuildLedger(context_.session.book(), selector_ ? selector_->slot() : 0);
    if (!lines) {
        model_->reset([this] { lines_.clear(); });
        status_->clear();
        context_.prompter.ask(
            Message{lines.failure().message, MessageIcon::Error, MessageButtons::Ok, kMainCaption});
        return;
    }
    model_->reset([&] { lines_ = std::move(*lines); });
    const Result<QString> status = LedgerStatusText(lines_);
    status_->setText(status ? *status : QString());
    // A wide balance widens its lines; the list scrolls to their end.
    list_->setMinimumLineCells(LedgerWidthCells(lines_));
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

void LedgerScreen::followEdit(BookParts /*parts*/, const BookEdit& /*edit*/) {
    rebuild();
}

void LedgerScreen::takeFocus() {
    if (selector_) selector_->setFocus();
}

void LedgerScreen::describeReport(ReportRequest& request) const {
    request.kind = ReportKind::Ledger;
    request.accountText = selector_ ? selector_->currentText() : QString();
    request.ledgerLines = lines_;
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
