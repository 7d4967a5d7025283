// What the grid's plain core needs of the window that shows it: its size, repainting,
// text measurement, the focus, the owner to notify, and the in-place editor, title tip,
// timer and clipboard that only a window has. The widget implements it; the core's
// tests implement it with a fixed size and fixed-width text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grid/GridNotify.h"
#include "grid/GridTypes.h"

namespace lumo::grid {

// What the mouse pointer looks like over a point.
enum class GridPointer { Arrow, SizeColumn, SizeFrozen };

// The button an in-place editor carries.
enum class EditorButton { None, Ellipsis, DropDown };

class GridView {
public:
    virtual ~GridView() = default;

    // The owner that receives the notifications (null: nobody answers, presets stand).
    virtual GridOwner* owner() = 0;
    // How the grid names itself in a notification.
    virtual CVirtualGridCtrl* gridWindow() { return nullptr; }
    virtual int controlId() const { return 0; }

    // The client area, (0, 0) at its top left.
    virtual GridRect clientRect() const = 0;
    virtual void invalidate(const GridRect& rect) = 0;
    virtual void invalidateAll() = 0;
    // Paints what is invalid now, not later.
    virtual void updateNow() {}
    // Moves the pixels inside `area` by (dx, dy) and invalidates what that uncovers. A
    // window that cannot move pixels invalidates the area.
    virtual void scrollPixels(const GridRect& area, int dx, int dy) {
        (void)dx;
        (void)dy;
        invalidate(area);
    }
    // The scroll ranges or positions changed (the core holds them).
    virtual void scrollBarsChanged() {}
    // The current cell moved (an input method places its candidate window under it).
    virtual void cursorMoved() {}

    // The height of a line of text, and the width of a text, in one of the grid's fonts.
    virtual int textHeight(GridFont font) const = 0;
    virtual int textWidth(const std::string& text, GridFont font) const = 0;

    virtual bool gridEnabled() const { return true; }
    virtual bool gridVisible() const { return true; }
    // The grid itself has the keyboard focus; gives it the focus.
    virtual bool gridHasFocus() const = 0;
    virtual void focusGrid() = 0;

    virtual void setPointer(GridPointer) {}
    // The drag-select scroll timer.
    virtual void startScrollTimer(int /*milliseconds*/) {}
    virtual void stopScrollTimer() {}
    // The pointer position in client coordinates (for the scroll timer).
    virtual GridPoint pointerPos() const { return {}; }

    // The title tip: shows `text` whole over `rect` (client coordinates), `indent` pixels
    // from its left edge as the cell draws it, while the pointer stays inside `hover`.
    virtual void showTitleTip(const GridRect& /*rect*/, const std::string& /*text*/, const GridRect& /*hover*/,
                              GridFont, int /*indent*/) {}
    virtual void hideTitleTip() {}

    // The in-place editor window (one per grid, made on first need).
    virtual bool editorExists() const { return false; }
    virtual void createEditor() {}
    // Places the editor window at `window` with the text area `textArea` (editor
    // coordinates) and shows it; `scrollCaret` brings the caret into view.
    virtual void placeEditor(const GridRect& /*window*/, const GridRect& /*textArea*/, int /*alignment*/,
                             bool /*scrollCaret*/) {}
    virtual void hideEditorWindow() {}
    virtual bool editorVisible() const { return false; }
    virtual std::string editorText() const { return {}; }
    // Sets the text, all of it selected, caret in view.
    virtual void setEditorText(const std::string&) {}
    // The editor's button and whether its text may be changed.
    virtual void configureEditor(EditorButton, bool /*readOnly*/) {}
    virtual bool editorHasFocus() const { return false; }
    virtual void focusEditor() {}
    // Hands typed text to the open editor, where it replaces the selected text.
    virtual void typeIntoEditor(const std::string&) {}
    // Closes the editor's drop list without choosing.
    virtual void closeDropList() {}

    // Tells the person why the grid refused something (a pasted text that is no choice).
    virtual void showMessage(const std::string&) {}

    // The clipboard's plain text (empty when it holds none) and putting text on it.
    virtual std::optional<std::string> clipboardText() const { return std::nullopt; }
    virtual void setClipboardText(const std::string&) {}
};

}  // namespace lumo::grid
