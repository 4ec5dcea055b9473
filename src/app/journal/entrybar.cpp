#include "app/journal/entrybar.h"

#include "app/widgets/accessiblenames.h"
#include "app/widgets/figurefield.h"
#include "app/widgets/fonts.h"
#include "app/widgets/imagebutton.h"
#include "app/widgets/keys.h"
#include "app/widgets/lengthguard.h"
#include "entry/accountfield.h"
#include "entry/entrydate.h"
#include "entry/messages.h"
#include "entry/taxcategory.h"
#include "model/book.h"
#include "model/date.h"
#include "session/prompter.h"
#include "session/windowrules.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>

namespace tallimo {

namespace {

struct Place {
    int left, top, width, height;  // twips inside the bar
    QRect rect() const { return {Px(left), Px(top), Px(width), Px(height)}; }
};

constexpr Place kDay{120, 240, 1335, 360};
constexpr Place kDebit{1560, 240, 3015, 360};
constexpr Place kCredit{4680, 240, 3015, 360};
constexpr Place kTekiyou{120, 960, 3015, 360};
constexpr Place kKingaku{3240, 960, 1935, 360};
constexpr Place kTaxSwitch{5280, 720, 1215, 180};
constexpr Place kTaxSelector{5280, 960, 1575, 360};
constexpr Place kRecord{6960, 720, 1815, 735};

// The account lists show a whole KamoText and more of the list at once than
// the field is wide.
constexpr int kAccountListRows = 20;

// Focus that leaves for a message box, another window or a combo box's own
// drop-down list is not the user leaving the field: the rules wait for that.
bool LeavesField(const QFocusEvent* focus) {
    return focus->reason() != Qt::ActiveWindowFocusReason &&
           focus->reason() != Qt::PopupFocusReason;
}

// A text box that selects its text when it gains the focus, so typing
// replaces it; the description keeps a lone "※" unselected, to be typed after.
class EntryEdit : public QLineEdit {
public:
    enum class Select { All, AllButKome };
    EntryEdit(Select select, QWidget* parent) : QLineEdit(parent), select_(select) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (event->reason() == Qt::PopupFocusReason) return;
        selectAsEntered();
        // The press that brought the focus would put the cursor where it
        // landed and drop the selection; a click enters the field as Tab does.
        clickEntering_ = event->reason() == Qt::MouseFocusReason;
    }
    void mousePressEvent(QMouseEvent* event) override {
        QLineEdit::mousePressEvent(event);
        if (clickEntering_) selectAsEntered();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLineEdit::mouseReleaseEvent(event);
        clickEntering_ = false;
    }

private:
    void selectAsEntered() {
        if (select_ == Select::AllButKome && text() == u"※") {
            deselect();
            end(false);
        } else {
            selectAll();
        }
    }

    Select select_;
    bool clickEntering_ = false;
};

struct ButtonSetup {
    Place place;
    ButtonPicture picture;
    const char16_t* toolTip;
};

QLabel* Caption(const QString& text, int leftTwips, int topTwips, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(UiFont(8));
    label->adjustSize();
    label->move(Px(leftTwips), Px(topTwips));
    return label;
}

}  // namespace

EntryBar::EntryBar(Prompter& prompter, QWidget* parent) : PanelFrame(parent), prompter_(prompter) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setMouseTracking(true);
    resize(kWidth, kHeight);
    buildFields();
    buildButtons();
    // Whoever gives the bar the focus means the date field.
    setFocusProxy(day_);
    day_->setText(FormatDate(today_()));
}

