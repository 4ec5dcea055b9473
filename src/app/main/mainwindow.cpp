#include "app/main/mainwindow.h"

#include "app/journal/entrybar.h"
#include "app/journal/journalcontroller.h"
#include "app/journal/journalstatus.h"
#include "app/journal/linelist.h"
#include "app/journal/linelistmodel.h"
#include "app/journal/quickentrypanel.h"
#include "app/ledger/ledgerscreen.h"
#include "app/main/commandkeyguard.h"
#include "app/monthly/monthlycontroller.h"
#include "app/monthly/monthlyscreen.h"
#include "app/platform/desktop.h"
#include "app/trialbalance/trialbalancecontroller.h"
#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/accessiblenames.h"
#include "app/widgets/figurefield.h"
#include "app/widgets/fonts.h"
#include "app/widgets/imagebutton.h"
#include "app/widgets/textfieldaccessible.h"
#include "model/journal.h"
#include "output/reports.h"
#include "session/recovery.h"
#include "session/yearendflow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QWheelEvent>

#ifndef TALLIMO_VERSION_MAJOR
#define TALLIMO_VERSION_MAJOR 1
#define TALLIMO_VERSION_MINOR 0
#endif

namespace tallimo {

namespace {

// Design positions, in pixels (twips / 15).
constexpr int kStripHeight = Px(1455);
constexpr int kVersionHeight = Px(780);
constexpr int kBandTop = Px(960), kBandHeight = Px(495);
constexpr int kRowTop = Px(1080);
constexpr int kControlHeight = 22;
constexpr int kListTop = kStripHeight + 26;  // below the strip and the column heading

const QColor kScreenColour(236, 236, 228);
const QColor kStripColour(64, 64, 64);
const QColor kLightGreen(192, 255, 192);
const QColor kVersionGreen(144, 255, 144);

// Where the toolbar's buttons stand; their pictures and tool tips are their
// commands'.
struct ToolbarButton {
    Command command;
    int leftTwips;
    int widthTwips;
};
constexpr ToolbarButton kToolbar[] = {
    {Command::New, 0, 720},      {Command::Open, 720, 720},        {Command::Save, 1440, 720},
    {Command::Csv, 2160, 720},   {Command::Print, 2880, 720},      {Command::Undo, 3840, 720},
    {Command::Redo, 4560, 720},  {Command::Companion, 6360, 1230}, {Command::Web, 10440, 720},
    {Command::Help, 11160, 720},
};

void Fill(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

MainWindow::MainWindow(LedgerSession& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent), session_(session), prompter_(prompter), desktop_(SystemDesktop()) {
    InstallTextFieldAccessible();
    setWindowTitle(kMainCaption);
    setFont(UiFont(9));
    Fill(this, kScreenColour);
    setMouseTracking(true);
    buildCommands();
    buildScreens();
    buildToolbar();
    buildFileListPanel();
    buildCommandKeys();
    reports_ = new ReportCommands(this, session_, prompter_);
    showHistory();
    keyGuard_ = std::make_unique<CommandKeyGuard>(this, commandKeys_);
    qApp->installEventFilter(keyGuard_.get());
    // From the cut-off date, Tab goes on to the sheet it computes and then to
    // the sheet's two commands.
    setTabOrder(cutOff_, trialScreen_->sheet());
    setTabOrder(trialScreen_->sheet(), trialScreen_->yearEndButton());
    setTabOrder(trialScreen_->yearEndButton(), trialScreen_->taxButton());

    listOption_ = new QMenu(QStringLiteral("リストの表示メニュー"), this);
    listOption_->addAction(QStringLiteral("文字サイズ切り替え"), this,
                           &MainWindow::toggleListFontSize);
    listOption_->addAction(QStringLiteral("行間あり/なし切り替え"), this,
                           &MainWindow::toggleLineSpacing);

    resize(Px(kDefaultWidthTwips), Px(kDefaultHeightTwips));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolbar() {
    toolbar_ = new QWidget(this);
    Fill(toolbar_, kStripColour);
    toolbar_->setMouseTracking(true);

    version_ = new QLabel(toolbar_);
    // Above the buttons' top edge, so that at the default width the text
    // does not run under the two buttons at the right end.
    version_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    version_->setFont(UiFont(9));
    version_->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(kVersionGreen.name()));
    watchForHoverHide(version_);

    band_ = new QLabel(toolbar_);
    Fill(band_, kLightGreen);
    watchForHoverHide(band_);

    for (const ToolbarButton& b : kToolbar) {
        auto* button = new ImageButton(action(b.command), toolbar_);
        button->setGeometry(Px(b.leftTwips), Px(240), Px(b.widthTwips), Px(720));
        connect(button, &ImageButton::hovered, this,
                [this, button] { showHoverFrame(HoverFrame::Toolbar, button); });
        toolbarButtons_.append(button);
    }
    buildSecondRow();
}

void MainWindow::buildSecondRow() {
    screenSelector_ = new NamedComboBox(toolbar_);
    screenSelector_->setAccessibleName(QStringLiteral("画面"));
    screenSelector_->addItems(
        {kJournalScreenName, kLedgerScreenName, kTrialBalanceScreenName, kMonthlyTrendScreenName});
    connect(screenSelector_, &QComboBox::currentIndexChanged, this, &MainWindow::showScreen);

    accountSelector_ = new AccountSelector(toolbar_);
    ledgerScreen_->followSelector(accountSelector_);

    cutOffLabel_ = new QLabel(QStringLiteral("期　　首　　～"), toolbar_);
    cutOff_ = new QLineEdit(toolbar_);
    MakeFigureField(cutOff_);
    trialController_ = new TrialBalanceController(session_, prompter_, trialScreen_, cutOff_, this);

    fileNameLabel_ = new QLabel(QStringLiteral("ファイル名称："), toolbar_);
    fileName_ = new QLineEdit(kUntitledName, toolbar_);
    fileName_->setReadOnly(true);
    fileName_->setCursor(Qt::PointingHandCursor);
    fileName_->setToolTip(QStringLiteral("クリックでファイル名を付けて保存します"));
    fileName_->installEventFilter(this);
    // Unsaved changes show beside the file's name; the window's title stays.
    unsavedMark_ = new QLabel(kUnsavedMark, toolbar_);
    unsavedMark_->setStyleSheet(QStringLiteral("color: #c00000;"));
    unsavedMark_->setToolTip(QStringLiteral("保存していない変更があります"));
    unsavedMark_->setAccessibleName(QStringLiteral("保存していない変更があります"));
    unsavedMark_->hide();
    connect(&session_, &LedgerSession::editStateChanged, unsavedMark_,
            [this](EditState state) { unsavedMark_->setVisible(state == EditState::Modified); });
    NameAfterLabel(cutOff_, cutOffLabel_);
    NameAfterLabel(fileName_, fileNameLabel_);
    for (QLabel* label : {cutOffLabel_, fileNameLabel_}) {
        label->setAutoFillBackground(false);
        watchForHoverHide(label);
    }
    layoutSecondRow();
}

void MainWindow::buildScreens() {
    auto* journalScreen = new QWidget(this);
    ledgerScreen_ = new LedgerScreen(session_, prompter_, this);
    trialScreen_ = new TrialBalanceScreen(this);
    monthlyScreen_ = new MonthlyScreen(this);
    // Below the toolbar strip, which stands over every screen.
    monthlyScreen_->setContentsMargins(0, kStripHeight, 0, 0);
    monthlyController_ = new MonthlyController(*monthlyScreen_, session_, prompter_, this);
    screens_ = {journalScreen, ledgerScreen_, trialScreen_, monthlyScreen_};
    for (QWidget* s : screens_) {
        Fill(s, kScreenColour);
        watchForHoverHide(s);
    }
    buildJournalScreen(journalScreen);

    connect(ledgerScreen_->list(), &LineList::fontToggleRequested, this,
            &MainWindow::toggleListFontSize);
    connect(ledgerScreen_, &LedgerScreen::journalLineChosen, journal_, &LineList::selectRow);

    connect(&session_, &LedgerSession::bookEdited, this, &MainWindow::showEditedBook);
    session_.setNextYearListener([this] { OfferNextYearUpdate(session_); });
    connect(&session_, &LedgerSession::historyChanged, this, &MainWindow::showHistory);

    trialScreen_->setCommands(action(Command::YearEnd), action(Command::Tax));
    for (ImageButton* b : {trialScreen_->yearEndButton(), trialScreen_->taxButton()})
        connect(b, &ImageButton::hovered, this,
                [this, b] { showHoverFrame(HoverFrame::TrialBalance, b); });
    connect(trialScreen_->sheet(), &TrialBalanceSheet::pointerMoved, this,
            &MainWindow::hideHoverFrame);
    connect(trialScreen_, &TrialBalanceScreen::pointerMoved, this, &MainWindow::hideHoverFrame);
}

void MainWindow::buildJournalScreen(QWidget* screen) {
    journalHeading_ = new QLabel(kJournalHeading, screen);
    journal_ = new LineList(screen);
    journal_->setLineLayout(JournalDisplayLine);
    journalModel_ = new LineListModel(this);
    journal_->setModel(journalModel_);
    NameAfterCaption(journal_, kJournalScreenName.mid(1).chopped(1));
    journalModel_->setLines(&session_.book().journal);
    journalStatus_ = new JournalStatusLine(session_, journalModel_, screen);

    connect(journal_, &LineList::fontToggleRequested, this, &MainWindow::toggleListFontSize);
    journal_->installEventFilter(this);
    connect(journal_, &LineList::contextMenuAt, this,
            [this](QPoint pos) { listOption_->popup(pos); });

    // The entry bar has its place at the bottom of the journal screen, the
    // quick-entry panel stands on it when called.
    entryBar_ = new EntryBar(prompter_, screen);
    watchForHoverHide(entryBar_);
    connect(entryBar_, &EntryBar::imageButtonHovered, this,
            [this](ImageButton* button) { showHoverFrame(HoverFrame::EntryBar, button); });
    connect(entryBar_, &EntryBar::imageButtonReleased, this, &MainWindow::hideHoverFrame);
    quickEntryPanel_ = new QuickEntryPanel(screen);
    quickEntryPanel_->alignWith(entryBar_);
    connect(quickEntryPanel_, &QuickEntryPanel::imageButtonHovered, this,
            [this](ImageButton* button) { showHoverFrame(HoverFrame::QuickEntry, button); });
    connect(quickEntryPanel_, &QuickEntryPanel::pointerMoved, this, &MainWindow::hideHoverFrame);
    connect(quickEntryPanel_, &QuickEntryPanel::commandClicked, this,
            [this](Command command) { action(command)->trigger(); });
    journalController_ =
        new JournalController({&session_, journal_, journalModel_, entryBar_, quickEntryPanel_,
                               &prompter_, [this] { return session_.taxItems(); }},
                              this);
}

void MainWindow::buildFileListPanel() {
    fileListPanel_ = new FileListPanel(this);
    watchForHoverHide(fileListPanel_);
    watchForHoverHide(fileListPanel_->list()->viewport());
    connect(fileListPanel_, &FileListPanel::actionChosen, this, &MainWindow::fileListCommand);
    connect(fileListPanel_, &FileListPanel::buttonHovered, this,
            [this](ImageButton* b) { showHoverFrame(HoverFrame::FileList, b); });
}

void MainWindow::buildCommands() {
    for (const CommandInfo& info : AllCommands()) {
        auto* a = new QAction(ButtonIcon(info.picture), QString::fromUtf16(info.text), this);
        a->setToolTip(info.toolTip());
        a->setShortcuts(info.shortcuts());
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, c = info.command] { run(c); });
        addAction(a);
        // The commands wait while the file-list panel is up, as the keys do.
        commandKeys_.append(a);
        actions_[size_t(info.command)] = a;
    }
}

ImageButton* MainWindow::toolbarButton(Command command) const {
    for (ImageButton* b : toolbarButtons_)
        if (b->action() == action(command)) return b;
    return nullptr;
}

void MainWindow::watchForHoverHide(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

// --- Layout -----------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void MainWindow::layoutSecondRow() {
    const auto widthFor = [](QWidget* w, int designPx) {
        return std::max(designPx, w->sizeHint().width());
    };
    screenSelector_->setGeometry(Px(120), kRowTop, widthFor(screenSelector_, Px(2655)),
                                 kControlHeight);
    accountSelector_->setGeometry(Px(3000), kRowTop, widthFor(accountSelector_, Px(1815)),
                                  kControlHeight);
    cutOffLabel_->setGeometry(Px(3000), kRowTop, widthFor(cutOffLabel_, Px(1320)), kControlHeight);
    const int cutOffLeft = std::max(Px(4320), cutOffLabel_->geometry().right() + 4);
    cutOff_->setGeometry(cutOffLeft, kRowTop, Px(1215), kControlHeight);
    const int labelLeft = std::max(Px(6120), accountSelector_->geometry().right() + 8);
    fileNameLabel_->setGeometry(labelLeft, kRowTop, fileNameLabel_->sizeHint().width(),
                                kControlHeight);
    const int nameLeft = std::max(Px(7320), fileNameLabel_->geometry().right() + 2);
    fileName_->setGeometry(nameLeft, kRowTop, Px(3000), kControlHeight);
    unsavedMark_->setGeometry(fileName_->geometry().right() + 4, kRowTop,
                              unsavedMark_->sizeHint().width(), kControlHeight);
}

void MainWindow::applyLayout() {
    // Each step stands on its own; a size a control refuses does not stop the rest.
    const QSize outer = frameGeometry().size();
    if (!LayoutAllowed(outer.width(), outer.height())) return;
    const int w = width(), h = height();

    toolbar_->setGeometry(0, 0, w, kStripHeight);
    version_->setGeometry(0, 0, w, kVersionHeight);
    band_->setGeometry(0, kBandTop, w, kBandHeight);
    version_->lower();
    layoutSecondRow();

    for (QWidget* s : screens_) s->setGeometry(0, 0, w, h);
    journal_->setGeometry(0, kListTop, w, journal_->height());
    setListFontSize(ListFontSizeForWidth(journal_->width()));

    entryBar_->move((w - entryBar_->width()) / 2, h - entryBar_->height());
    // The status line between the list and the entry bar, on both screens.
    const int statusHeight = journalStatus_->sizeHint().height();
    const int listHeight = std::max(0, h - kListTop - entryBar_->height() - statusHeight);
    journal_->resize(w, listHeight);
    ledgerList()->setGeometry(0, kListTop, w, listHeight);
    for (QLabel* status : {journalStatus(), ledgerStatus()})
        status->setGeometry(0, kListTop + listHeight, w, statusHeight);

    toolbar_->raise();
    fileListPanel_->raise();
    // Laid out anew, the selected lines only scroll into view: selecting them
    // again would refill the entry bar over a posting being typed.
    journal_->applyLineSpacing(settings_.listLineSpacing, /*reselect=*/false);
    ledgerList()->applyLineSpacing(settings_.listLineSpacing, /*reselect=*/false);
}

void MainWindow::setListFontSize(double points) {
    journal_->setListFontSize(points);
    ledgerList()->setListFontSize(journal_->listFontSize());
    const QFont font = LineList::listFont(journal_->listFontSize());
    // The headings stand directly above their lists, their text where the
    // list draws its lines, so that the columns meet.
    const int textLeft =
        journal_->frameWidth() +
        journal_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, journal_) + 1;
    for (auto [heading, list] :
         {std::pair{journalHeading_, journal_}, {ledgerScreen_->heading(), ledgerList()}}) {
        heading->setFont(font);
        const int hh = heading->sizeHint().height();
        heading->setGeometry(list->x() + textLeft, list->y() - hh,
                             std::max(0, list->width() - textLeft), hh);
    }
}

