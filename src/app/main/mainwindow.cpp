#include "app/main/mainwindow.h"

#include "app/journal/entrybar.h"
#include "app/journal/journalcontroller.h"
#include "app/journal/linelist.h"
#include "app/journal/linelistmodel.h"
#include "app/journal/quickentrypanel.h"
#include "app/main/commandkeyguard.h"
#include "app/monthly/monthlycontroller.h"
#include "app/monthly/monthlyscreen.h"
#include "app/platform/desktop.h"
#include "app/print/reportcommands.h"
#include "app/trialbalance/trialbalancescreen.h"
#include "app/trialbalance/trialbalancesheet.h"
#include "app/widgets/accessiblenames.h"
#include "app/widgets/figurefield.h"
#include "app/widgets/fonts.h"
#include "app/widgets/imagebutton.h"
#include "app/widgets/keys.h"
#include "entry/accountfield.h"
#include "entry/entrydate.h"
#include "ledger/generalledger.h"
#include "model/date.h"
#include "model/text.h"
#include "output/reports.h"
#include "session/recovery.h"
#include "session/yearendflow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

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
constexpr int kFileListWidth = 340, kFileListHeight = 420;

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

// The quick-entry panel names its buttons by number.
std::optional<Command> CommandOfButton(int number) {
    switch (number) {
        case QuickEntryPanel::kCloseButton:
            return Command::CloseQuickEntry;
        case QuickEntryPanel::kDeleteButton:
            return Command::DeleteQuickEntry;
        default:
            return std::nullopt;
    }
}

constexpr QKeyCombination kSaveAsKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S);
// The business-type conversion: Ctrl+Shift with the slash key, which reports
// "?" when Shift is held.
constexpr QKeyCombination kConvertKeys[] = {
    QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Slash),
    QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Question)};
// Reads the posting the delivery-slip program left; that program relays the
// same key.
constexpr QKeyCombination kHandOffKey(Qt::ShiftModifier, Qt::Key_F12);
constexpr QKeyCombination kScreenKeys[] = {
    QKeyCombination(Qt::ControlModifier, Qt::Key_1),
    QKeyCombination(Qt::ControlModifier, Qt::Key_2),
    QKeyCombination(Qt::ControlModifier, Qt::Key_3),
    QKeyCombination(Qt::ControlModifier, Qt::Key_4),
};

// The journal screen's keys: in the list, the line buttons' keys; anywhere on
// the screen, the search and the pattern button's two mouse buttons.
constexpr std::pair<JournalButton, QKeyCombination> kListKeys[] = {
    {JournalButton::Copy, QKeyCombination(Qt::ControlModifier, Qt::Key_C)},
    {JournalButton::Delete, QKeyCombination(Qt::NoModifier, Qt::Key_Delete)},
    {JournalButton::MoveUp, QKeyCombination(Qt::AltModifier, Qt::Key_Up)},
    {JournalButton::MoveDown, QKeyCombination(Qt::AltModifier, Qt::Key_Down)},
};
constexpr QKeyCombination kSearchKey(Qt::ControlModifier, Qt::Key_F);
constexpr QKeyCombination kPatternsKey(Qt::ControlModifier, Qt::Key_T);
constexpr QKeyCombination kRegisterPatternKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_T);