void EntryBar::buildFields() {
    const QFont fieldFont = UiFont(12);
    const char16_t* captions[] = {u"日　　付", u"借　　方", u"貸　　方", u"摘　　要", u"金　　額"};
    const Place places[] = {kDay, kDebit, kCredit, kTekiyou, kKingaku};
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = new QLabel(QString::fromUtf16(captions[i]), this);
        labels_[i]->setGeometry(Px(places[i].left), Px(places[i].top) - 16, Px(places[i].width),
                                16);
    }

    day_ = new EntryEdit(EntryEdit::Select::All, this);
    MakeFigureField(day_);

    for (QComboBox** field : {&debit_, &credit_}) {
        auto* combo = new NamedComboBox(this);
        combo->setEditable(true);
        // A typed number is put right on leaving the field; the combo box must
        // neither complete it into another account nor keep it as an item.
        // A typed name offers the accounts it may mean, matched as the field
        // will match it on leaving, never completed into the text unasked.
        auto* completer = new QCompleter(new QStringListModel(combo), combo);
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setMaxVisibleItems(kAccountListRows);
        combo->setCompleter(completer);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(kAccountListRows);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        *field = combo;
    }

    tekiyou_ = new EntryEdit(EntryEdit::Select::AllButKome, this);
    tekiyou_->setMaxLength(kTekiyouFieldLimit);

    kingaku_ = new EntryEdit(EntryEdit::Select::All, this);
    kingaku_->setMaxLength(kKingakuFieldLimit);
    MakeFigureField(kingaku_);

    const auto tell = [this](const Message& message) { prompter_.ask(message); };
    GuardLength(tekiyou_, SpokenName(labels_[3]->text()), tell);
    GuardLength(kingaku_, SpokenName(labels_[4]->text()), tell);

    QWidget* fields[] = {day_, debit_, credit_, tekiyou_, kingaku_};
    for (size_t i = 0; i < std::size(fields); ++i) {
        NameAfterLabel(fields[i], labels_[i]);
        fields[i]->setFont(fieldFont);
        fields[i]->setGeometry(places[i].rect());
        fields[i]->installEventFilter(this);
    }
    for (QComboBox* combo : {debit_, credit_}) {
        combo->lineEdit()->installEventFilter(this);
        combo->view()->setMinimumWidth(
            combo->view()->fontMetrics().horizontalAdvance(QString(13, QChar(0x3000))) +
            combo->view()->verticalScrollBar()->sizeHint().width());
        combo->completer()->popup()->setFont(fieldFont);
        combo->completer()->popup()->setMinimumWidth(combo->view()->minimumWidth());
        // Ahead of the completer's own filter: Enter keeps its meaning.
        combo->completer()->popup()->installEventFilter(this);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, combo](const QString& text) {
                    if (lineAccounts_) lineAccounts_->chosen = true;
                    offerAccounts(combo, text);
                });
        connect(combo, &QComboBox::activated, this, [this] {
            if (lineAccounts_) lineAccounts_->chosen = true;
        });
    }

    buildTaxAndRecord();

    setTabOrder(day_, debit_);
    setTabOrder(debit_, credit_);
    setTabOrder(credit_, tekiyou_);
    setTabOrder(tekiyou_, kingaku_);
    // With the tax switch on, the category is one Tab from the amount and
    // one Enter before the record button; switched off, the selector is
    // skipped and the amount leads to the button.
    setTabOrder(kingaku_, taxSelector_);
    setTabOrder(taxSelector_, record_);
    setTabOrder(record_, taxSwitch_);
    taxSelector_->installEventFilter(this);
}