void MainWindow::applyLineSpacing() {
    journal_->applyLineSpacing(settings_.listLineSpacing);
    ledgerList()->applyLineSpacing(settings_.listLineSpacing);
}

void MainWindow::toggleListFontSize() {
    setListFontSize(ToggledListFontSize(journal_->listFontSize()));
    applyLineSpacing();
}

void MainWindow::toggleLineSpacing() {
    // Any spacing (a settings file may hold more than 1) switches off.
    settings_.listLineSpacing = settings_.listLineSpacing == 0 ? 1 : 0;
    applyLineSpacing();
}

// --- Screens ----------------------------------------------------------------

Screen MainWindow::currentScreen() const {
    return Screen(std::clamp(screenSelector_->currentIndex(), 0, int(screens_.size()) - 1));
}

void MainWindow::showScreen(int index) {
    if (index < 0 || index >= int(screens_.size())) return;
    // A user going through the screens with the arrow keys keeps the focus
    // in the selector, so the next key moves on to the next screen. (Asked
    // first: hiding a screen hands its focus on to the selector.)
    const bool browsing = screenSelector_->hasFocus();
    for (int i = 0; i < int(screens_.size()); ++i) screens_[size_t(i)]->setVisible(i == index);
    const SecondRow row = SecondRowFor(Screen(index));
    accountSelector_->setVisible(row.accountSelector);
    cutOffLabel_->setVisible(row.cutOff);
    cutOff_->setVisible(row.cutOff);
    toolbar_->raise();
    fileListPanel_->raise();

    switch (Screen(index)) {
        case Screen::Journal:
            if (session_.editState() != EditState::Loading && !browsing) entryBar_->setFocus();
            break;
        case Screen::Ledger:
            ledgerScreen_->rebuild();
            if (!browsing) accountSelector_->setFocus();
            break;
        case Screen::TrialBalance:
            trialController_->resetCutOff();
            if (!browsing) cutOff_->setFocus();
            cutOff_->end(false);
            break;
        case Screen::Monthly:
            monthlyController_->refresh();
            if (!browsing) monthlyScreen_->grid()->setFocus();
            break;
    }
}

