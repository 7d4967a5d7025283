// The property grid of the norm editor pane and the line information form: a list of
// categories and items, caption on the left, value on the right, edited in place.
//
// It shows a PropertyGridModel (owned here; the owner lays the grid out and shows its values
// through model()) and turns what the person does into the model's user operations:
// - click or Up/Down/PageUp/PageDown/Home/End select; a category folds with a click on its
//   box, a double click, Left/Right or Enter;
// - Enter or F2 on an editable item, or a click in its value, opens the in-place editor: a
//   line edit for typed text, a combo box for the two list kinds (a List item cannot be
//   typed into); Enter, a pick from the drop list or leaving the editor commits, Escape
//   cancels; F4 or Alt+Down also opens a list item's drop list;
// - a text the owner refuses (it says why) stays in the editor to be put right after Enter,
//   a pick, Up or Down, or the menu bar taking the keyboard; leaving the editor for another
//   control closes it and the item keeps its value;
// - a command, or closing the budget, takes the open editor's text first as Enter does
//   (fw::PendingInput); a text the owner refuses stops it;
// - a check item toggles with a click on its box or with Space;
// - a Button item shows a "..." button while selected (also F4 or Alt+Down).
// valueChanged is emitted only for the person's changes, never for the program's sets.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>
#include <vector>

#include "fw/PendingInput.h"
#include "propertygrid/PropertyGridModel.h"

class QComboBox;
class QToolButton;

namespace lumo::shell {

class PropertyGrid : public QAbstractScrollArea, public fw::PendingInput {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);
    ~PropertyGrid() override;

    PropertyGridModel& model() { return model_; }
    const PropertyGridModel& model() const { return model_; }

    // Opens the in-place editor on the selected item; false when it takes no editing.
    bool startEdit();
    // Stores the editor's text as the person's change (when it differs) and closes it. False
    // when the owner refused the text: the editor is open on the item again with it.
    bool commitEdit();
    // Closes the editor and keeps the item's value.
    void cancelEdit();
    bool isEditing() const { return editor_ != nullptr; }
    // The open editor (a QLineEdit or a QComboBox) and its item; nullptr when none is open.
    QWidget* editor() const { return editor_; }
    PropertyGridItem* editedItem() const { return editItem_; }
    // The "..." button; visible while a Button item that can be edited is selected.
    QToolButton* ellipsisButton() const { return ellipsis_; }

    // Where things are, in viewport coordinates; an empty rectangle when not shown.
    int rowHeight() const;
    QRect rowRect(const PropertyGridItem& item) const;
    QRect rowRect(const PropertyGridCategory& category) const;
    QRect valueRect(const PropertyGridItem& item) const;
    QRect checkBoxRect(const PropertyGridItem& item) const;
    // The value as the grid shows it in the room it has: a number that does not fit is
    // "###" (the tip shows it whole), a text that does not fit ends with "…".
    QString shownValue(const PropertyGridItem& item) const;

    QSize sizeHint() const override;

    // A composition under way is taken into the editor, then its text is stored as by Enter.
    bool commitPendingInput() override;

signals:
    // The person changed the item's value or check state.
    void valueChanged(lumo::shell::PropertyGridItem* item);
    // The person pressed the "..." button of the item.
    void buttonClicked(lumo::shell::PropertyGridItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Listener;
    // A shown line: a category caption (item null) or an item of an expanded category.
    struct Row {
        PropertyGridCategory* category;
        PropertyGridItem* item;
    };

    void rebuildRows();
    void updateScrollBar();
    int captionWidth() const;
    int rowOf(const PropertyGridItem* item) const;
    int rowOf(const PropertyGridCategory* category) const;
    int rowAt(int y) const;
    int currentRow() const;
    QRect rowRectAt(int row) const;
    void setCurrentRow(int row);
    void ensureRowVisible(int row);
    void toggleCategory(PropertyGridCategory& category);
    bool openDropList();
    void placeChildren();
    // Stores the editor's text; a refused one is given back to a new editor, with the
    // keyboard, when `reopenRefused`.
    bool storeEdit(bool reopenRefused);
    void closeEditor();
    void paintCategory(QPainter& p, const Row& row, const QRect& r, bool current) const;
    void paintItem(QPainter& p, const Row& row, const QRect& r, bool current) const;
    // Where an item's value text stands.
    QRect valueTextRect(const PropertyGridItem& item) const;

    PropertyGridModel model_;
    std::unique_ptr<Listener> listener_;
    std::vector<Row> rows_;
    // The category line that is current while no item is selected.
    PropertyGridCategory* currentCategory_ = nullptr;
    // The caption column's width, measured again after the layout or the font changed.
    mutable int captionWidth_ = -1;
    PropertyGridItem* editItem_ = nullptr;
    QPointer<QWidget> editor_;
    bool composing_ = false;  // the editor shows an input method's composition
    QToolButton* ellipsis_ = nullptr;
};

}  // namespace lumo::shell
