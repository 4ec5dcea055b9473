// Names that screen readers announce for the program's fields and buttons.
// A field is named by the caption beside it on screen, a picture button by
// its command; a reader that finds no name reads out the field's value or
// nothing at all.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QString>

class QLabel;

namespace tallimo {

// The caption as a spoken name: without the full-width spaces that spread it
// over its field and without a trailing colon ("日　　付" is "日付",
// "ファイル名称：" is "ファイル名称").
QString SpokenName(const QString& caption);

// Names the field after its caption (SpokenName). A label standing beside
// the field in the same parent becomes its buddy too, so that readers see the
// "labelled by" relation as well; readers then say the label's name for the
// field, so the label is given the spoken name too. The text box of an
// editable combo box gets the same name.
void NameAfterCaption(QWidget* field, const QString& caption);
void NameAfterLabel(QWidget* field, QLabel* label);

// A combo box that screen readers announce by its accessible name and, after
// it, its value. A plain combo box is announced on Linux by its value alone,
// so an account box would say "1 現金" and never which side it is. A box that
// is not edited shows its item as its text, where readers look for the value,
// and a change of the item made with the keys moves the reader onto the new
// item of its list (the list itself stays closed).
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget* parent = nullptr);

private:
    void announceItem(int index);
};

// A framed part of the window holding fields (the entry bar, a panel laid
// over the screen). Qt shows a plain frame to screen readers as a window
// frame; a reader takes it for a window that is not the active one and drops
// the focus of every field in it. A PanelFrame is a panel inside the window.
class PanelFrame : public QFrame {
    Q_OBJECT
public:
    explicit PanelFrame(QWidget* parent = nullptr);
};

}  // namespace tallimo