LineList* MainWindow::ledgerList() const {
    return ledgerScreen_->list();
}

QLabel* MainWindow::journalStatus() const {
    return journalStatus_;
}

QLabel* MainWindow::ledgerStatus() const {
    return ledgerScreen_->status();
}

QStringList MainWindow::ledgerLines() const {
    return ledgerScreen_->lines();
}

const TrialBalance& MainWindow::trialBalance() const {
    return trialController_->figures();
}

QListWidget* MainWindow::fileList() const {
    return fileListPanel_->list();
}

void MainWindow::fillAccountLists() {
    accountSelector_->fill(session_.book());
    journalController_->refillAccountLists();
    ledgerScreen_->rebuild();
}

void MainWindow::afterBookReplaced() {
    journalModel_->setLines(&session_.book().journal);
    journalController_->bookReplaced();
    fileName_->setText(session_.fileName());
    fillAccountLists();
    trialController_->bookReplaced(currentScreen() == Screen::TrialBalance);
    if (isVisible() && !session_.book().journal.isEmpty())
        journal_->selectRow(int(session_.book().journal.size() - 1));
    rememberLastFile();
}

void MainWindow::showEditedBook(BookParts parts, const BookEdit& edit) {
    if (parts & BookPart::Chart) fillAccountLists();
    if (currentScreen() == Screen::TrialBalance) {
        trialController_->followEdit();
    } else if (currentScreen() == Screen::Ledger && (parts & BookPart::Journal) &&
               !(parts & BookPart::Chart)) {
        // A change of the chart has built the ledger anew above.
        ledgerScreen_->followEdit(edit);
    } else if (currentScreen() == Screen::Monthly &&
               (parts & (BookPart::Journal | BookPart::Chart))) {
        monthlyController_->refresh();
    }
    if (undoing_) journalController_->showUndoneStep(edit);
}