void EntryBar::buildTaxAndRecord() {
    taxSwitch_ = new QCheckBox(QStringLiteral("消費税区分"), this);
    const QRect sw = kTaxSwitch.rect();
    const int swHeight = std::max(sw.height(), taxSwitch_->sizeHint().height());
    taxSwitch_->setGeometry(sw.left(), sw.bottom() + 1 - swHeight,
                            std::max(sw.width(), taxSwitch_->sizeHint().width()), swHeight);
    taxSelector_ = new NamedComboBox(this);
    NameAfterCaption(taxSelector_, taxSwitch_->text());
    taxSelector_->setGeometry(kTaxSelector.rect());
    taxSelector_->setEnabled(false);
    setTaxItems(OfferedTaxTags(kBaseTaxCategoryCount));
    connect(taxSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        taxSelector_->setEnabled(on);
        Q_EMIT taxSwitchChanged(on);
    });

    record_ = new QPushButton(QStringLiteral("記　　帳"), this);
    record_->setGeometry(kRecord.rect());
    NameAfterCaption(record_, record_->text());
    record_->setToolTip(
        QStringLiteral("マウスの左ボタンで通常記帳//右ボタンで修正記帳も可能"
                       " (Enter: 通常記帳, Shift+Enter: 修正記帳)"));
    record_->installEventFilter(this);
    connect(record_, &QPushButton::clicked, this,
            [this] { Q_EMIT recordRequested(EntryMode::Normal); });

    recordMenu_ = new QMenu(QStringLiteral("記帳メニュー"), this);
    recordMenu_->addAction(QStringLiteral("通常記帳"), this,
                           [this] { Q_EMIT recordRequested(EntryMode::Normal); });
    recordMenu_->addAction(QStringLiteral("修正記帳"), this,
                           [this] { Q_EMIT recordRequested(EntryMode::Correction); });
}

void EntryBar::buildButtons() {
    const ButtonSetup setups[] = {
        // The journal list buttons' tool tips are also the titles of their
        // messages, so they come from the entry core.
        {{9240, 240, 480, 480}, ButtonPicture::Copy, nullptr},
        {{9960, 240, 480, 480}, ButtonPicture::Delete, nullptr},
        {{9960, 960, 480, 480}, ButtonPicture::Search, nullptr},
        {{9240, 960, 480, 225}, ButtonPicture::Up, nullptr},
        {{9240, 1200, 480, 225}, ButtonPicture::Down, nullptr},
        {{7920, 180, 795, 480},
         ButtonPicture::QuickEntry,
         u"マウスの左ボタンで引用/右ボタンで登録"},
    };
    for (int i = 0; i < int(std::size(setups)); ++i) {
        const QString toolTip = setups[i].toolTip ? QString::fromUtf16(setups[i].toolTip)
                                                  : JournalButtonToolTip(JournalButton(i));
        auto* button = new ImageButton(i, ButtonIcon(setups[i].picture), toolTip, this);
        button->setGeometry(setups[i].place.rect());
        button->installEventFilter(this);
        connect(button, &ImageButton::hovered, this,
                [this, button] { Q_EMIT imageButtonHovered(button); });
        buttons_[size_t(i)] = button;
    }
    // Its tool tip tells the mouse buttons; the panel it opens gives the name.
    buttons_[kQuickEntryButton]->setAccessibleName(QStringLiteral("かんたん記帳"));
    Caption(QStringLiteral("コピー"), 9240, 30, this);
    Caption(QStringLiteral("削 除"), 9960, 30, this);
    Caption(QStringLiteral("検 索"), 9975, 750, this);
    Caption(QStringLiteral("行移動"), 9120, 750, this);
}

void EntryBar::setBook(const AccountBook* book) {
    book_ = book;
}

void EntryBar::setAccountItems(const QStringList& items) {
    accountItems_ = items;
    for (QComboBox* combo : {debit_, credit_}) {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(items);
    }
    debit_->setCurrentIndex(SelectAccountByNumber(items, 0).value_or(0));
    credit_->setCurrentIndex(SelectAccountByNumber(items, 40).value_or(-1));
}

void EntryBar::setTaxItems(const QStringList& tags) {
    const int selected = std::max(0, taxSelector_->currentIndex());
    taxSelector_->clear();
    taxSelector_->addItems(tags);
    taxSelector_->setCurrentIndex(selected < tags.size() ? selected : 0);
}

int EntryBar::offeredTaxCount() const {
    return taxSelector_->count();
}

void EntryBar::setTaxSwitch(bool on) {
    const QSignalBlocker block(taxSwitch_);
    taxSwitch_->setChecked(on);
    taxSelector_->setEnabled(on);
}

bool EntryBar::taxSwitch() const {
    return taxSwitch_->isChecked();
}

