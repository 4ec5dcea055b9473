#include "cli/cli.h"

#include "model/date.h"

namespace tallimo {

const char kUsageText[] =
    "使い方: tallimo-cli <コマンド> [オプション] 引数...\n"
    "\n"
    "コマンド:\n"
    "  check FILE                  会計ファイルを読み、形式・事業種類・仕訳数・\n"
    "                              パターン数、または壊れている箇所を表示します\n"
    "  journal FILE                仕訳日記帳をCSV形式で出力します\n"
    "  ledger FILE SLOT            勘定科目番号 SLOT（0～86）の総勘定元帳を\n"
    "                              CSV形式で出力します\n"
    "  trial-balance FILE [--cutoff yyyy/mm/dd]\n"
    "                              試算表をCSV形式で出力します\n"
    "  monthly FILE                月次推移表（月ごとの残高と増減）をCSV形式で\n"
    "                              出力します\n"
    "  tax FILE [--cutoff yyyy/mm/dd]\n"
    "                              消費税の集計を「欄番号,項目,金額」で出力します\n"
    "  print REPORT FILE [SLOT] [--from yyyy/mm/dd] [--to yyyy/mm/dd]\n"
    "        [--cutoff yyyy/mm/dd] [--pdf OUT.pdf [--force]]\n"
    "                              帳票を印刷する形で出力します。REPORT は\n"
    "                              journal（仕訳日記帳）、ledger（SLOT の総勘定元帳）、\n"
    "                              ledgers（すべての勘定科目の総勘定元帳）、\n"
    "                              trial-balance（試算表、--pdf が必要）、\n"
    "                              tax（消費税関係計算）、monthly（月次推移表、\n"
    "                              A4 横）のどれか\n"
    "  migrate IN OUT [--force]    IN を読み、現行の形式で OUT に書き出します\n"
    "  carry-forward FILE NEXT [--cutoff yyyy/mm/dd]\n"
    "                              FILE の残高を次年度ファイル NEXT へ繰り越します。\n"
    "                              NEXT がなければ作成し、あれば前期繰越額だけを\n"
    "                              置き換えます。FILE には NEXT の名前を記録します\n"
    "                              （NEXT は FILE と同じフォルダに置きます）。\n"
    "                              二つのファイルは両方とも置き換えるか、どちらも\n"
    "                              置き換えません。途中で止まった繰越処理は、次の\n"
    "                              実行で完了するか取り消されます\n"
    "  convert FILE OUT --to corporate|individual [--force]\n"
    "                              法人用と個人用の間で変換し、OUT に書き出します\n"
    "  send TEXT                   起動中の Tallimo に TEXT を送ります。送れるのは\n"
    "                              123_1（受け渡しファイル pvtz.sys の仕訳を\n"
    "                              入力欄に読み込ませる）と 191_3（試算表の画面で\n"
    "                              事業種類を変換させる）です\n"
    "\n"
    "オプション:\n"
    "  --cutoff yyyy/mm/dd         期首からこの日までを集計します\n"
    "                              （省略時は最後の仕訳の日付）\n"
    "  --from yyyy/mm/dd, --to yyyy/mm/dd\n"
    "                              print で印刷する期間（省略時は最初と最後の\n"
    "                              仕訳の日付。仕訳の範囲の外は範囲の端に、\n"
    "                              開始が終了より後なら全期間になります）\n"
    "  --pdf OUT.pdf               print の帳票を A4 の PDF ファイルにします\n"
    "                              （省略時はテキストで、改ページは改ページ文字\n"
    "                              だけの行）\n"
    "  --force                     migrate、convert、print --pdf の出力先 OUT が\n"
    "                              すでにあるとき、置き換えます（なければ不要）。\n"
    "                              OUT が読み込むファイルと同じときは置き換えず、\n"
    "                              PDF（%PDF で始まるファイル）は --force なしでも\n"
    "                              置き換え、会計ファイルは PDF で置き換えません\n"
    "  --cp932                     出力をシフトJIS（コードページ932）、改行CR LFに\n"
    "                              します（デスクトップ版のエクスポートと同じ）\n"
    "  --utf8-bom                  CSV をBOM付きUTF-8、改行CR LFにします\n"
    "                              （デスクトップ版で UTF-8 を選んだエクスポート\n"
    "                              と同じ）\n"
    "  --to corporate|individual   convert の変換先（法人用、個人用）\n"
    "  -h, --help                  この説明を表示します\n"
    "\n"
    "端末への出力では、帳簿の文字のうち制御文字を ^[（ESC）、^G（BEL）、^?（DEL）の\n"
    "ように見える形で表示します。ファイルやパイプへは記録されたとおりに出力します。\n"
    "\n"
    "終了ステータス: 0 成功、1 ファイルの読み書きや計算の失敗、2 使い方の誤り\n";

namespace {

// The options of print that take a value: "--from D" or "--from=D". nullopt
// when argv[i] is none of them, an empty text when it was taken, otherwise
// the usage error.
std::optional<QString> TakeValue(const QStringList& argv, qsizetype& i, Arguments& args) {
    const struct {
        const char16_t* name;
        std::optional<QString> Arguments::*field;
        const char16_t* what;
    } options[] = {
        {u"--from", &Arguments::from, u"日付（yyyy/mm/dd）"},
        {u"--to", &Arguments::to, u"日付（yyyy/mm/dd）か変換先（corporate、individual）"},
        {u"--pdf", &Arguments::pdf, u"PDF ファイルの名前"},
    };
    const QString& a = argv[i];
    for (const auto& o : options) {
        const QStringView name(o.name);
        const bool separate = a == name;
        if (!separate && !(a.startsWith(name) && a.mid(name.size()).startsWith(u'='))) continue;
        std::optional<QString>& field = args.*o.field;
        if (field) return QStringLiteral("%1 が二度指定されています").arg(name);
        if (separate) {
            if (++i >= argv.size())
                return QStringLiteral("%1 の後に%2がありません").arg(name, QStringView(o.what));
            field = argv[i];
        } else {
            field = a.mid(name.size() + 1);
        }
        return QString();
    }
    return std::nullopt;
}

constexpr CommandShape kCommands[] = {
    {u"check", 1, false},        {u"journal", 1, false}, {u"ledger", 2, false},
    {u"trial-balance", 1, true}, {u"tax", 1, true},      {u"migrate", 2, false},
    {u"send", 1, false},         {u"print", -1, true},   {u"carry-forward", 2, true},
    {u"convert", 2, false},      {u"monthly", 1, false},
};

}  // namespace

// Fills args, or returns the text of a usage error.
std::optional<QString> ParseArguments(const QStringList& argv, Arguments& args) {
    bool onlyOperands = false;
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QString& a = argv[i];
        if (onlyOperands || !a.startsWith(u'-') || a == u"-") {
            if (args.command.isEmpty())
                args.command = a;
            else
                args.operands << a;
        } else if (a == u"--") {
            onlyOperands = true;
        } else if (a == u"--cp932") {
            args.cp932 = true;
        } else if (a == u"--utf8-bom") {
            args.utf8Bom = true;
        } else if (a == u"--force") {
            args.force = true;
        } else if (a == u"-h" || a == u"--help") {
            args.help = true;
        } else if (a == u"--cutoff" || a.startsWith(u"--cutoff=")) {
            if (args.cutoff) return QStringLiteral("--cutoff が二度指定されています");
            if (a == u"--cutoff") {
                if (++i >= argv.size())
                    return QStringLiteral("--cutoff の後に日付（yyyy/mm/dd）がありません");
                args.cutoff = argv[i];
            } else {
                args.cutoff = a.mid(9);
            }
        } else if (const auto value = TakeValue(argv, i, args)) {
            if (!value->isEmpty()) return *value;
        } else {
            return QStringLiteral("不明なオプションです: %1").arg(a);
        }
    }
    return std::nullopt;
}

const CommandShape* FindCommand(const QString& name) {
    for (const CommandShape& c : kCommands)
        if (name == QStringView(c.name)) return &c;
    return nullptr;
}

std::optional<QString> ParseCutoff(const Arguments& args, QString& cutoff) {
    if (!args.cutoff) return std::nullopt;
    const std::optional<QDate> date = ParseDate(*args.cutoff);
    if (!date)
        return QStringLiteral(
                   "締め日が正しい日付ではありません: %1（yyyy/mm/dd で指定してください）")
            .arg(*args.cutoff);
    cutoff = FormatDate(*date);
    return std::nullopt;
}

}  // namespace tallimo
