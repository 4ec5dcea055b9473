#include "csv.h"

#include "ledger/generalledger.h"
#include "model/cp932.h"
#include "model/text.h"

namespace tallimo {

namespace {

const QString kComma = QStringLiteral(",");

// Columns counted from 1, as the screens' lines are laid out.
QStringView Cols(QStringView line, int first, int last) {
    return LineColumns(line, first - 1, last - first + 1);
}

QString Trimmed(QStringView line, int first, int last) {
    return TrimBlanksView(Cols(line, first, last)).toString();
}

}  // namespace

QString JournalCsvHeader() {
    return QStringLiteral("日付,借方金額,借方科目,摘要,貸方科目,貸方金額");
}

QString JournalCsvRecord(QStringView j) {
    // The tag field stays even when empty, so every record has 7 fields.
    return QStringList{Cols(j, 1, 10).toString(),
                       Trimmed(j, 12, 21),
                       Trimmed(j, 23, 34),
                       Trimmed(j, 36, 50),
                       Trimmed(j, 52, 63),
                       Trimmed(j, 65, 74),
                       TrimBlanksView(LineZeiTag(j)).toString()}
        .join(kComma);
}

QStringList JournalCsv(const Journal& journal) {
    QStringList records;
    records.reserve(journal.size() + 1);
    records.append(JournalCsvHeader());
    for (const QString& line : journal) records.append(JournalCsvRecord(line));
    return records;
}

QStringList LedgerCsv(const QStringList& ledgerLines) {
    QStringList records;
    records.reserve(ledgerLines.size() + 1);
    records.append(QStringLiteral("日付,相手科目,摘要,借方金額,貸方金額,残高"));
    if (ledgerLines.isEmpty()) return records;
    records.append(QStringLiteral(",,前期より繰越,,,") +
                   LedgerLineBalance(ledgerLines.first()).toString());
    for (qsizetype i = 1; i < ledgerLines.size(); ++i) {
        const QStringView l(ledgerLines[i]);
        // The journal position and the tag after the balance stay out.
        records.append(QStringList{Cols(l, 1, 10).toString(), Trimmed(l, 12, 23),
                                   Trimmed(l, 25, 39), Trimmed(l, 41, 50), Trimmed(l, 52, 61),
                                   LedgerLineBalance(l).toString()}
                           .join(kComma));
    }
    return records;
}

QStringList TrialBalanceCsv(const AccountBook& book, const TrialBalance& tb) {
    const ChartOfAccounts& chart = book.chart;
    QStringList records;
    records.append(QStringLiteral("勘定科目,前期繰越,借方金額,貸方金額,当期残高"));

    for (const TrialBalanceRecord& row : TrialBalanceRecordOrder()) {
        const int n = row.index;
        if (row.group) {
            if (!chart.groups[n].Visible) continue;
            records.append(QStringList{TrimBlanks(chart.groups[n].Goukei), tb.ZenKuriG[n],
                                       tb.KarikataG[n], tb.KashikataG[n], tb.ZanG[n]}
                               .join(kComma));
            continue;
        }
        const Account& a = chart.accounts[n];
        if (!a.Visible) continue;
        QString name = TrimBlanks(a.KamoName);
        if (name.isEmpty()) name = QStringLiteral(" -");
        records.append(
            QStringList{KamoNo(n) + name, a.ZenKuri, tb.Karikata[n], tb.Kashikata[n], tb.Zan[n]}
                .join(kComma));
    }
    return records;
}

QStringList MonthlyTrendCsv(const MonthlyTrend& trend) {
    QStringList records;
    records.reserve(trend.rows.size() + 1);
    QStringList header{QStringLiteral("勘定科目"), QStringLiteral("前期繰越")};
    for (const QDate& month : trend.months) header.append(MonthText(month));
    header.append(QStringLiteral("合計"));
    records.append(header.join(kComma));
    for (const MonthlyTrendRow& row : trend.rows)
        records.append((QStringList{row.caption, row.opening} + row.months + QStringList{row.total})
                           .join(kComma));
    return records;
}

std::optional<Failure> CsvRecordsProblem(qsizetype count,
                                         const std::function<QString(qsizetype)>& record,
                                         CsvEncoding encoding) {
    // A line break inside a record would make two records of one; a posting
    // read from an old file may still hold a tab or another control character.
    // That refusal comes first, whichever record holds it.
    QString unencodable;
    for (qsizetype i = 0; i < count; ++i) {
        const QString text = record(i);
        if (FindControlCharacter(text) >= 0)
            return Failure{
                QStringLiteral("%1行目「%2」に改行などの制御文字が含まれているため書き出せません")
                    .arg(i + 1)
                    .arg(ReplaceControlCharacters(text))};
        if (encoding == CsvEncoding::Cp932 && unencodable.isEmpty())
            unencodable = cp932::firstUnencodable(text);
    }
    if (!unencodable.isEmpty()) return Failure{cp932::unencodableMessage(unencodable)};
    return std::nullopt;
}

Result<QByteArray> EncodeCsv(const QStringList& records, CsvEncoding encoding) {
    if (std::optional<Failure> problem = CsvRecordsProblem(
            records.size(), [&](qsizetype i) { return records[i]; }, encoding))
        return std::move(*problem);
    QString text;
    for (const QString& record : records) {
        text += record;
        text += QStringLiteral("\r\n");
    }
    if (encoding == CsvEncoding::Utf8Bom) return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    std::optional<QByteArray> bytes = cp932::encode(text);
    if (!bytes) return Failure{cp932::unencodableMessage(cp932::firstUnencodable(text))};
    return std::move(*bytes);
}

QString CsvFileName(const QString& desktopFolder, const QString& ledgerFileName,
                    const QString& screenItemText, const QString& ledgerAccountText) {
    QString screenName = screenItemText;
    screenName.remove(u'【').remove(u'】').remove(kIdeographicSpace);

    QString path = desktopFolder;
    if (!path.endsWith(u'/')) path += u'/';
    path += ledgerFileName + u'-' + screenName + QStringLiteral(".csv");
    if (screenName == QStringLiteral("総勘定元帳")) {
        // Every ".csv" of the path gets the account in front, as the export has
        // always named its files; in practice that is the extension alone.
        path.replace(QStringLiteral(".csv"),
                     TrimBlanks(ledgerAccountText) + QStringLiteral(".csv"));
    }
    return path;
}

}  // namespace tallimo
