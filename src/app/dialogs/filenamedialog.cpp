#include "app/dialogs/filenamedialog.h"

#include "app/dialogs/businesstypedialog.h"
#include "app/widgets/accessiblenames.h"
#include "app/widgets/fonts.h"
#include "session/settings.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tallimo {

FileNameDialog::FileNameDialog(const QString& dataFolder, FileNameMode mode, Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dataFolder_(dataFolder),
      mode_(mode),
      prompter_(prompter) {
    setWindowTitle(kFileNameCaption);
    setFont(UiFont(10.5));

    company_ = new QLineEdit(this);
    company_->setMinimumWidth(300);
    company_->installEventFilter(this);
    years_ = new NamedComboBox(this);
    years_->setEditable(false);
    for (int y = kFirstYear; y <= kLastYear; ++y) years_->addItem(QString::number(y));
    setYear(PreselectedYear(QDate::currentDate()));

    auto* note = new QLabel(QStringLiteral("※ファイル名は、会社名＋年度 となります"), this);
    note->setStyleSheet(QStringLiteral("color: red;"));
    ok_ = new QPushButton(QStringLiteral("O　　K"), this);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    ok_->setDefault(true);
    ok_->setMinimumWidth(110);
    cancel_->setMinimumWidth(110);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 18, 20, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    auto* companyLabel = new QLabel(QStringLiteral("会社名"), this);
    auto* yearLabel = new QLabel(QStringLiteral("年度"), this);
    NameAfterLabel(company_, companyLabel);
    NameAfterLabel(years_, yearLabel);
    grid->addWidget(companyLabel, 0, 0);
    grid->addWidget(company_, 0, 1);
    grid->addWidget(yearLabel, 1, 0);
    grid->addWidget(years_, 1, 1, Qt::AlignLeft);
    grid->addWidget(note, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(ok_, &QPushButton::clicked, this, &FileNameDialog::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void FileNameDialog::setCompany(const QString& company) {
    company_->setText(company);
}

void FileNameDialog::setYear(int year) {
    years_->setCurrentIndex(std::clamp(year, kFirstYear, kLastYear) - kFirstYear);
}

QString FileNameDialog::company() const {
    return company_->text();
}
int FileNameDialog::year() const {
    return years_->currentIndex() + kFirstYear;
}
QString FileNameDialog::fileName() const {
    return company() + QString::number(year());
}

bool FileNameDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == company_ && event->type() == QEvent::FocusIn)
        // After the focus handling of the line edit, which may select all.
        // A file never named offers "無題" selected, so that typing replaces
        // it; a real company name is kept, with the caret at its end.
        QTimer::singleShot(0, company_, [edit = company_] {
            if (edit->text() == kUntitledName) {
                edit->selectAll();
            } else {
                edit->end(false);
            }
        });
    return QDialog::eventFilter(watched, event);
}

void FileNameDialog::onOk() {
    QString company = company_->text();
    const bool accepted = AcceptFileName(company, year(), dataFolder_, mode_, prompter_);
    // The cleaned name goes back into the box whether or not the dialog closes.
    if (!company_->text().isEmpty()) company_->setText(company);
    if (accepted) accept();
}

std::optional<BusinessType> QtBookDialogs::chooseBusinessType(const QString& chartFolder) {
    return BusinessTypeDialog::choose(chartFolder, parent_);
}

std::optional<QString> QtBookDialogs::askFileName(const QString& company, int year,
                                                  FileNameMode mode) {
    FileNameDialog dialog(dataFolder_, mode, prompter_, parent_);
    dialog.setCompany(company);
    dialog.setYear(year);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.fileName();
}

}  // namespace tallimo
