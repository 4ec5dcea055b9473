// The panel that lists the data folder's books: open the chosen one, close
// the panel, or delete the chosen book, by its three buttons or their keys
// (Enter, Esc, Delete) or a double click.
#pragma once

#include "app/widgets/accessiblenames.h"

#include <array>

class QListWidget;

namespace tallimo {

class ImageButton;

enum class FileListAction { Open, Close, Delete };

class FileListPanel : public PanelFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 340, kHeight = 420;

    explicit FileListPanel(QWidget* parent = nullptr);

    // Lists the names with `current` selected (the first when it is not
    // among them), so that Enter has a file.
    void showNames(const QStringList& names, const QString& current);
    // The selected name; empty when none is selected.
    QString selectedName() const;

    QListWidget* list() const { return list_; }
    ImageButton* button(FileListAction action) const { return buttons_[size_t(action)]; }

Q_SIGNALS:
    void actionChosen(tallimo::FileListAction action);
    void buttonHovered(tallimo::ImageButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
    std::array<ImageButton*, 3> buttons_{};
};

}  // namespace tallimo