// --- Commands ---------------------------------------------------------------

// Every command runs here, whether its button, its key or another caller
// triggered its action.
void MainWindow::run(Command command) {
    hideHoverFrame();
    switch (command) {
        case Command::New:
            if (session_.promptSave() && session_.newLedger()) afterBookReplaced();
            fileName_->setText(session_.fileName());
            break;
        case Command::Open:
            openFileListPanel();
            break;
        case Command::Save:
            session_.saveLedger();
            fileName_->setText(session_.fileName());
            rememberLastFile();
            break;
        case Command::YearEnd:
            if (currentScreen() == Screen::TrialBalance) carryForwardYear();
            break;
        case Command::CloseQuickEntry:
            journalController_->closeQuickEntryPanel();
            break;
        case Command::DeleteQuickEntry:
            journalController_->deleteQuickEntry();
            break;
        case Command::Csv:
            reports_->exportCsv(reportRequest());
            break;
        case Command::Print:
            reports_->print(reportRequest());
            break;
        case Command::Tax:
            if (currentScreen() == Screen::TrialBalance && !reports_->summariseTax(reportRequest()))
                cutOff_->setFocus();
            break;
        case Command::Companion:
            StartDeliveryCompanion(session_.folders().program, TALLIMO_VERSION_MAJOR,
                                   QStringLiteral(TALLIMO_WEB_SITE), desktop_, prompter_);
            break;
        case Command::Web:
            OpenWebSite(QStringLiteral(TALLIMO_WEB_SITE), desktop_, prompter_);
            break;
        case Command::Help:
            OpenHelpPage(session_.folders().program, desktop_, prompter_);
            break;
        case Command::Undo:
            undoOrRedo(true);
            break;
        case Command::Redo:
            undoOrRedo(false);
            break;
    }
}

