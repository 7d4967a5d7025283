// Dialog 324 "报表设计器": the report designer over TemplateDesigner. Left, the explorer
// (the report as a tree) above the inspector (the selected object's properties, each with
// its editor); right, the page as the engine prints it, the selected object outlined, where
// a click selects, a box is dragged (or moved with the arrow keys, grown with Shift and the
// arrow keys, or by its bottom-right corner) and a column is widened by dragging its title's
// right edge. A row of buttons above adds and removes.
//
// Closing the window (its close box, Esc, 确定) posts the edits into the report object; 取消
// leaves the report object as it was, after asking when something was changed.
#pragma once

#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fw/DialogBase.h"
#include "report/TemplateDesigner.h"

class QLineEdit;
class QTableWidget;
class QTreeWidget;

namespace lumo {
class CFormatRichEdit;
}

namespace report {

class ReportDesignerDialog;

// The page of the designer: drawn by the engine's page renderer at the template's paper and
// margins, with the selected object outlined.
class DesignerPageView : public QWidget {
    Q_OBJECT
public:
    DesignerPageView(TemplateDesigner& designer, ReportDesignerDialog& dialog);
    // Draws the page anew (after an edit) and learns where everything landed.
    void refresh();
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The zoom at which the page is `pixels` wide.
    void fitWidth(int pixels);
    // A point of the page in widget pixels, from one in the page's device units, and back.
    QPoint toWidget(Point p) const;
    Point toPage(QPoint p) const;
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double scale() const;  // widget pixels per page device unit
    QRect toWidget(const Rect& r) const;

    TemplateDesigner& designer_;
    ReportDesignerDialog& dialog_;
    QImage image_;
    int zoom_ = 100;
    // A drag: what it does, where it started (page units), the rectangle it started from.
    TemplateDesigner::Part drag_ = TemplateDesigner::Part::None;
    Point dragStart_;
    Point dragNow_;
    Rect dragFrom_;
};

class ReportDesignerDialog : public fw::WithCommands<ReportDesignerDialog, fw::DialogBase> {
    Q_OBJECT
public:
    // `kind`: the report data kind of the template (0 when unknown).
    ReportDesignerDialog(ReportObject& report, int kind, QWidget* parent = nullptr);
    ~ReportDesignerDialog() override;

    TemplateDesigner& designer() { return designer_; }
    QTreeWidget* explorer() const { return explorer_; }
    QTableWidget* inspector() const { return inspector_; }
    DesignerPageView* pageView() const { return page_; }
    // The editor of a property of the selected object, or null.
    QWidget* editorFor(const std::string& key) const;
    // Selects the explorer's node with this text; false when there is none.
    bool selectNode(const QString& text);

    // Commits the edits into the report object; false (with the message shown) when refused.
    bool post();
    // Shows what changed: the explorer, the inspector, the page.
    void refreshAll();
    // The selection changed on the page: the explorer and the inspector follow.
    void selectionMoved();
    // Says a refusal; nothing when the message is empty. False when it said one.
    bool accepted(const std::string& message);

    bool onInitDialog() override;
    void onOk() override;
    void onCancel() override;
    void onDiscard();
    void onAddParameter();
    void onAddField();
    void onAddColumn();
    void onAddGroup();
    void onAddBox(int id);
    void onRemove();
    void onMoveLeft();
    void onMoveRight();
    void onZoomIn();
    void onZoomOut();
    void onUpdateNeedsGrid(fw::CommandState& state);
    void onUpdateRemove(fw::CommandState& state);
    void onUpdateMove(fw::CommandState& state);

    static const fw::CommandTable& commands();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillExplorer();
    void fillInspector();
    // Writes a typed value that the inspector still holds (the editor having the focus) before
    // a command or the closing; false when it was refused.
    bool flushInspector();
    bool apply(const std::string& key, const std::string& value);
    void editFont(const std::string& key);
    void editColour(const std::string& key);
    void editRichText(const std::string& key);

    ReportObject& report_;
    TemplateDesigner designer_;
    QTreeWidget* explorer_;
    QTableWidget* inspector_;
    DesignerPageView* page_;
    std::vector<DesignRef> nodes_;                // the explorer's items, by their index
    std::vector<DesignProperty> shown_;           // the properties the inspector shows
    std::map<std::string, QWidget*> editors_;     // by property key
    std::map<std::string, QLineEdit*> typed_;     // the editors a value is typed into
    std::set<std::pair<DesignKind, int>> collapsed_;  // the explorer's groups folded (kind, band)
    QWidget* viewport_ = nullptr;                 // the page's window: the page fits its width
    bool zoomedByHand_ = false;                   // until 放大 or 缩小
    bool filling_ = false;
};

// The editor of a rich-text box's content (RTF), with the program's rich-text editor.
class DesignerRichTextDialog : public fw::DialogBase {
    Q_OBJECT
public:
    DesignerRichTextDialog(const std::string& rtf, QWidget* parent = nullptr);
    lumo::CFormatRichEdit* editor() const { return editor_; }
    // The content as RTF (UTF-8, as the template keeps it).
    std::string rtf() const;

private:
    lumo::CFormatRichEdit* editor_;
};

}  // namespace report
