// The file-name dialog: a company name and a year make the file name.
#pragma once

#include "session/booksession.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tallimo {

class FileNameDialog : public QDialog {
    Q_OBJECT
public:
    FileNameDialog(const QString& dataFolder, FileNameMode mode, Prompter& prompter,
                   QWidget* parent = nullptr);

    void setCompany(const QString& company);
    void setYear(int year);
    QString company() const;
    int year() const;
    // Company name plus year after OK.
    QString fileName() const;

    QLineEdit* companyEdit() const { return company_; }
    QComboBox* yearList() const { return years_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onOk();

    QString dataFolder_;
    FileNameMode mode_;
    Prompter& prompter_;
    QLineEdit* company_;
    QComboBox* years_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// BookDialogs with the real windows.
class QtBookDialogs : public BookDialogs {
public:
    QtBookDialogs(QWidget* parent, Prompter& prompter, QString dataFolder)
        : parent_(parent), prompter_(prompter), dataFolder_(std::move(dataFolder)) {}

    std::optional<BusinessType> chooseBusinessType(const QString& chartFolder) override;
    std::optional<QString> askFileName(const QString& company, int year,
                                       FileNameMode mode) override;

private:
    QWidget* parent_;
    Prompter& prompter_;
    QString dataFolder_;
};

}  // namespace tallimo