ReportRequest MainWindow::reportRequest() const {
    ReportRequest request;
    request.screen = currentScreen();
    request.screenItemText = screenSelector_->currentText();
    request.fileName = fileName_->text();
    request.accountText = accountSelector_->currentText();
    request.cutOff = cutOff_->text();
    switch (request.screen) {
        case Screen::Journal:
            break;
        case Screen::Ledger:
            request.ledgerLines = ledgerLines();
            break;
        case Screen::TrialBalance:
            request.figures = trialBalance();
            break;
        case Screen::Monthly:
            request.trend = monthlyController_->trend();
            break;
    }
    return request;
}

void MainWindow::saveAs() {
    fileName_->hide();
    session_.saveAs();
    fileName_->setText(session_.fileName());
    fileName_->show();
    rememberLastFile();
}

void MainWindow::openFileListPanel() {
    // The keyboard starts on the open file, selected, so Enter has a file.
    fileListPanel_->showNames(session_.dataFileNames(), session_.fileName());
    fileListPanel_->show();
    fileListPanel_->raise();
    toolbar_->setEnabled(false);
    for (QWidget* s : screens_) s->setEnabled(false);
    for (QAction* a : std::as_const(commandKeys_)) a->setEnabled(false);
    fileList()->setFocus();
}

void MainWindow::closeFileListPanel() {
    fileListPanel_->hide();
    toolbar_->setEnabled(true);
    for (QWidget* s : screens_) s->setEnabled(true);
    for (QAction* a : std::as_const(commandKeys_)) a->setEnabled(true);
    showHistory();
    if (currentScreen() == Screen::Journal) entryBar_->setFocus();
}

