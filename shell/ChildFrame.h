// The budget window: the window of one open budget. Its client area is a splitter with the
// navigation tree on the left and one content view on the right; for some nodes the right
// pane holds a nested splitter with an upper and a lower view. The window swaps the content
// view whenever the tree's selection changes (which view a node type gets is registered in
// shell/NodeViews.h), carries three docking panes (the norm editor, the norm library and the
// material library), and handles the commands that act on what is on screen:
// recalculation, report printing, the tree column and the same-screen lower views. Every
// view, page and pane finds its tree, its neighbour views and its document through it.
#pragma once

#include <QPointer>

#include <string_view>

#include "fw/CommandTarget.h"
#include "fw/DocumentWindow.h"
#include "model/CalcFailure.h"
#include "shell/BudgetWindowLogic.h"
#include "shell/NodeViews.h"

class QDockWidget;
class QMainWindow;

namespace lumo::shell {

class BudgetDocument;
class CalcFailuresDlg;
class FlatSplitterWnd;
class HTreeView;
class TreeNode;
class TreeRowDropReceiver;

// The docking panes and their titles.
inline constexpr int IDP_NORM_EDITOR = 112;      // 定额编辑器
inline constexpr int IDP_NORM_LIBRARY = 129;     // 套用定额
inline constexpr int IDP_MATERIAL_LIBRARY = 130; // 套用装材

class CChildFrame : public fw::WithCommands<CChildFrame, fw::DocumentWindow> {
    Q_OBJECT
public:
    explicit CChildFrame(fw::DocumentBase* document);
    ~CChildFrame() override;

    // The main splitter: the tree in column 0, the template's view (the print view) in
    // column 1; the docking panes, all closed.
    bool onCreateClient(const fw::ViewContext& context, const fw::ViewFactory& view) override;

    // ---- what every view finds here ----
    HTreeView* GetTreeView() const;
    // The nested splitter's upper view when it stands, else the content column's view.
    fw::ViewBase* GetUpperView() const;
    // The nested splitter's lower view while its lower row shows; else none.
    fw::ViewBase* GetLowerView() const;
    BudgetDocument* budget() const;
    FlatSplitterWnd* mainSplitter() const { return main_; }
    // Null while the content column holds a single view.
    FlatSplitterWnd* nestedSplitter() const;

    // ---- switching the content view ----
    // The view of the node's type, as the node-type table says (the tree calls it after it
    // has set the document's current object).
    void showForNode(const TreeNode& node);
    void ShowFirstPropertyView();
    void ShowGtViews();
    void ShowJjViews();
    void ShowXlInfoForm();
    void ShowJsbView();
    void ShowZcbView();
    void ShowTsfForm();
    void ShowYslForm();
    void ShowDxxsForm();
    void ShowQfbView();
    void ShowZbBrowForm();
    void ShowZxmPropertyView();
    void ShowXmPropertyView();
    // Takes the nested splitter down and puts a print view back in the content column.
    void RemoveNestedSplitter();
    // The content pane (and the nested splitter's upper pane) takes the commands; the
    // keyboard stays in the tree when it is there.
    void activateContentPanes();

    // ---- docking panes ----
    // F6 goes from the tree to the content view (its upper, then its lower view), then on
    // to the open panes: the norm editor, the norm library, the material library.
    std::vector<QWidget*> focusAreas() const override;
    QDockWidget* pane(int paneId) const;
    bool isPaneShown(int paneId) const;
    void showPane(int paneId, bool show);
    // The dialog in the pane; null until the pane first showed.
    QWidget* paneDialog(int paneId) const;

    // ---- commands ----
    void OnReportGenerator();
    void OnCalculate();
    void OnViewCover();
    void OnUpdateViewCover(fw::CommandState& state);
    void OnViewTree();
    void OnToggleNormLibrary();
    void OnUpdateNormLibrary(fw::CommandState& state);
    void OnToggleMaterialLibrary();
    void OnUpdateMaterialLibrary(fw::CommandState& state);
    void OnPrintReport();
    void OnSameScreenMaterial();
    void OnUpdateSameScreenMaterial(fw::CommandState& state);
    void OnSameScreenFee();
    void OnUpdateSameScreenFee(fw::CommandState& state);
    void OnToggleNormEditor();
    void OnUpdateNormEditor(fw::CommandState& state);

    // 计算: the budget's amounts brought up to date, every view refreshed and the formulas
    // that failed listed (the list hides when none did). The budget is not marked modified.
    void CalculateBudget();
    // The list of the formulas the last 计算 could not compute; null until one failed.
    CalcFailuresDlg* calcFailures() const;
    // The view or page of the upper content view that shows rows of `format`.
    TreeRowDropReceiver* rowDropReceiver(std::string_view format) const;

    bool onCommandMessage(fw::CommandMessage& message) override;
    static const fw::CommandTable& commands();

private:
    // The type of the selected node, for the registered views.
    int selectedType() const;
    // The view registered for a node of `nodeType`'s kind in `pane`.
    NodeView viewOf(int nodeType, ViewPane pane) const;
    // Puts a single view of the registered class in the content column (made anew, or reloaded
    // when `reloadable` and a view of its class stands there).
    void placeSingle(const NodeView& view, bool reloadable);
    // The nested splitter with `upper` over `lower`, each half the window's height.
    void showTwoViews(const NodeView& upper, const NodeView& lower);
    LowerPaneState lowerPaneState() const;
    // 同屏显示: shows, reloads or hides the lower view of the registered class.
    void toggleLower(const NodeView& lower);
    void createPane(int paneId, const char* title, Qt::DockWidgetArea area);

    QMainWindow* dockHost_ = nullptr;
    FlatSplitterWnd* main_ = nullptr;
    QPointer<FlatSplitterWnd> nested_;
    TreeColumnToggle treeWidth_;
    QPointer<CalcFailuresDlg> failures_;
};

}  // namespace lumo::shell