EntryFields EntryBar::fields() const {
    return {day_->text(),     debit_->currentText(), credit_->currentText(),
            tekiyou_->text(), kingaku_->text(),      std::max(0, taxSelector_->currentIndex())};
}

void EntryBar::showAccountText(QComboBox* field, const QString& text) {
    const qsizetype item = accountItems_.indexOf(text);
    if (item >= 0) field->setCurrentIndex(int(item));
    if (field->currentText() != text) field->setEditText(text);
}

void EntryBar::setFields(const EntryFields& fields) {
    // A date selected for typing over stays selected when the line selected
    // in the journal (the first activation's last line) replaces it.
    const bool dayReplaceable = day_->hasSelectedText() && day_->selectedText() == day_->text();
    day_->setText(fields.day);
    if (dayReplaceable) day_->selectAll();
    showAccountText(debit_, fields.debit);
    showAccountText(credit_, fields.credit);
    tekiyou_->setText(fields.tekiyou);
    kingaku_->setText(fields.kingaku);
    if (fields.taxIndex >= 0 && fields.taxIndex < taxSelector_->count())
        taxSelector_->setCurrentIndex(fields.taxIndex);
}

void EntryBar::fillFromLine(const EntryFields& fields) {
    setFields(fields);
    lineAccounts_ = LineAccounts{debit_->currentText(), credit_->currentText()};
}

void EntryBar::focusField(EntryFocus focus) {
    QWidget* target = nullptr;
    switch (focus) {
        case EntryFocus::Unchanged:
            return;
        case EntryFocus::Day:
            target = day_;
            break;
        case EntryFocus::Debit:
            target = debit_;
            break;
        case EntryFocus::Credit:
            target = credit_;
            break;
        case EntryFocus::Tekiyou:
            target = tekiyou_;
            break;
        case EntryFocus::Kingaku:
            target = kingaku_;
            break;
        case EntryFocus::RecordButton:
            target = record_;
            break;
    }
    target->setFocus(Qt::OtherFocusReason);
    // Already focused fields get no focus event; select the date all the same.
    if (target == day_) day_->selectAll();
    if (target == kingaku_) kingaku_->selectAll();
    // A combo box selects its text only when tabbed into; an account number
    // typed after Enter must replace the account shown, not follow it.
    if (auto* combo = qobject_cast<QComboBox*>(target)) combo->lineEdit()->selectAll();
}

QDate EntryBar::dateReference() const {
    return book_ ? EntryDateReference(book_->journal, today_()) : today_();
}

QComboBox* EntryBar::accountField(EntrySide side) const {
    return side == EntrySide::Debit ? debit_ : credit_;
}

void EntryBar::offerAccounts(QComboBox* field, const QString& text) {
    QCompleter* completer = field->completer();
    QStringList offered;
    if (book_) {
        for (const int item : AccountCandidates(text, accountItems_, book_->chart))
            offered.append(accountItems_[item]);
    }
    static_cast<QStringListModel*>(completer->model())->setStringList(offered);
    if (offered.isEmpty()) {
        completer->popup()->hide();
    } else {
        completer->setCompletionPrefix(text);
        completer->complete();
    }
}

bool EntryBar::leaveDay() {
    const DateCheck check = CheckEntryDate(day_->text(), dateReference(), today_());
    day_->setText(check.text);
    if (check.ok) return true;
    if (check.message) prompter_.ask(*check.message);
    focusField(EntryFocus::Day);
    return false;
}

