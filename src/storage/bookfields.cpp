/*
 * Names a book's fields for messages and uses those names to refuse texts a saved file could not
 * hold. Each place function formats one kind of field and passes its text through Shown, so a
 * stray line break cannot split the message. FirstFieldHolding checks the fields in a fixed order:
 * account slots, then journal lines, then patterns, then the next year's file name. It returns the
 * place of the first field the test accepts. CheckControlCharacters runs it with
 * FindControlCharacter and turns any place found into ControlCharacterMessage.
 */
#include "bookfields.h"

#include "model/chart.h"
#include "model/journal.h"
#include "model/text.h"

namespace tallimo {

namespace {

// The text as a message may show it: control characters become spaces, so
// that the message box stays one line per line.
QString Shown(QStringView text) {
    return ReplaceControlCharacters(TrimBlanksView(text));
}

}  // namespace

QString Shortened(QStringView text) {
    constexpr qsizetype kShown = 24;
    // The size counts UTF-16 units. A 30-unit text becomes its first 24 units plus "…", 25 in all.
    return text.size() <= kShown ? text.toString() : text.left(kShown).toString() + u'…';
}

QString AccountNamePlace(int slot, QStringView name) {
    return QStringLiteral("勘定科目No.%1の名称「%2」").arg(KamoNo(slot), Shown(name));
}

QString OpeningBalancePlace(int slot, QStringView name) {
    return QStringLiteral("勘定科目No.%1「%2」の前期繰越額").arg(KamoNo(slot), Shown(name));
}

QString PostingPlace(QStringView line, qsizetype index) {
    // A line without a date key is shown by its shortened start; otherwise by its date columns and
    // its description.
    const QString what = LineDayKey(line) < 0
                             ? Shown(Shortened(line))
                             : Shown(line.left(col::kDayLen)) + u' ' + Shown(LineTekiyou(line));
    const QString posting = QStringLiteral("仕訳「%1」").arg(what);
    // The index is zero-based, so index 4 gives the prefix for the fifth posting.
    return index < 0 ? posting : QStringLiteral("%1件目の").arg(index + 1) + posting;
}

QString PatternNamePlace(QStringView name) {
    return QStringLiteral("仕訳パターンの登録名称「%1」").arg(Shown(name));
}

QString PatternTextPlace(QStringView name) {
    return QStringLiteral("仕訳パターン「%1」の内容").arg(Shown(name));
}

QString PatternAmountPlace(QStringView name) {
    return QStringLiteral("仕訳パターン「%1」の金額").arg(Shown(name));
}

QString NextYearFilePlace(QStringView name) {
    return QStringLiteral("次年度のファイル名「%1」").arg(Shown(name));
}

std::optional<QString> FirstFieldHolding(const AccountBook& book,
                                         const std::function<bool(QStringView)>& holds) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Account& account = book.chart.accounts[slot];
        if (holds(account.KamoName)) return AccountNamePlace(slot, account.KamoName);
        // The balance is named by the account's name, not by its own text, so the message says
        // whose balance it is.
        if (holds(account.ZenKuri)) return OpeningBalancePlace(slot, account.KamoName);
    }
    QString line;  // each posting decoded into the same string
    for (qsizetype i = 0; i < book.journal.size(); ++i) {
        book.journal.lineInto(i, line);
        if (holds(line)) return PostingPlace(line, i);
    }
    for (const QuickEntry& entry : book.patterns) {
        if (holds(entry.name)) return PatternNamePlace(entry.name);
        if (holds(entry.pattern)) return PatternTextPlace(entry.name);
    }
    if (holds(book.nextYearFile)) return NextYearFilePlace(book.nextYearFile);
    return std::nullopt;
}

QString ControlCharacterMessage(const QString& field) {
    return QStringLiteral(
               "%1に改行などの制御文字が含まれているため保存できません。"
               "この文字を取り除いて下さい")
        .arg(field);
}

Result<void> CheckControlCharacters(const AccountBook& book) {
    const std::optional<QString> field =
        FirstFieldHolding(book, [](QStringView text) { return FindControlCharacter(text) >= 0; });
    // An empty result means no field holds a control character.
    if (!field) return {};
    return Failure{ControlCharacterMessage(*field)};
}

}  // namespace tallimo