QString KeyText(QKeyCombination key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

// "保存 (Ctrl+S)": a tool tip followed by the key that does the same.
QString WithKey(const QString& tip, const QString& keys) {
    return tip + QStringLiteral(" (") + keys + QLatin1Char(')');
}

void Fill(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

MainWindow::MainWindow(LedgerSession& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent), session_(session), prompter_(prompter), desktop_(SystemDesktop()) {
    setWindowTitle(kMainCaption);
    setFont(UiFont(9));
    Fill(this, kScreenColour);
    setMouseTracking(true);
    buildCommands();
    buildScreens();
    buildToolbar();
    buildFileListPanel();
    buildCommandKeys();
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
        connect(button, &ImageButton::hovered, this, [this, button] { showHoverFrame(0, button); });
        toolbarButtons_.append(button);
    }

    screenSelector_ = new NamedComboBox(toolbar_);
    screenSelector_->setAccessibleName(QStringLiteral("画面"));
    screenSelector_->addItems(
        {kJournalScreenName, kLedgerScreenName, kTrialBalanceScreenName, kMonthlyTrendScreenName});
    connect(screenSelector_, &QComboBox::currentIndexChanged, this, &MainWindow::showScreen);

    accountSelector_ = new NamedComboBox(toolbar_);
    accountSelector_->setAccessibleName(QStringLiteral("勘定科目"));
    accountSelector_->setMaxVisibleItems(30);
    connect(accountSelector_, &QComboBox::currentIndexChanged, this, [this] { buildLedger(); });

    cutOffLabel_ = new QLabel(QStringLiteral("期　　首　　～"), toolbar_);
    cutOff_ = new QLineEdit(toolbar_);
    MakeFigureField(cutOff_);
    cutOff_->installEventFilter(this);

    fileNameLabel_ = new QLabel(QStringLiteral("ファイル名称："), toolbar_);
    fileName_ = new QLineEdit(kUntitledName, toolbar_);
    fileName_->setReadOnly(true);
    fileName_->setCursor(Qt::PointingHandCursor);
    fileName_->setToolTip(QStringLiteral("クリックでファイル名を付けて保存します"));
    fileName_->installEventFilter(this);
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
    auto* ledgerScreen = new QWidget(this);
    trialScreen_ = new TrialBalanceScreen(this);
    monthlyScreen_ = new MonthlyScreen(this);
    // Below the toolbar strip, which stands over every screen.
    monthlyScreen_->setContentsMargins(0, kStripHeight, 0, 0);
    monthlyController_ = new MonthlyController(*monthlyScreen_, session_, prompter_, this);
    screens_ = {journalScreen, ledgerScreen, trialScreen_, monthlyScreen_};
    for (QWidget* s : screens_) {
        Fill(s, kScreenColour);
        watchForHoverHide(s);
    }

    journalHeading_ = new QLabel(kJournalHeading, journalScreen);
    ledgerHeading_ = new QLabel(kLedgerHeading, ledgerScreen);
    journal_ = new LineList(journalScreen);
    ledger_ = new LineList(ledgerScreen);
    journalModel_ = new LineListModel(this);
    ledgerModel_ = new LineListModel(this);
    journal_->setModel(journalModel_);
    ledger_->setModel(ledgerModel_);
    NameAfterCaption(journal_, kJournalScreenName.mid(1).chopped(1));
    NameAfterCaption(ledger_, kLedgerScreenName.mid(1).chopped(1));
    journalModel_->setLines(&session_.book().journal);
    ledgerModel_->setLines(&ledgerLines_);
    journalStatus_ = new QLabel(journalScreen);
    ledgerStatus_ = new QLabel(ledgerScreen);
    for (QLabel* status : {journalStatus_, ledgerStatus_}) {
        status->setIndent(8);
        status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // A posting recorded into a million is not worth a million additions.
    connect(
        journalModel_, &LineListModel::rowsInserted, this,
        [this](const QModelIndex&, int first, int last) { addToJournalTotal(first, last, false); });
    connect(
        journalModel_, &LineListModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex&, int first, int last) { addToJournalTotal(first, last, true); });
    connect(journalModel_, &LineListModel::dataChanged, this,
            [this] { scheduleJournalStatus(true); });
    connect(journalModel_, &LineListModel::modelReset, this,
            [this] { scheduleJournalStatus(true); });

    connect(journal_, &LineList::fontToggleRequested, this, &MainWindow::toggleListFontSize);
    journal_->installEventFilter(this);
    connect(ledger_, &LineList::fontToggleRequested, this, &MainWindow::toggleListFontSize);
    connect(journal_, &LineList::contextMenuAt, this,
            [this](QPoint pos) { listOption_->popup(pos); });
    // A ledger row leads back to its posting in the journal.
    connect(ledger_, &LineList::selectedRowChanged, this, [this](int row) {
        if (row <= 0 || row >= ledgerLines_.size()) return;
        const qsizetype n = LedgerLineJournalIndex(ledgerLines_[row]);
        if (n >= 0 && n < session_.book().journal.size()) journal_->selectRow(int(n));
    });

    // The entry bar has its place at the bottom of the journal screen, the
    // quick-entry panel stands on it when called.
    entryBar_ = new EntryBar(prompter_, journalScreen);
    watchForHoverHide(entryBar_);
    connect(entryBar_, &EntryBar::imageButtonHovered, this,
            [this](ImageButton* button) { showHoverFrame(3, button); });
    connect(entryBar_, &EntryBar::imageButtonReleased, this, &MainWindow::hideHoverFrame);
    quickEntryPanel_ = new QuickEntryPanel(journalScreen);
    quickEntryPanel_->alignWith(entryBar_);
    connect(quickEntryPanel_, &QuickEntryPanel::imageButtonHovered, this,
            [this](ImageButton* button) { showHoverFrame(2, button); });
    connect(quickEntryPanel_, &QuickEntryPanel::pointerMoved, this, &MainWindow::hideHoverFrame);
    connect(quickEntryPanel_, &QuickEntryPanel::commandClicked, this, &MainWindow::triggerButton);
    journalController_ =
        new JournalController({&session_, journal_, journalModel_, entryBar_, quickEntryPanel_,
                               &prompter_, [this] { return session_.taxItems(); }},
                              this);
    connect(&session_, &LedgerSession::bookEdited, this, &MainWindow::showEditedBook);
    session_.setNextYearListener([this] { OfferNextYearUpdate(session_); });
    connect(&session_, &LedgerSession::historyChanged, this, &MainWindow::showHistory);

    TrialBalanceSheet* sheet = trialScreen_->sheet();
    connect(sheet, &TrialBalanceSheet::accountNameClicked, this, &MainWindow::renameAccount);
    connect(sheet, &TrialBalanceSheet::openingBalanceClicked, this,
            &MainWindow::changeOpeningBalance);
    trialScreen_->setCommands(action(Command::YearEnd), action(Command::Tax));
    for (ImageButton* b : {trialScreen_->yearEndButton(), trialScreen_->taxButton()})
        connect(b, &ImageButton::hovered, this, [this, b] { showHoverFrame(4, b); });
    connect(sheet, &TrialBalanceSheet::pointerMoved, this, &MainWindow::hideHoverFrame);
    connect(trialScreen_, &TrialBalanceScreen::pointerMoved, this, &MainWindow::hideHoverFrame);
}

void MainWindow::buildFileListPanel() {
    fileListPanel_ = new QFrame(this);
    fileListPanel_->setFrameShape(QFrame::Box);
    fileListPanel_->setLineWidth(2);
    Fill(fileListPanel_, kStripColour);
    fileListPanel_->setGeometry(0, 0, kFileListWidth, kFileListHeight);
    watchForHoverHide(fileListPanel_);

    auto* title = new QLabel(QStringLiteral("　ファイルを開く"), fileListPanel_);
    title->setGeometry(2, 2, kFileListWidth - 4, 28);
    title->setFont(UiFont(11));
    Fill(title, kLightGreen);

    fileList_ = new QListWidget(fileListPanel_);
    NameAfterLabel(fileList_, title);
    fileList_->setFont(UiFont(11));
    fileList_->setGeometry(8, 36, kFileListWidth - 16, kFileListHeight - 36 - 64);
    watchForHoverHide(fileList_->viewport());
    fileList_->installEventFilter(this);
    connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] { fileListCommand(0); });

    const ButtonPicture pictures[] = {ButtonPicture::Open, ButtonPicture::Close,
                                      ButtonPicture::Delete};
    const QString tips[] = {WithKey(QStringLiteral("開く"), QStringLiteral("Enter")),
                            WithKey(QStringLiteral("閉じる"), QStringLiteral("Esc")),
                            WithKey(QStringLiteral("削除"), QStringLiteral("Delete"))};
    for (int i = 0; i < 3; ++i) {
        auto* b = new ImageButton(i, ButtonIcon(pictures[i]), tips[i], fileListPanel_);
        b->setGeometry(kFileListWidth - 8 - (3 - i) * 56, kFileListHeight - 56, 48, 48);
        connect(b, &ImageButton::clicked, this, [this, i] { fileListCommand(i); });
        connect(b, &ImageButton::hovered, this, [this, b] { showHoverFrame(1, b); });
        fileListButtons_[size_t(i)] = b;
    }
    fileListPanel_->hide();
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

