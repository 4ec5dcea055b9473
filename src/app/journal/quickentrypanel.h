// The quick-entry panel of the journal screen: the names of the patterns, the
// button that applies the selected one, and the two image buttons that close
// the panel and delete a pattern. The panel keeps its bottom edge on the entry
// bar's and its left edge on the bar's left, wherever the bar is moved. While
// it is shown, the bar's controls it covers, even in part, are hidden: the
// keyboard cannot reach what the user cannot see, and nothing half covered
// shows from under it.
#pragma once

#include "app/widgets/accessiblenames.h"
#include "app/widgets/command.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace tallimo {

class ImageButton;

class QuickEntryPanel : public PanelFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 521, kHeight = 292;  // 7815 x 4380 twips

    explicit QuickEntryPanel(QWidget* parent = nullptr);

    // Follows the given widget (the entry bar): bottom-aligned with it.
    void alignWith(QWidget* bar);

    void setNames(const QStringList& names);
    void appendName(const QString& name);
    void removeName(int row);
    // -1 when no name is selected.
    int selectedRow() const;
    void selectRow(int row);

    QListWidget* nameList() const { return names_; }
    QPushButton* okButton() const { return ok_; }
    ImageButton* closeButton() const { return close_; }
    ImageButton* deleteButton() const { return delete_; }

Q_SIGNALS:
    void applyRequested();  // double-click on a name, Enter in the list, or the OK button
    // One of the two picture buttons clicked (Command::CloseQuickEntry or
    // Command::DeleteQuickEntry), or Escape in the list.
    void commandClicked(tallimo::Command command);
    void imageButtonHovered(ImageButton* button);
    // The pointer moved over the panel or its list, off the buttons.
    void pointerMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followBar();
    void coverBar(bool cover);

    QWidget* bar_ = nullptr;
    QLabel* title_ = nullptr;
    QListWidget* names_ = nullptr;
    QPushButton* ok_ = nullptr;
    ImageButton* close_ = nullptr;
    ImageButton* delete_ = nullptr;
    QList<QPointer<QWidget>> covered_;  // the bar's controls hidden behind the panel
};

}  // namespace tallimo
