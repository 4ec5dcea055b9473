#include "controlcheck.h"

#include "model/journal.h"
#include "model/text.h"

namespace tallimo {

namespace {

bool Holds(QStringView text) {
    return FindControlCharacter(text) >= 0;
}

// The text as a message may show it: the offending characters become spaces,
// so that the message box stays one line per line.
QString Shown(QStringView text) {
    return ReplaceControlCharacters(text);
}

QString PostingField(const QString& line, qsizetype index) {
    const QStringView day = LineColumns(line, col::kDay, col::kDayLen);
    const QStringView tekiyou = TrimTrailingBlanksView(LineTekiyou(line));
    return QStringLiteral("%1件目の仕訳（%2「%3」）")
        .arg(index + 1)
        .arg(Shown(TrimBlanksView(day)), Shown(tekiyou));
}

}  // namespace

QString ControlCharacterMessage(const QString& field) {
    return QStringLiteral(
               "%1に改行などの制御文字が含まれているため保存できません。"
               "この文字を取り除いて下さい")
        .arg(field);
}

std::optional<QString> ControlCharacterProblem(const AccountBook& book) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Account& account = book.chart.accounts[slot];
        if (Holds(account.KamoName))
            return ControlCharacterMessage(QStringLiteral("勘定科目No.%1の名称「%2」")
                                               .arg(KamoNo(slot), Shown(account.KamoName)));
        if (Holds(account.ZenKuri))
            return ControlCharacterMessage(QStringLiteral("勘定科目No.%1「%2」の前期繰越額")
                                               .arg(KamoNo(slot), Shown(account.KamoName)));
    }
    for (qsizetype i = 0; i < book.journal.size(); ++i)
        if (Holds(book.journal[i]))
            return ControlCharacterMessage(PostingField(book.journal[i], i));
    for (const QuickEntry& entry : book.patterns) {
        if (Holds(entry.name))
            return ControlCharacterMessage(
                QStringLiteral("仕訳パターンの登録名称「%1」").arg(Shown(entry.name)));
        if (Holds(entry.pattern))
            return ControlCharacterMessage(
                QStringLiteral("仕訳パターン「%1」の内容").arg(Shown(entry.name)));
    }
    if (Holds(book.nextYearFile))
        return ControlCharacterMessage(
            QStringLiteral("次年度のファイル名「%1」").arg(Shown(book.nextYearFile)));
    return std::nullopt;
}

}  // namespace tallimo