void MainWindow::fileListCommand(FileListAction action) {
    hideHoverFrame();
    const QString selected = fileListPanel_->selectedName();
    switch (action) {
        case FileListAction::Open:
            if (session_.openSelectedFile(selected) == LedgerSession::OpenOutcome::Opened)
                afterBookReplaced();
            break;
        case FileListAction::Delete:
            session_.deleteSelectedFile(selected);
            break;
        case FileListAction::Close:
            break;
    }
    closeFileListPanel();
}

void MainWindow::showHistory() {
    const EditHistory& history = session_.history();
    QAction* undo = action(Command::Undo);
    QAction* redo = action(Command::Redo);
    const bool listUp = fileListPanel_ && !fileListPanel_->isHidden();
    undo->setEnabled(history.canUndo() && !listUp);
    redo->setEnabled(history.canRedo() && !listUp);
    undo->setText(UndoText(history.undoLabel()));
    redo->setText(RedoText(history.redoLabel()));
    const auto keys = [](const QAction* a) {
        QStringList texts;
        for (const QKeySequence& key : a->shortcuts())
            texts.append(key.toString(QKeySequence::NativeText));
        return texts.join(QStringLiteral(", "));
    };
    undo->setToolTip(WithKeys(undo->text(), keys(undo)));
    redo->setToolTip(WithKeys(redo->text(), keys(redo)));
}

void MainWindow::undoOrRedo(bool undo) {
    // A step taken back while a field is being typed in: the field's text
    // stays as typed, the list shows the line brought back.
    undoing_ = true;
    undo ? session_.undo() : session_.redo();
    undoing_ = false;
}

// --- Events -----------------------------------------------------------------

void MainWindow::handleActivation() {
    if (!firstActivationPending_ || isMinimized()) return;
    if (!session_.book().journal.isEmpty())
        journal_->selectRow(int(session_.book().journal.size() - 1));
    firstActivationPending_ = false;
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) handleActivation();
    return QWidget::event(event);
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    // Only the trial-balance screen has something to scroll.
    if (currentScreen() == Screen::TrialBalance && event->angleDelta().y() != 0)
        trialScreen_->wheelStep(event->angleDelta().y());
    event->accept();
}

void MainWindow::showHoverFrame(HoverFrame frame, ImageButton* button) {
    if (highlighted_ == button && shownHoverFrame_ == frame) return;
    hideHoverFrame();
    shownHoverFrame_ = frame;
    highlighted_ = button;
    button->setHighlighted(true);
}

void MainWindow::hideHoverFrame() {
    if (highlighted_) highlighted_->setHighlighted(false);
    highlighted_ = nullptr;
    shownHoverFrame_ = HoverFrame::None;
}

}  // namespace tallimo