void MainWindow::triggerButton(int number) {
    if (const std::optional<Command> command = CommandOfButton(number)) action(*command)->trigger();
}

void MainWindow::buildCommandKeys() {
    const auto addKey = [this](QKeyCombination key, auto command) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        commandKeys_.append(action);
    };
    addKey(kSaveAsKey, &MainWindow::saveAs);
    addKey(kHandOffKey, &MainWindow::readHandOffFile);
    for (QKeyCombination key : kConvertKeys)
        addKey(key, [this] {
            if (currentScreen() == Screen::TrialBalance) convertBusinessType();
        });
    fileName_->setToolTip(WithKey(fileName_->toolTip(), KeyText(kSaveAsKey)));
    QStringList screenKeys;
    for (int i = 0; i < int(std::size(kScreenKeys)); ++i) {
        addKey(kScreenKeys[i], [this, i] { screenSelector_->setCurrentIndex(i); });
        screenKeys.append(KeyText(kScreenKeys[i]));
    }
    screenSelector_->setToolTip(
        WithKey(QStringLiteral("画面の切り替え"), screenKeys.join(QStringLiteral(", "))));

    // The journal screen's buttons; their keys act only while it is shown.
    const auto onJournal = [this](auto command) {
        return [this, command] {
            if (currentScreen() == Screen::Journal) command();
        };
    };
    addKey(kSearchKey,
           onJournal([this] { journalController_->journalButton(JournalButton::Search); }));
    addKey(kPatternsKey,
           onJournal([this] { journalController_->quickEntryButton(Qt::LeftButton); }));
    addKey(kRegisterPatternKey, onJournal([this] { journalController_->registerQuickEntry(); }));
    for (const auto& [button, key] : kListKeys) {
        ImageButton* b = entryBar_->imageButton(int(button));
        b->setToolTip(WithKey(b->toolTip(), KeyText(key)));
    }
    ImageButton* search = entryBar_->imageButton(int(JournalButton::Search));
    search->setToolTip(WithKey(search->toolTip(), KeyText(kSearchKey)));
    ImageButton* patterns = entryBar_->imageButton(EntryBar::kQuickEntryButton);
    quickEntryPanel_->nameList()->installEventFilter(this);
    quickEntryPanel_->closeButton()->setToolTip(
        WithKey(action(Command::CloseQuickEntry)->toolTip(), QStringLiteral("Esc")));
    quickEntryPanel_->deleteButton()->setToolTip(
        WithKey(action(Command::DeleteQuickEntry)->toolTip(), QStringLiteral("Delete")));
    patterns->setToolTip(
        WithKey(patterns->toolTip(), KeyText(kPatternsKey) + QStringLiteral(": 引用, ") +
                                         KeyText(kRegisterPatternKey) + QStringLiteral(": 登録")));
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

