// The in-place editor of a grid: a line edit over the current cell, with a "..." button
// that asks the owner to open its selection dialog, or a drop arrow that opens a list of
// items to pick from. The grid's core decides when it opens, what it shows and what is
// committed; these widgets carry the keys, clicks and the list.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "grid/GridView.h"

namespace lumo::grid {

class CGridEdit;
class CVirtualGridCtrl;
class GridControl;

// The small button at the editor's right.
class CGridButton : public QWidget {
    Q_OBJECT
public:
    CGridButton(CGridEdit* editor, EditorButton kind);
    EditorButton kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CGridEdit* m_pEditor;
    EditorButton m_kind;
    bool m_bPressed = false;
};

// The drop list: a window of its own over the form, so that it may stand outside the
// grid; it never takes the focus, which stays in the editor.
class CGridListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CGridListBox(CGridEdit* editor);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CGridEdit* m_pEditor;
};

class CGridEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CGridEdit(CVirtualGridCtrl* grid);

    CVirtualGridCtrl* grid() const { return m_pGrid; }
    std::shared_ptr<GridControl> core() const;

    // The button the editor carries and whether its text may be changed.
    void configure(EditorButton button, bool readOnly);
    // Stands at `window` (the grid's client coordinates) with the text between the margins.
    void place(const QRect& window, int leftMargin, int rightMargin, int alignment);
    // Hides the editor; when it had the focus, the grid takes it back.
    void hideEditor();
    CGridButton* button() const { return m_button; }

    // The drop list: dropped below the cell (above it when there is no room below), and
    // closed with or without taking the highlighted item.
    void DropDown();
    void CloseUp(bool accept);
    bool isDropped() const { return m_bDropped; }
    CGridListBox* dropList() const { return m_pListBox; }
    int m_nDropRows = 8;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tab, Enter (and Up and Down outside a list): commit and close, then the key moves
    // the grid's cursor as it would without an editor.
    void commitAndPass(QKeyEvent* event);
    // Alt+Up, Alt+Down: opens the list on the item the editor shows, or closes it without
    // taking the highlighted one.
    void toggleList();
    void placeButton();
    // While hidden, the editor passes the keyboard it is given to its grid.
    void handKeyboardToGrid(bool hidden);

    CVirtualGridCtrl* m_pGrid;
    QPointer<CGridButton> m_button;
    CGridListBox* m_pListBox = nullptr;
    bool m_bDropped = false;
    bool m_bHiding = false;
};

}  // namespace lumo::grid
