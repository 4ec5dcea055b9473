#include "session/bookedit.h"

#include "model/text.h"

namespace tallimo {

BookParts BookEdit::parts() const {
    BookParts p;
    if (!journal.isEmpty()) p |= BookPart::Journal;
    if (chart) p |= BookPart::Chart;
    if (patterns) p |= BookPart::Patterns;
    if (taxSwitch) p |= BookPart::TaxSwitch;
    return p;
}

namespace editlabel {

QString Posting(QStringView line) {
    return TrimBlanks(LineColumns(line, col::kDay, col::kDayLen)) + QLatin1Char(' ') +
           TrimBlanks(LineTekiyou(line));
}

QString Record(QStringView line) {
    return QStringLiteral("記帳 ") + Posting(line);
}

QString Correct(QStringView line) {
    return QStringLiteral("訂正 ") + Posting(line);
}

QString Delete(QStringView line) {
    return QStringLiteral("削除 ") + Posting(line);
}

QString Move(QStringView line) {
    return QStringLiteral("移動 ") + Posting(line);
}

QString Rename(int slot, QStringView name) {
    return QStringLiteral("科目名変更 ") + KamoNo(slot) + TrimBlanks(name);
}

QString OpeningBalance(int slot, QStringView name) {
    return QStringLiteral("前期繰越額変更 ") + KamoNo(slot) + TrimBlanks(name);
}

QString RegisterPattern(QStringView name) {
    return QStringLiteral("パターン登録 ") + TrimBlanks(name);
}

QString DeletePattern(QStringView name) {
    return QStringLiteral("パターン削除 ") + TrimBlanks(name);
}

QString TaxSwitch(bool on) {
    return on ? QStringLiteral("消費税区分 オン") : QStringLiteral("消費税区分 オフ");
}

}  // namespace editlabel

QString UndoText(const QString& label) {
    const QString text = QStringLiteral("元に戻す");
    return label.isEmpty() ? text : text + QStringLiteral("：") + label;
}

QString RedoText(const QString& label) {
    const QString text = QStringLiteral("やり直し");
    return label.isEmpty() ? text : text + QStringLiteral("：") + label;
}

void EditHistory::done(BookEdit forward, BookEdit inverse) {
    if (saved_ != kNowhere && saved_ > done_) saved_ = kNowhere;
    steps_.resize(done_);
    steps_.push_back({std::move(forward), std::move(inverse)});
    ++done_;
}

const BookEdit& EditHistory::undo() {
    Q_ASSERT(canUndo());
    return steps_[--done_].inverse;
}

const BookEdit& EditHistory::redo() {
    Q_ASSERT(canRedo());
    return steps_[done_++].forward;
}

void EditHistory::clear(bool saved) {
    steps_.clear();
    done_ = 0;
    saved_ = saved ? 0 : kNowhere;
}

}  // namespace tallimo