// --- Start-up and shut-down -------------------------------------------------

void MainWindow::startUp(bool startedWithArguments) {
    startedWithArguments_ = startedWithArguments;
    session_.setEditState(EditState::Loading);
    settings_ = AppSettings{};  // maximised, with line spacing, until settings are read
    screenSelector_->setCurrentIndex(0);
    showScreen(0);
    fillAccountLists();
    CreateDataFolders(session_.folders());
    const StartSettings start = LoadStartSettings(session_.folders().settings);
    if (!start.setAsideMessage.isEmpty())
        prompter_.ask(Message{start.setAsideMessage, MessageIcon::Exclamation, MessageButtons::Ok,
                              kMainCaption});
    if (start.settings) {
        settings_ = *start.settings;
        fileName_->setText(settings_.lastFileName);
    }
    session_.setFileName(fileName_->text());
    RecoveryStore store = RecoveryStore::in(session_.folders().appData);
    bool chooseFromList = false;
    if (OfferRecovery(session_, store)) {
        // The restored book stays modified until the user saves it.
    } else if (!start.settings && !session_.dataFileNames().isEmpty()) {
        // Without settings but with books in the data folder this is a user
        // coming back (the settings were lost), not a first start: the new
        // file's steps could end in one of those books being replaced.
        chooseFromList = true;
    } else {
        session_.openLedger(false);
    }
    afterBookReplaced();
    version_->setText(VersionText(TALLIMO_VERSION_MAJOR, TALLIMO_VERSION_MINOR));
    firstActivationPending_ = true;
    if (session_.editState() != EditState::Modified) session_.setEditState(EditState::Unchanged);
    recovery_ = std::make_unique<RecoveryKeeper>(session_, std::move(store));
    recovery_->watch();
    rememberLastFile();
    applyLayout();
    if (chooseFromList) {
        openFileListPanel();
        return;
    }
    // The date field is the first stop of the window's tab order: the user
    // starts typing a posting the moment the window comes up. Its text is
    // selected now, as the window may come up without a focus event.
    if (currentScreen() == Screen::Journal) entryBar_->focusField(EntryFocus::Day);
}

