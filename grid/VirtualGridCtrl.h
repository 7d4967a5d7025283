// CVirtualGridCtrl: the list window of every form, page and dialog that shows records in
// rows and columns. It keeps no cell data: it asks its owner for every cell through
// notifications (NM_VGRID) and hands back every edit, click and drop. The owner is the
// nearest window above the grid that implements GridOwner (normally its parent).
//
// The widget paints and takes the input; what it shows and does is decided by its core,
// GridControl, which control() exposes for the settings. The core outlives the widget
// while a handler runs, so an owner may delete the form (and the grid with it) inside a
// notification: the grid finishes what it was doing without touching the dead window.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>

#include "fw/CommandTarget.h"
#include "fw/PendingInput.h"
#include "grid/GridControl.h"
#include "grid/GridView.h"

namespace fw {
class DropTarget;
}

namespace lumo::grid {

class CGridEdit;
class TitleTipWnd;

// The grid's key for a Qt key code.
GridKey gridKeyOf(int qtKey);

class CVirtualGridCtrl : public QAbstractScrollArea,
                         public fw::WithCommands<CVirtualGridCtrl, fw::CommandTarget>,
                         public fw::PendingInput,
                         private GridView {
    Q_OBJECT
public:
    explicit CVirtualGridCtrl(QWidget* parent = nullptr, int controlId = 0);
    ~CVirtualGridCtrl() override;

    // The core with every setting (m_bAllowEdit, m_nOptions, m_strDragGroup, ...).
    GridControl& control() { return *m_core; }
    const GridControl& control() const { return *m_core; }
    // The core held for the length of a call (for the editor's widgets).
    std::shared_ptr<GridControl> sharedControl() const { return m_core; }
    int controlId() const override { return m_controlId; }
    void setControlId(int id) { m_controlId = id; }

    // ---------------------------------------------------------------- what owners call
    CGridHeader* GetHeader() { return m_core->GetHeader(); }
    CGridColumns* GetColumns() { return m_core->GetColumns(); }
    CGridColumn* GetColumn(int index) { return m_core->GetColumn(index); }
    int AddColumn(const std::string& caption, int width, int alignment) {
        return m_core->AddColumn(caption, width, alignment);
    }
    int GetRowCount() const { return m_core->GetRowCount(); }
    void SetRowCount(int count) { keep()->SetRowCount(count); }
    int GetRowHeight() const { return m_core->GetRowHeight(); }
    void SetRowHeight(int height) { keep()->SetRowHeight(height); }
    int GetFixedCount() const { return m_core->GetFixedCount(); }
    void SetFixedCount(int count) { keep()->SetFixedCount(count); }
    int GetFrozenCount() const { return m_core->GetFrozenCount(); }
    void SetFrozenCount(int count) { keep()->SetFrozenCount(count); }
    void SetAllowFrozenSizing(bool on) { m_core->SetAllowFrozenSizing(on); }
    int GetCurrentColumn() const { return m_core->GetCurrentColumn(); }
    int GetCurrentRow() const { return m_core->GetCurrentRow(); }
    GridCell GetCurrentCell() const { return m_core->GetCurrentCell(); }
    void SetCurrentCell(GridCell cell) { keep()->SetCurrentCell(cell); }
    void SetCurrentRow(int row) { keep()->SetCurrentRow(row); }
    void EndEditing() { keep()->EndEditing(); }
    void SetSelection(GridCell anchor, GridCell end) { keep()->SetSelection(anchor, end); }
    GridCell GetSelAnchor() const { return m_core->m_SelAnchor; }
    GridCell GetSelEnd() const { return m_core->m_SelEnd; }
    void InvalidateCell(GridCell cell) { m_core->InvalidateCell(cell); }
    void InvalidateRow(int row) { m_core->InvalidateRow(row); }
    void InvalidateRows(int first, int last) { m_core->InvalidateRows(first, last); }
    void SetAllowEdit(bool on) { keep()->SetAllowEdit(on); }
    void SetCheckBoxes(bool on) { keep()->SetCheckBoxes(on); }
    void SetFlatCheckBoxes(bool on) { m_core->SetFlatCheckBoxes(on); }
    void SetRowSelect(bool on) { m_core->SetRowSelect(on); }
    void SetAllowSelect(bool on) { m_core->SetAllowSelect(on); }
    void SetDragGroup(const std::string& group) { m_core->m_strDragGroup = group; }
    void SetDragFormat(const std::string& format) { m_core->m_strDragFormat = format; }
    void Cut() { keep()->Cut(); }
    void Copy() { keep()->Copy(); }
    void Paste() { keep()->Paste(); }
    void SelectAll() { keep()->SelectAll(); }
    void DeleteSelection() { keep()->DeleteSelection(); }

    // The in-place editor, once it was first needed.
    CGridEdit* editor() const;
    // Where drops on the grid arrive (a drag runner of the framework may hand data to it).
    fw::DropTarget& dropTarget();
    // The grid a drag of rows started from, while it runs.
    static CVirtualGridCtrl* dragSource();

    // Cell and header images (none by default).
    void SetImageList(const QList<QPixmap>& images);
    void SetHeaderImageList(const QList<QPixmap>& images);
    const QList<QPixmap>& imageList() const { return m_images; }
    const QList<QPixmap>& headerImageList() const { return m_headerImages; }

    // The fonts of the cells, the fixed columns and the header (all the grid font at
    // first); the rows and the header keep their heights.
    void setGridFont(const QFont& font);
    const QFont& fontOf(GridFont font) const;

    // The standard edit commands: ID_EDIT_COPY, ID_EDIT_CUT and ID_EDIT_PASTE run Copy, Cut
    // and Paste (the main frame asks the grid that has the focus first).
    static const fw::CommandTable& commands();

    // Commits an open editor's text (before a command runs or a document is closed);
    // false when the owner refused it and the editor stays open.
    bool commitPendingInput() override;
    // The editor's text was refused as the focus went away for `lostTo`: where the keyboard
    // belongs now (the editor's own focus-out and the grid's, during a composition).
    void keepRefusedEdit(Qt::FocusReason lostTo);

    // The title tip window, once one was shown.
    TitleTipWnd* titleTip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The core scrolls and repaints; the scroll bars only follow it.
    void scrollContentsBy(int, int) override {}

private:
    // Holds the core for the length of a call, so that it lives on when a handler of the
    // owner deletes this window.
    std::shared_ptr<GridControl> keep() const { return m_core; }
    void syncScrollBars();
    void onScrollAction(Qt::Orientation orientation, int action);
    void readPalette();
    // While the editor shows what an input method composes and the grid keeps the focus.
    bool composingInEditor() const;
    // The composition ended: the editor takes the focus (unless it went elsewhere).
    void focusEditorAfterComposing();
    // Hands the input method a composition that is still open, before a click or a command
    // ends the edit it is part of.
    void finishComposition();
    // Tells the input method that what it asks about moved.
    void updateInputMethod(Qt::InputMethodQueries queries);

    // GridView
    GridOwner* owner() override;
    CVirtualGridCtrl* gridWindow() override { return this; }
    GridRect clientRect() const override;
    void invalidate(const GridRect& rect) override;
    void invalidateAll() override;
    void updateNow() override;
    void scrollPixels(const GridRect& area, int dx, int dy) override;
    void scrollBarsChanged() override;
    void cursorMoved() override;
    int textHeight(GridFont font) const override;
    int textWidth(const std::string& text, GridFont font) const override;
    bool gridEnabled() const override { return isEnabled(); }
    bool gridVisible() const override { return isVisible(); }
    bool gridHasFocus() const override;
    void focusGrid() override;
    void setPointer(GridPointer pointer) override;
    void startScrollTimer(int milliseconds) override;
    void stopScrollTimer() override;
    GridPoint pointerPos() const override;
    void showTitleTip(const GridRect& rect, const std::string& text, const GridRect& hover, GridFont font,
                      int indent) override;
    void hideTitleTip() override;
    bool editorExists() const override;
    void createEditor() override;
    void placeEditor(const GridRect& window, const GridRect& textArea, int alignment, bool scrollCaret) override;
    void hideEditorWindow() override;
    bool editorVisible() const override;
    std::string editorText() const override;
    void setEditorText(const std::string& text) override;
    void configureEditor(EditorButton button, bool readOnly) override;
    bool editorHasFocus() const override;
    void focusEditor() override;
    void typeIntoEditor(const std::string& text) override;
    void closeDropList() override;
    std::optional<std::string> clipboardText() const override;
    void setClipboardText(const std::string& text) override;
    void showMessage(const std::string& text) override;

    std::shared_ptr<GridControl> m_core;
    int m_controlId = 0;
    QFont m_fonts[3];
    QList<QPixmap> m_images;
    QList<QPixmap> m_headerImages;
    QPointer<TitleTipWnd> m_tip;
    QPointer<CGridEdit> m_editor;
    std::unique_ptr<fw::DropTarget> m_dropTarget;
    QTimer m_scrollTimer;
    bool m_syncingBars = false;
    // An input method's event is being handled: the focus stays where it is.
    bool m_inInputMethodEvent = false;
    // The editor shows what an input method types on the grid, which keeps the focus.
    bool m_imInEditor = false;
    // A composition is open: its text is shown, not yet committed.
    bool m_imComposing = false;
    // The composition opened the editor and nothing was committed yet.
    bool m_imOpenedEditor = false;
};

}  // namespace lumo::grid