bool EntryBar::leaveAccount(EntrySide side) {
    QComboBox* field = accountField(side);
    field->completer()->popup()->hide();
    if (book_ && !accountItems_.isEmpty()) {
        const auto item = NormalizeAccountField(field->currentText(), accountItems_, book_->chart);
        if (!item) {
            // Never an account the user did not mean: the text stays to be
            // put right, and so does the focus.
            prompter_.ask(entrymsg::AccountNotListed());
            focusField(side == EntrySide::Debit ? EntryFocus::Debit : EntryFocus::Credit);
            return false;
        }
        field->setCurrentIndex(*item);
        // The same item again does not rewrite a text typed over it.
        field->setEditText(accountItems_[*item]);
    }
    if (lineAccounts_) {
        // A line being corrected keeps the category it was recorded with.
        if (!lineAccounts_->chosen && debit_->currentText() == lineAccounts_->debit &&
            credit_->currentText() == lineAccounts_->credit)
            return true;
        lineAccounts_.reset();
        // The debit field was passed with the line's category; its choice
        // comes first, as if the posting had been typed anew.
        if (side == EntrySide::Credit) chooseTaxCategory(EntrySide::Debit);
    }
    chooseTaxCategory(side);
    return true;
}

void EntryBar::chooseTaxCategory(EntrySide side) {
    taxSelector_->setCurrentIndex(ChooseTaxCategory(side, accountField(side)->currentText(),
                                                    std::max(0, taxSelector_->currentIndex()),
                                                    taxSwitch_->isChecked()));
}

bool EntryBar::applyFieldRules() {
    // Whatever field had been entered has its text replaced: nothing is left
    // to put right when the focus leaves it. Fields from elsewhere are no
    // line being corrected: their category comes from their accounts.
    entered_ = nullptr;
    lineAccounts_.reset();
    return leaveDay() && leaveAccount(EntrySide::Debit) && leaveAccount(EntrySide::Credit);
}

void EntryBar::popUpRecordMenu() {
    // Below the button, its first item ready for the arrow keys.
    recordMenu_->popup(record_->mapToGlobal(QPoint(0, record_->height())));
    if (!recordMenu_->actions().isEmpty())
        recordMenu_->setActiveAction(recordMenu_->actions().first());
}

bool EntryBar::isField(QObject* o) const {
    return o == day_ || o == debit_ || o == credit_ || o == tekiyou_ || o == kingaku_ ||
           o == debit_->lineEdit() || o == credit_->lineEdit();
}

bool EntryBar::takeOfferedAccount(QObject* watched) {
    for (QComboBox* combo : {debit_, credit_}) {
        QAbstractItemView* offers = combo->completer()->popup();
        if (watched != offers) continue;
        // Enter takes the account chosen in the list, if any, and goes on
        // to the next field as it does without the list.
        const QModelIndex chosen = offers->currentIndex();
        offers->hide();
        if (chosen.isValid()) {
            const int item = int(accountItems_.indexOf(chosen.data().toString()));
            if (item >= 0) combo->setCurrentIndex(item);
        }
        focusField(combo == debit_ ? EntryFocus::Credit : EntryFocus::Tekiyou);
        return true;
    }
    return false;
}

bool EntryBar::taxSelectorKeyPress(QKeyEvent* key) {
    if (IsEnter(key)) {
        record_->setFocus(Qt::TabFocusReason);
        return true;
    }
    // A digit picks the rate of the same kind, a character the category
    // that starts with it.
    if (key->text().size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int picked = TaxCategoryForKey(OfferedTaxTags(taxSelector_->count()),
                                             taxSelector_->currentIndex(), key->text().front());
        if (picked >= 0) taxSelector_->setCurrentIndex(picked);
        if (picked >= 0 || key->text().front().isDigit()) return true;
    }
    return false;
}

