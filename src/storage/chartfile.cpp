#include "storage/chartfile.h"

#include "model/cp932.h"
#include "model/linereader.h"

#include <QDir>
#include <QFile>

namespace tallimo {

namespace {
// The names, one line the program ignores, then the group captions.
constexpr int kChartLines = kSlotCount + 1 + kGroupCount;
}  // namespace

Result<void> LoadChart(BusinessType type, const QString& folder, ChartOfAccounts& chart) {
    const QString name = ChartFileName(type);
    QFile file(QDir(folder).filePath(name));
    if (!file.exists())
        return Failure{QStringLiteral("科目ファイル「%1」が見つかりません（探した場所：%2）。")
                           .arg(name, QDir(folder).absolutePath())};
    if (!file.open(QIODevice::ReadOnly))
        return Failure{
            QStringLiteral("科目ファイル「%1」を開けません（%2）。").arg(name, file.errorString())};
    const QByteArray bytes = file.readAll();
    QList<QByteArrayView> lines;
    LineReader reader(bytes);
    for (QByteArrayView line; lines.size() < kChartLines && reader.next(line);) lines.append(line);
    if (lines.size() < kChartLines)
        return Failure{
            QStringLiteral("科目ファイル「%1」の行が足りません（%2行必要ですが%3行しかありません。"
                           "場所：%4）。")
                .arg(name)
                .arg(kChartLines)
                .arg(lines.size())
                .arg(QDir(folder).absolutePath())};

    for (int s = 0; s < kSlotCount; ++s) {
        Account& account = chart.accounts[s];
        account.KamoName = cp932::decode(lines[s]);
        account.ZenKuri.clear();
        account.Visible = account.KamoName != kHiddenMark;
    }
    for (int g = 0; g < kGroupCount; ++g) {
        GroupRow& row = chart.groups[g];
        row.Goukei = cp932::decode(lines[kSlotCount + 1 + g]);
        row.Visible = row.Goukei != kHiddenMark;
    }
    chart.secondHeading = SecondStatementHeading(type);
    return {};
}

}  // namespace tallimo