void MainWindow::showAsPlaced() {
    const Placement placement = PlacementFor(settings_, startedWithArguments_);
    if (placement.maximised) {
        showMaximized();
        return;
    }
    QList<QRect> areas;
    if (placement.normalGeometry) {
        for (const QScreen* s : QGuiApplication::screens()) areas.append(s->availableGeometry());
        const QRect fitted = FitOntoScreens(*placement.normalGeometry, areas);
        resize(fitted.size());
        move(fitted.topLeft());
    } else {
        resize(Px(kDefaultWidthTwips), Px(kDefaultHeightTwips));
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    showNormal();
    // The frame is known once the window is shown: the title bar and the
    // borders must fit as well.
    const QRect frame = frameGeometry(), inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (!areas.isEmpty() && !margins.isNull()) {
        const QRect outer = FitOntoScreens(frame, areas);
        if (outer != frame) {
            resize(outer.marginsRemoved(margins).size());
            move(outer.topLeft());
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!session_.promptSave()) {
        event->ignore();
        return;
    }
    // The user has said what becomes of the changes; nothing is to be offered
    // at the next start.
    if (recovery_) recovery_->discard();
    // A settings file that cannot be written costs only the window placement
    // and the last file name; the user is told, and the program still ends.
    if (const Result<void> saved = writeSettings(); !saved)
        prompter_.ask(
            Message{saved.message(), MessageIcon::Error, MessageButtons::Ok, kMainCaption});
    event->accept();
}

Result<void> MainWindow::writeSettings() {
    if (!startedWithArguments_ && isVisible() && !isMinimized()) {
        settings_.windowState = isMaximized() ? 2 : 0;
        settings_.windowWidth = Twips(width());
        settings_.windowHeight = Twips(height());
        settings_.windowLeft = Twips(pos().x());
        settings_.windowTop = Twips(pos().y());
    }
    if (session_.fileName().isEmpty()) session_.setFileName(kUntitledName);
    settings_.lastFileName = session_.fileName();
    return WriteSettings(session_.folders().settings, settings_);
}

void MainWindow::rememberLastFile() {
    // Written as soon as the open file changes, not only at a normal close:
    // after an unclean end the next start still finds the user's book.
    // Only a book on disk: while the start waits in the file list no book is
    // open, and naming none would make the next start a first start.
    if (session_.editState() == EditState::Loading || !QFileInfo::exists(session_.filePath()))
        return;
    if (QFileInfo::exists(session_.folders().settings) &&
        settings_.lastFileName == session_.fileName())
        return;
    // Its failure is told at the close, where the settings are written again.
    (void)writeSettings();
}

void MainWindow::keepForUncleanEnd() {
    // Before the start is done (a question of the start still open) the
    // settings hold nothing newer than the file, and the book is not yet the
    // user's.
    if (!recovery_ || session_.editState() == EditState::Loading) return;
    recovery_->writeNow();
    (void)writeSettings();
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
    ledger_->setGeometry(0, kListTop, w, listHeight);
    for (QLabel* status : {journalStatus_, ledgerStatus_})
        status->setGeometry(0, kListTop + listHeight, w, statusHeight);

    toolbar_->raise();
    fileListPanel_->raise();
    // Laid out anew, the selected lines only scroll into view: selecting them
    // again would refill the entry bar over a posting being typed.
    journal_->applyLineSpacing(settings_.listLineSpacing, /*reselect=*/false);
    ledger_->applyLineSpacing(settings_.listLineSpacing, /*reselect=*/false);
}

void MainWindow::setListFontSize(double points) {
    journal_->setListFontSize(points);
    ledger_->setListFontSize(journal_->listFontSize());
    const QFont font = LineList::listFont(journal_->listFontSize());
    // The headings stand directly above their lists, their text where the
    // list draws its lines, so that the columns meet.
    const int textLeft =
        journal_->frameWidth() +
        journal_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, journal_) + 1;
    for (auto [heading, list] : {std::pair{journalHeading_, journal_}, {ledgerHeading_, ledger_}}) {
        heading->setFont(font);
        const int hh = heading->sizeHint().height();
        heading->setGeometry(list->x() + textLeft, list->y() - hh,
                             std::max(0, list->width() - textLeft), hh);
    }
}

void MainWindow::applyLineSpacing() {
    journal_->applyLineSpacing(settings_.listLineSpacing);
    ledger_->applyLineSpacing(settings_.listLineSpacing);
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
            buildLedger();
            if (!browsing) accountSelector_->setFocus();
            break;
        case Screen::TrialBalance:
            cutOff_->setText(LastPostingDay(session_.book().journal));
            recomputeTrialBalance();
            if (!browsing) cutOff_->setFocus();
            cutOff_->end(false);
            break;
        case Screen::Monthly:
            monthlyController_->refresh();
            if (!browsing) monthlyScreen_->grid()->setFocus();
            break;
    }
}