bool EntryBar::fieldKeyPress(QObject* watched, QKeyEvent* key) {
    if (watched == record_ && IsMenuKey(key)) {
        popUpRecordMenu();
        return true;
    }
    if (IsEnter(key)) {
        // The accounts offered below a field go when it is left.
        for (QComboBox* combo : {debit_, credit_}) combo->completer()->popup()->hide();
        if (watched == record_) {
            if (record_->isEnabled()) {
                // Shift+Enter is the keyboard's way to the correction.
                if (key->modifiers() & Qt::ShiftModifier) {
                    Q_EMIT recordRequested(EntryMode::Correction);
                } else {
                    record_->click();
                }
            }
        } else if (watched == day_) {
            focusField(EntryFocus::Debit);
        } else if (watched == debit_ || watched == debit_->lineEdit()) {
            focusField(EntryFocus::Credit);
        } else if (watched == credit_ || watched == credit_->lineEdit()) {
            focusField(EntryFocus::Tekiyou);
        } else if (watched == tekiyou_) {
            focusField(EntryFocus::Kingaku);
        } else if (watched == kingaku_ && record_->isEnabled()) {
            focusField(EntryFocus::RecordButton);
        }
        return true;
    }
    if (watched == day_) {
        if (const auto step = DateStepForKey(key->key(), key->modifiers())) {
            if (const auto text = StepEntryDate(day_->text(), dateReference(), *step)) {
                day_->setText(*text);
                day_->selectAll();
            }
            return true;
        }
    }
    return false;
}

bool EntryBar::fieldFocusOut(QObject* watched) {
    // A field the focus was only passing through, because the rules of
    // the field left before sent it back there, has nothing to put right.
    // The field stays the one entered while its rules run, so that the
    // window coming back from their message box enters no other field.
    if (watched != entered_) return false;
    if (watched == day_) {
        // Refused, the date field has taken the focus back with its text
        // selected; the line edit's own focus-out would unselect it.
        if (!leaveDay()) return true;
    } else if (watched == debit_ || watched == credit_) {
        // Refused, the field has taken the focus back.
        if (!leaveAccount(watched == debit_ ? EntrySide::Debit : EntrySide::Credit)) return true;
    }
    entered_ = nullptr;
    return false;
}

bool EntryBar::mouseRelease(QObject* watched, QMouseEvent* mouse) {
    auto* widget = static_cast<QWidget*>(watched);
    const bool inside = widget->rect().contains(mouse->position().toPoint());
    if (watched == record_ && inside && mouse->button() == Qt::RightButton) {
        // Taking the focus first runs the rules of the field being left;
        // a date refused there keeps the focus, and the menu stays shut.
        record_->setFocus(Qt::MouseFocusReason);
        if (record_->hasFocus()) recordMenu_->popup(mouse->globalPosition().toPoint());
        return true;
    }
    const auto it = std::find_if(buttons_.begin(), buttons_.end(),
                                 [watched](const QObject* b) { return b == watched; });
    if (it != buttons_.end() && inside) {
        const int index = int(it - buttons_.begin());
        Q_EMIT imageButtonReleased();
        if (index == kQuickEntryButton) {
            Q_EMIT quickEntryReleased(mouse->button());
        } else {
            Q_EMIT journalButtonReleased(JournalButton(index));
        }
        // The button's own release handling is only its look; it has no
        // click of its own here.
    }
    return false;
}

bool EntryBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event)) &&
        takeOfferedAccount(watched))
        return true;
    if (event->type() == QEvent::KeyPress && watched == taxSelector_ &&
        taxSelectorKeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && (isField(watched) || watched == record_))
        return fieldKeyPress(watched, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusIn &&
        (watched == day_ || watched == debit_ || watched == credit_)) {
        // Coming back from a message box or a drop-down list is not entering;
        // a window that comes up with the focus already in the field is.
        if (LeavesField(static_cast<QFocusEvent*>(event)) || !entered_)
            entered_ = static_cast<QWidget*>(watched);
        return false;
    }
    if (event->type() == QEvent::FocusOut && LeavesField(static_cast<QFocusEvent*>(event)))
        return fieldFocusOut(watched);
    if (watched == record_ && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        popUpRecordMenu();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == record_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !record_->hasFocus()) {
        // The press could not take the focus: the field being left refused its
        // text and kept it. Recording now would only refuse it a second time.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        mouseRelease(watched, static_cast<QMouseEvent*>(event)))
        return true;
    return PanelFrame::eventFilter(watched, event);
}

}  // namespace tallimo
