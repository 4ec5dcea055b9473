// The fixed messages of the entry bar, the journal list buttons and the
// quick-entry panel. Messages built from data (the correction question, the
// search question, a pattern's delete question) live with their operations.
#pragma once

#include "model/message.h"
#include "model/text.h"

namespace tallimo::entrymsg {

inline const QString kRecordTitle = QStringLiteral("記帳");
inline const QString kCorrectionTitle = QStringLiteral("修正記帳");
inline const QString kDateTitle = QStringLiteral("日付");
inline const QString kSearchTitle = QStringLiteral("検索");
inline const QString kMoveTitle = QStringLiteral("行移動");
inline const QString kRegisterTitle = QStringLiteral("登録");

// "修正記帳" from the record menu while no journal line is selected.
inline Message NoLineToCorrect() {
    return {QStringLiteral("修正する行を選択してからやり直して下さい"), MessageIcon::Exclamation,
            MessageButtons::Ok, kMainCaption};
}

inline Message SameAccounts() {
    return {QStringLiteral("借方科目と貸方科目が同じです！"), MessageIcon::Exclamation,
            MessageButtons::Ok, kRecordTitle};
}

inline Message ZeroAmount() {
    return {QStringLiteral("金額が ０ です！"), MessageIcon::Exclamation, MessageButtons::Ok,
            kRecordTitle};
}

// An account field whose typed number has no item in the account list; the
// line built from it would not have the fixed columns.
inline Message AccountNotListed() {
    return {QStringLiteral("勘定科目を一覧から選択して下さい"), MessageIcon::Exclamation,
            MessageButtons::Ok, kRecordTitle};
}

inline Message InvalidDate() {
    return {QStringLiteral("無効な日付です！"), MessageIcon::Exclamation, MessageButtons::Ok,
            kDateTitle};
}

inline Message NothingCorrected() {
    return {QStringLiteral("どこも修正されていません"), MessageIcon::None, MessageButtons::Ok,
            kCorrectionTitle};
}

inline Message MoveUpAcrossDay() {
    return {QStringLiteral("行の移動は、同日内だけです"), MessageIcon::None, MessageButtons::Ok,
            kMoveTitle};
}

inline Message MoveDownAcrossDay() {
    return {QStringLiteral("行の移動は、同日内までです"), MessageIcon::None, MessageButtons::Ok,
            kMoveTitle};
}

// The OK button of the quick-entry panel (or Enter in its list) while no
// pattern is selected.
inline Message NoPatternToApply() {
    return {QStringLiteral("引用したい項目を選択してから[Ｏ　　Ｋ]をクリックして下さい"),
            MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption};
}

inline Message NoPatternToDelete() {
    return {QStringLiteral("削除したい項目を選択してから[登録削除]をクリックして下さい"),
            MessageIcon::Exclamation, MessageButtons::Ok, kMainCaption};
}

// A conversion of the input method or a paste that does not fit whole into
// a box with a length limit; nothing of it was taken.
inline Message TooLongInput(const QString& field, int limit, const QString& text, qsizetype room) {
    return {QString(QStringLiteral("「%1」は入りきらないため、入力しませんでした。") + kCrLf +
                    QStringLiteral("%2は%3文字まで入力できます（残り%4文字）"))
                .arg(ReplaceControlCharacters(text), field)
                .arg(limit)
                .arg(room),
            MessageIcon::Exclamation, MessageButtons::Ok, field};
}

}  // namespace tallimo::entrymsg