void MainWindow::reportOverflow(const Failure& failure) {
    prompter_.ask(Message{failure.message, MessageIcon::Error, MessageButtons::Ok, kMainCaption});
}

void MainWindow::recomputeTrialBalance() {
    if (Result<TrialBalance> figures = RecomputeTrialBalance(session_.book(), cutOff_->text())) {
        trialBalance_ = std::move(*figures);
    } else {
        // No figure rather than a wrong one.
        trialBalance_ = TrialBalance{};
        reportOverflow(figures.failure());
    }
    trialScreen_->sheet()->setFigures(session_.book(), trialBalance_);
}

void MainWindow::buildLedger() {
    // Built only while its screen is shown: at start-up and after every change
    // of the book the journal screen is the one in view, and a million
    // postings make a ledger worth not building for nothing. The lines of a
    // ledger no longer shown go with it.
    if (currentScreen() != Screen::Ledger) {
        if (!ledgerLines_.isEmpty()) {
            ledgerModel_->reset([this] { ledgerLines_.clear(); });
            ledgerStatus_->clear();
        }
        return;
    }
    const QString item = accountSelector_->currentText();
    const int slot = std::max(0, AccountNumberOf(item));
    Result<QStringList> lines = BuildLedger(session_.book(), slot);
    if (!lines) {
        ledgerModel_->reset([this] { ledgerLines_.clear(); });
        ledgerStatus_->clear();
        reportOverflow(lines.failure());
        return;
    }
    ledgerModel_->reset([&] { ledgerLines_ = std::move(*lines); });
    const Result<QString> status = LedgerStatusText(ledgerLines_);
    ledgerStatus_->setText(status ? *status : QString());
    // A wide balance widens its lines; the list scrolls to their end.
    ledger_->setMinimumLineCells(LedgerWidthCells(ledgerLines_));
}

void MainWindow::addToJournalTotal(int first, int last, bool removed) {
    if (journalTotal_) {
        try {
            const Journal& journal = session_.book().journal;
            for (int row = first; row <= last && row < journal.size(); ++row) {
                const FixedAmount amount = LineKingaku(journal[row]);
                *journalTotal_ = removed ? *journalTotal_ - amount : *journalTotal_ + amount;
            }
        } catch (const AmountOverflow&) {
            journalTotal_.reset();
        }
    }
    scheduleJournalStatus(!journalTotal_);
}

