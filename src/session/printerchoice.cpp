#include "session/printerchoice.h"

#include "model/cp932.h"
#include "model/text.h"
#include "output/csv.h"
#include "storage/atomicwrite.h"
#include "storage/bookfields.h"

#include <QFile>
#include <QFileInfo>

namespace tallimo {

QString PrinterChoicePath(const QString& appDataFolder, const QString& executablePath) {
    return appDataFolder + QStringLiteral("/rpprt") + QFileInfo(executablePath).completeBaseName();
}

std::optional<QString> ReadPrinterChoice(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray first = file.readLine();
    while (first.endsWith('\n') || first.endsWith('\r')) first.chop(1);
    const QString line = cp932::decode(first);
    return line.section(u',', 0, 0);
}

Result<void> WritePrinterChoice(const QString& path, const QString& deviceName) {
    if (FindControlCharacter(deviceName) >= 0)
        return Failure{ControlCharacterMessage(QStringLiteral("プリンタ名"))};
    const QString text = deviceName + QStringLiteral("\r\n\r\n\r\n\r\n\r\n");
    const std::optional<QByteArray> bytes = cp932::encode(text);
    if (!bytes) return Failure{cp932::unencodableMessage(cp932::firstUnencodable(text))};
    return ReplaceFileAtomically(path, *bytes, [&path](const QString& reason) {
        return QStringLiteral("プリンタの選択 %1 を書き込めませんでした（%2）").arg(path, reason);
    });
}

QString InitialCurrentPrinter(const QString& systemDefault, const QStringList& systemPrinters) {
    if (!systemDefault.isEmpty()) return systemDefault;
    return systemPrinters.isEmpty() ? kPdfPrinterEntry : systemPrinters.first();
}

PrinterList BuildPrinterList(const QStringList& systemPrinters, const QString& currentPrinter,
                             const std::optional<QString>& remembered) {
    PrinterList list;
    list.entries = systemPrinters;
    list.entries.append(kPdfPrinterEntry);
    if (systemPrinters.isEmpty()) {
        list.message = Message{
            QStringLiteral(
                "プリンタが接続されていないか、プリンタドライバがインストールされていません"),
            MessageIcon::Error, MessageButtons::Ok, kPrintTitle};
        return list;  // the PDF entry alone, selected
    }
    // The first of equal names, as the system lists them.
    qsizetype at = remembered ? list.entries.indexOf(*remembered) : -1;
    if (at < 0) at = list.entries.indexOf(currentPrinter);
    list.selected = int(std::max<qsizetype>(at, 0));
    list.remember = true;
    return list;
}

QString CurrentPrinterAfterClose(const QString& current, const QString& selected,
                                 const QStringList& installed) {
    if (selected == current) return current;
    if (selected == kPdfPrinterEntry || installed.contains(selected)) return selected;
    return current;
}

QString PdfFileName(const QString& desktopFolder, const QString& bookFileName,
                    const QString& screenItemText, const QString& ledgerAccountText,
                    const QString& periodPart) {
    QString path = CsvFileName(desktopFolder, bookFileName, screenItemText, ledgerAccountText);
    path.chop(4);  // ".csv"
    if (!periodPart.isEmpty()) path += u'-' + periodPart;
    return path + QStringLiteral(".pdf");
}

QString PdfPeriodPart(QDate from, QDate to) {
    QStringList parts;
    for (const QDate date : {from, to})
        if (date.isValid()) parts << date.toString(u"yyyyMMdd");
    return parts.join(u'-');
}

QString PdfPeriodPart(QStringView cutOff) {
    QString digits;
    for (const QChar c : cutOff)
        if (c.isDigit()) digits += c;
    return digits;
}

Message PdfOverwriteQuestion(const QString& path) {
    Message question{QStringLiteral("PDFファイル「%1」はすでにあります。上書きしますか？")
                         .arg(QFileInfo(path).fileName()),
                     MessageIcon::Question, MessageButtons::YesNo, kPrintTitle};
    // Replacing a file is never what Enter alone does.
    question.noByDefault = true;
    return question;
}

Message PrintFailureMessage(const QString& detail) {
    QString text = QStringLiteral("ご指定のプリンタは何らかの原因で正しく印刷できません") + kCrLf +
                   QStringLiteral("印刷を中止します");
    if (!detail.isEmpty()) text += kCrLf + detail;
    return Message{text, MessageIcon::Error, MessageButtons::Ok, kMainCaption};
}

}  // namespace tallimo