void MainWindow::scheduleJournalStatus(bool recount) {
    if (recount) journalTotal_.reset();
    if (journalStatusPending_) return;
    journalStatusPending_ = true;
    QTimer::singleShot(0, this, [this] {
        journalStatusPending_ = false;
        const Journal& journal = session_.book().journal;
        if (!journalTotal_) {
            const Result<FixedAmount> sum = WithinAmountRange([&] {
                FixedAmount total;
                for (const QString& line : journal) total += LineKingaku(line);
                return total;
            });
            if (sum) journalTotal_ = *sum;
        }
        // Out of range: no total rather than a wrong one.
        journalStatus_->setText(journalTotal_ ? JournalStatusText(journal.size(), *journalTotal_)
                                              : QString());
    });
}

void MainWindow::fillAccountLists() {
    {
        const QSignalBlocker block(accountSelector_);
        accountSelector_->clear();
        accountSelector_->addItems(AccountItems(session_.book().type, session_.book().chart));
        accountSelector_->setCurrentIndex(0);
    }
    journalController_->refillAccountLists();
    buildLedger();
}

void MainWindow::afterBookReplaced() {
    journalModel_->setLines(&session_.book().journal);
    journalController_->bookReplaced();
    fileName_->setText(session_.fileName());
    fillAccountLists();
    cutOff_->setText(LastPostingDay(session_.book().journal));
    recomputeTrialBalance();
    if (isVisible() && !session_.book().journal.isEmpty())
        journal_->selectRow(int(session_.book().journal.size() - 1));
    rememberLastFile();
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
            ReportCommands::of(*this, session_, prompter_).exportCsv();
            break;
        case Command::Print:
            ReportCommands::of(*this, session_, prompter_).print();
            break;
        case Command::Tax:
            if (currentScreen() == Screen::TrialBalance)
                ReportCommands::of(*this, session_, prompter_).summariseTax();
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

void MainWindow::saveAs() {
    fileName_->hide();
    session_.saveAs();
    fileName_->setText(session_.fileName());
    fileName_->show();
    rememberLastFile();
}

void MainWindow::openFileListPanel() {
    fileList_->clear();
    fileList_->addItems(session_.dataFileNames());
    // The keyboard starts on the open file, selected, so Enter has a file.
    const QList<QListWidgetItem*> open =
        fileList_->findItems(session_.fileName(), Qt::MatchExactly);
    fileList_->setCurrentRow(open.isEmpty() ? 0 : fileList_->row(open.first()));
    fileListPanel_->show();
    fileListPanel_->raise();
    toolbar_->setEnabled(false);
    for (QWidget* s : screens_) s->setEnabled(false);
    for (QAction* a : std::as_const(commandKeys_)) a->setEnabled(false);
    fileList_->setFocus();
}

void MainWindow::closeFileListPanel() {
    fileListPanel_->hide();
    toolbar_->setEnabled(true);
    for (QWidget* s : screens_) s->setEnabled(true);
    for (QAction* a : std::as_const(commandKeys_)) a->setEnabled(true);
    showHistory();
    if (currentScreen() == Screen::Journal) entryBar_->setFocus();
}

void MainWindow::fileListCommand(int index) {
    hideHoverFrame();
    const QListWidgetItem* item = fileList_->currentItem();
    const QString selected = item && item->isSelected() ? item->text() : QString();
    if (index == 0) {
        if (session_.openSelectedFile(selected) == LedgerSession::OpenOutcome::Opened)
            afterBookReplaced();
    } else if (index == 2) {
        session_.deleteSelectedFile(selected);
    }
    closeFileListPanel();
}

void MainWindow::renameAccount(int slot) {
    const QString before = session_.book().chart.accounts[size_t(slot)].KamoName;
    changeChart(editlabel::Rename(slot, before),
                [&](AccountBook& book) { return RenameAccount(book, slot, maintenanceDialogs()); });
}

void MainWindow::changeOpeningBalance(int slot) {
    const QString name = session_.book().chart.accounts[size_t(slot)].KamoName;
    changeChart(editlabel::OpeningBalance(slot, name), [&](AccountBook& book) {
        return ChangeOpeningBalance(book, slot, maintenanceDialogs());
    });
}

MaintenanceDialogs MainWindow::maintenanceDialogs() {
    return {[this](const Message& m) { return prompter_.ask(m); },
            [this](const QString& p, const QString& t, const QString& d) {
                return prompter_.input(p, t, d);
            }};
}

void MainWindow::changeChart(const QString& label,
                             const std::function<MaintenanceOutcome(AccountBook&)>& change) {
    // The operation works on a copy (its journal shared, never written), and
    // the chart it leaves becomes one step of the session.
    AccountBook changed = session_.book();
    const MaintenanceOutcome outcome = change(changed);
    if (outcome.setModified) {
        BookEdit edit{label};
        edit.chart = std::move(changed.chart);
        session_.apply(std::move(edit));
    }
}

void MainWindow::showEditedBook(BookParts parts, const BookEdit& edit) {
    if (parts & BookPart::Chart) fillAccountLists();
    if (currentScreen() == Screen::TrialBalance) {
        recomputeTrialBalance();
    } else if (currentScreen() == Screen::Ledger && (parts & BookPart::Journal)) {
        buildLedger();
    } else if (currentScreen() == Screen::Monthly &&
               (parts & (BookPart::Journal | BookPart::Chart))) {
        monthlyController_->refresh();
    }
    if (undoing_) journalController_->showUndoneStep(edit);
}

void MainWindow::showHistory() {
    const EditHistory& history = session_.history();
    QAction* undo = action(Command::Undo);
    QAction* redo = action(Command::Redo);
    const bool listUp = !fileListPanel_->isHidden();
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
    undo->setToolTip(WithKey(undo->text(), keys(undo)));
    redo->setToolTip(WithKey(redo->text(), keys(redo)));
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

void MainWindow::showHoverFrame(int frame, ImageButton* button) {
    if (highlighted_ == button && shownHoverFrame_ == frame) return;
    hideHoverFrame();
    shownHoverFrame_ = frame;
    highlighted_ = button;
    button->setHighlighted(true);
}

void MainWindow::hideHoverFrame() {
    if (highlighted_) highlighted_->setHighlighted(false);
    highlighted_ = nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cutOff_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (const auto step = DateStepForKey(key->key(), key->modifiers())) {
                if (const auto stepped = StepCutOff(cutOff_->text(), *step))
                    cutOff_->setText(*stepped);
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // One recomputation when a held key is let go, not one per repeat.
            if (!key->isAutoRepeat() && ParseDate(cutOff_->text())) recomputeTrialBalance();
        }
        return false;
    }
    if (watched == journal_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination pressed = key->keyCombination();
        for (const auto& [button, listKey] : kListKeys) {
            if (pressed == listKey) {
                journalController_->journalButton(button);
                return true;
            }
        }
        if (IsMenuKey(key)) {
            const QRect line = journal_->visualRect(journal_->currentIndex());
            listOption_->popup(
                journal_->viewport()->mapToGlobal(line.isValid() ? line.bottomLeft() : QPoint()));
            return true;
        }
        return false;
    }
    if (quickEntryPanel_ && watched == quickEntryPanel_->nameList() &&
        event->type() == QEvent::KeyPress) {
        // The panel's two image buttons from the keyboard.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Escape) {
            action(key == Qt::Key_Delete ? Command::DeleteQuickEntry : Command::CloseQuickEntry)
                ->trigger();
            return true;
        }
        return false;
    }
    if (watched == fileList_ && event->type() == QEvent::KeyPress) {
        // The panel's three buttons from the keyboard.
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                fileListCommand(0);
                return true;
            case Qt::Key_Escape:
                fileListCommand(1);
                return true;
            case Qt::Key_Delete:
                fileListCommand(2);
                return true;
            default:
                return false;
        }
    }
    if (watched == fileName_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key) || key->key() == Qt::Key_Space) {
            saveAs();
            return true;
        }
        return false;
    }
    if (watched == fileName_ && event->type() == QEvent::MouseButtonPress) {
        // After the press has been handled: the dialog is modal.
        QTimer::singleShot(0, this, &MainWindow::saveAs);
        return true;
    }
    if (event->type() == QEvent::MouseMove) hideHoverFrame();
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallimo
