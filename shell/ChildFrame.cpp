#include "shell/ChildFrame.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>

#include <algorithm>

#include "fw/CommandIds.h"
#include "fw/Failure.h"
#include "fw/UiService.h"
#include "fw/WaitCursor.h"
#include "model/VordDoc.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/CalcFailuresDlg.h"
#include "shell/FlatSplitterWnd.h"
#include "shell/HTreeView.h"
#include "shell/VordView.h"

namespace lumo::shell {

namespace {

// The size a docking pane opens at: its width when docked at the side, its height at the bottom.
constexpr QSize kPaneSize(200, 190);

// The tree column's width when a budget window opens: wide enough for the labels of the
// upper branches ("一、架空输电线路本体工程" and the unit projects under it) at the program's
// font, so that the estimator reads where he is without dragging the splitter.
constexpr int kTreeWidth = 300;

const fw::ViewFactory& printViewFactory() {
    static const fw::ViewFactory factory = fw::ViewFactory::of<CVordView>();
    return factory;
}

// A pane that closes with the keyboard in it (退出, its close button, the command that
// toggles it) gives the keyboard and the commands back to the page the pane served: the
// content view that was active, else the content pane. Else the focus would move on to the
// window's next control (the tree), which has none of the page's commands.
class PaneCloseFocus : public QObject {
public:
    PaneCloseFocus(CChildFrame& frame, QDockWidget* dock) : QObject(dock), frame_(frame), dock_(dock) {
        dock->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A pane hidden with its window (the window going behind another) is not closing.
        if (watched != dock_ || event->type() != QEvent::Hide || !dock_->isHidden()) return false;
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || !dock_->isAncestorOf(focus)) return false;
        fw::ViewBase* view = frame_.activeView();
        if (view && view != frame_.GetTreeView())
            frame_.setActiveView(view, true);
        else
            frame_.activateContentPanes();
        return false;
    }

private:
    CChildFrame& frame_;
    QDockWidget* dock_;
};

}  // namespace

CChildFrame::CChildFrame(fw::DocumentBase* document) : WithCommands(document), treeWidth_(kTreeWidth) {}

CChildFrame::~CChildFrame() = default;

const fw::CommandTable& CChildFrame::commands() {
    static const fw::CommandTable table =
        handlers()
            .on(ID_REPORT_GENERATOR, &CChildFrame::OnReportGenerator)
            .on(ID_CALCULATE, &CChildFrame::OnCalculate)
            .on(ID_VIEW_COVER, &CChildFrame::OnViewCover)
            .onUpdate(ID_VIEW_COVER, &CChildFrame::OnUpdateViewCover)
            .on(ID_VIEW_TREE, &CChildFrame::OnViewTree)
            .on(ID_VIEW_NORM_LIBRARY, &CChildFrame::OnToggleNormLibrary)
            .on(ID_APPLY_NORM, &CChildFrame::OnToggleNormLibrary)
            .onUpdate(ID_VIEW_NORM_LIBRARY, &CChildFrame::OnUpdateNormLibrary)
            .onUpdate(ID_APPLY_NORM, &CChildFrame::OnUpdateNormLibrary)
            .on(ID_VIEW_MATERIAL_LIBRARY, &CChildFrame::OnToggleMaterialLibrary)
            .on(ID_SELECT_MATERIAL, &CChildFrame::OnToggleMaterialLibrary)
            .onUpdate(ID_VIEW_MATERIAL_LIBRARY, &CChildFrame::OnUpdateMaterialLibrary)
            .onUpdate(ID_SELECT_MATERIAL, &CChildFrame::OnUpdateMaterialLibrary)
            .on(ID_REPORT_PRINT, &CChildFrame::OnPrintReport)
            .on(ID_SAME_SCREEN_MATERIAL, &CChildFrame::OnSameScreenMaterial)
            .onUpdate(ID_SAME_SCREEN_MATERIAL, &CChildFrame::OnUpdateSameScreenMaterial)
            .on(ID_SAME_SCREEN_FEE, &CChildFrame::OnSameScreenFee)
            .onUpdate(ID_SAME_SCREEN_FEE, &CChildFrame::OnUpdateSameScreenFee)
            .on(ID_VIEW_NORM_EDITOR, &CChildFrame::OnToggleNormEditor)
            .onUpdate(ID_VIEW_NORM_EDITOR, &CChildFrame::OnUpdateNormEditor);
    return table;
}

bool CChildFrame::onCommandMessage(fw::CommandMessage& message) {
    // Without the report subsystem's layout editor the application answers 报表生成器.
    if (message.id == ID_REPORT_GENERATOR && !findFrameCommand(ID_REPORT_GENERATOR)) return false;
    return WithCommands::onCommandMessage(message);
}

// ---------------------------------------------------------------- creation

bool CChildFrame::onCreateClient(const fw::ViewContext& context, const fw::ViewFactory& view) {
    // The docking panes need a main window of their own inside the budget window.
    dockHost_ = new QMainWindow;
    dockHost_->setWindowFlags(Qt::Widget);
    dockHost_->setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks);
    main_ = new FlatSplitterWnd(true);
    dockHost_->setCentralWidget(main_);
    setClient(dockHost_);
    if (!main_->createView(0, 0, fw::ViewFactory::of<HTreeView>(), QSize(kTreeWidth, 100), &context)) return false;
    if (!main_->createView(0, 1, view.isValid() ? view : printViewFactory(), QSize(100, 100), &context)) return false;
    main_->recalcLayout();

    createPane(IDP_NORM_EDITOR, "定额编辑器", Qt::RightDockWidgetArea);
    createPane(IDP_NORM_LIBRARY, "套用定额", Qt::BottomDockWidgetArea);
    createPane(IDP_MATERIAL_LIBRARY, "套用装材", Qt::BottomDockWidgetArea);
    dockHost_->tabifyDockWidget(pane(IDP_NORM_LIBRARY), pane(IDP_MATERIAL_LIBRARY));
    for (int id : {IDP_MATERIAL_LIBRARY, IDP_NORM_LIBRARY, IDP_NORM_EDITOR}) pane(id)->hide();
    return true;
}

void CChildFrame::createPane(int paneId, const char* title, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(QString::fromUtf8(title), dockHost_);
    dock->setObjectName(QStringLiteral("pane%1").arg(paneId));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dock->resize(200, area == Qt::RightDockWidgetArea ? 120 : 190);
    dockHost_->addDockWidget(area, dock);
    new PaneCloseFocus(*this, dock);
    // The pane's dialog is made the first time the pane shows, however it comes to show.
    connect(dock, &QDockWidget::visibilityChanged, this, [this, paneId](bool visible) {
        if (visible) showPane(paneId, true);
    });
}

std::vector<QWidget*> CChildFrame::focusAreas() const {
    std::vector<QWidget*> areas = DocumentWindow::focusAreas();
    for (int id : {IDP_NORM_EDITOR, IDP_NORM_LIBRARY, IDP_MATERIAL_LIBRARY})
        if (isPaneShown(id)) areas.push_back(pane(id));
    return areas;
}

QDockWidget* CChildFrame::pane(int paneId) const {
    return dockHost_ ? dockHost_->findChild<QDockWidget*>(QStringLiteral("pane%1").arg(paneId),
                                                          Qt::FindDirectChildrenOnly)
                     : nullptr;
}

bool CChildFrame::isPaneShown(int paneId) const {
    QDockWidget* dock = pane(paneId);
    return dock && !dock->isHidden();
}

QWidget* CChildFrame::paneDialog(int paneId) const {
    QDockWidget* dock = pane(paneId);
    return dock ? dock->widget() : nullptr;
}

void CChildFrame::showPane(int paneId, bool show) {
    QDockWidget* dock = pane(paneId);
    if (!dock) return;
    bool firstShow = false;
    if (show && !dock->widget()) {
        QWidget* dialog = nullptr;
        if (PaneDialogMaker make = findPaneDialog(paneId)) fw::guarded([&] { dialog = make(*this); }, this);
        if (!dialog) {
            auto* label = new QLabel(QStringLiteral("本版本尚未提供“%1”").arg(dock->windowTitle()));
            label->setAlignment(Qt::AlignCenter);
            dialog = label;
        }
        dock->setWidget(dialog);
        firstShow = true;
    }
    if (show == dock->isHidden()) dock->setVisible(show);
    if (!show) return;
    dock->raise();
    // A pane opens at its own size (the norm editor 200 wide at the right, the library panes
    // 190 high at the bottom) rather than squeezed to its dialog's smallest size; later the
    // person's own sizing holds.
    if (firstShow) {
        const bool right = dockHost_->dockWidgetArea(dock) == Qt::RightDockWidgetArea;
        dockHost_->resizeDocks({dock}, {right ? kPaneSize.width() : kPaneSize.height()},
                               right ? Qt::Horizontal : Qt::Vertical);
    }
}

// ---------------------------------------------------------------- accessors

HTreeView* CChildFrame::GetTreeView() const {
    return main_ ? qobject_cast<HTreeView*>(main_->viewAt(0, 0)) : nullptr;
}

fw::ViewBase* CChildFrame::GetUpperView() const {
    if (nested_ && nested_->pane(0, 0)) return nested_->viewAt(0, 0);
    return main_ ? main_->viewAt(0, 1) : nullptr;
}

fw::ViewBase* CChildFrame::GetLowerView() const {
    if (nested_ && nested_->pane(0, 0) && !nested_->IsHidden(1)) return nested_->viewAt(1, 0);
    return nullptr;
}

FlatSplitterWnd* CChildFrame::nestedSplitter() const { return nested_; }

CalcFailuresDlg* CChildFrame::calcFailures() const { return failures_; }

BudgetDocument* CChildFrame::budget() const { return qobject_cast<BudgetDocument*>(document()); }

int CChildFrame::selectedType() const {
    HTreeView* tree = GetTreeView();
    return tree && tree->selected() ? tree->selected()->image() : -1;
}

NodeView CChildFrame::viewOf(int nodeType, ViewPane pane) const {
    // Node types that share an operation may have views of their own (the two list
    // anchors, the two kinds of project, the item categories): the selected node's, when it is
    // one of them.
    const int selected = selectedType();
    if (selected >= 0 && showOperationFor(selected) == showOperationFor(nodeType)) {
        NodeView view = nodeView(selected, pane);
        if (view.factory.isValid()) return view;
    }
    return nodeView(nodeType, pane);
}

TreeRowDropReceiver* CChildFrame::rowDropReceiver(std::string_view format) const {
    fw::ViewBase* upper = GetUpperView();
    if (!upper) return nullptr;
    if (auto* r = dynamic_cast<TreeRowDropReceiver*>(upper); r && r->rowFormat() == format) return r;
    for (fw::DialogBase* page : upper->pages())
        if (auto* r = dynamic_cast<TreeRowDropReceiver*>(page); r && r->rowFormat() == format) return r;
    return nullptr;
}

// ---------------------------------------------------------------- switching

void CChildFrame::showForNode(const TreeNode& node) {
    switch (showOperationFor(node.image())) {
    case ShowOperation::None: break;
    case ShowOperation::FirstPropertyView: ShowFirstPropertyView(); break;
    case ShowOperation::GtViews: ShowGtViews(); break;
    case ShowOperation::JjViews: ShowJjViews(); break;
    case ShowOperation::XlInfoForm: ShowXlInfoForm(); break;
    case ShowOperation::JsbView: ShowJsbView(); break;
    case ShowOperation::ZcbView: ShowZcbView(); break;
    case ShowOperation::TsfForm: ShowTsfForm(); break;
    case ShowOperation::YslForm: ShowYslForm(); break;
    case ShowOperation::DxxsForm: ShowDxxsForm(); break;
    case ShowOperation::QfbView: ShowQfbView(); break;
    case ShowOperation::ZbBrowForm: ShowZbBrowForm(); break;
    case ShowOperation::ZxmPropertyView: ShowZxmPropertyView(); break;
    case ShowOperation::XmPropertyView: ShowXmPropertyView(); break;
    }
}

void CChildFrame::ShowFirstPropertyView() { placeSingle(viewOf(NODE_ROOT, ViewPane::Content), false); }
void CChildFrame::ShowXlInfoForm() { placeSingle(viewOf(NODE_LINE_INFO, ViewPane::Content), false); }
void CChildFrame::ShowJsbView() { placeSingle(viewOf(NODE_ZCB_LIST, ViewPane::Content), false); }
void CChildFrame::ShowTsfForm() { placeSingle(viewOf(NODE_EARTHWORK, ViewPane::Content), false); }
void CChildFrame::ShowYslForm() { placeSingle(viewOf(NODE_TRANSPORT, ViewPane::Content), false); }
void CChildFrame::ShowDxxsForm() { placeSingle(viewOf(NODE_TERRAIN, ViewPane::Content), false); }
void CChildFrame::ShowZbBrowForm() { placeSingle(viewOf(NODE_ESTIMATE, ViewPane::Content), false); }
void CChildFrame::ShowZcbView() { placeSingle(viewOf(NODE_ZCB, ViewPane::Content), true); }
void CChildFrame::ShowQfbView() { placeSingle(viewOf(NODE_QFB, ViewPane::Content), true); }
void CChildFrame::ShowZxmPropertyView() { placeSingle(viewOf(NODE_ZXM, ViewPane::Content), true); }
void CChildFrame::ShowGtViews() {
    showTwoViews(viewOf(NODE_TOWERS, ViewPane::Upper), viewOf(NODE_TOWERS, ViewPane::Lower));
}
void CChildFrame::ShowJjViews() {
    showTwoViews(viewOf(NODE_FITTINGS, ViewPane::Upper), viewOf(NODE_FITTINGS, ViewPane::Lower));
}

void CChildFrame::placeSingle(const NodeView& view, bool reloadable) {
    RemoveNestedSplitter();
    if (!view.factory.isValid() || !main_) return;
    fw::ViewBase* shown = main_->viewAt(0, 1);
    if (reloadable && shown && view.reload && view.factory.isClassOf(shown)) {
        view.reload(*shown);
    } else {
        main_->deleteView(0, 1);
        // Without a context the view takes the document of the active pane and gets its
        // initial update at once.
        if (!main_->createView(0, 1, view.factory, QSize(0, 0))) return;
    }
    main_->recalcLayout();
    activateContentPanes();
}

void CChildFrame::showTwoViews(const NodeView& upper, const NodeView& lower) {
    if (!main_ || !upper.factory.isValid() || !lower.factory.isValid()) return;
    const fw::ViewContext context{document()};
    const int half = height() / 2;
    fw::ViewBase* top = nullptr;
    fw::ViewBase* bottom = nullptr;
    if (nested_) {
        if (!nested_->pane(0, 0)) return;
        nested_->deleteView(0, 0);
        if (!(top = nested_->createView(0, 0, upper.factory, QSize(0, half), &context))) return;
        if (nested_->IsHidden(1)) nested_->ShowRow();
        nested_->deleteView(1, 0);
        if (!(bottom = nested_->createView(1, 0, lower.factory, QSize(0, half), &context))) return;
    } else {
        main_->deleteView(0, 1);
        nested_ = new FlatSplitterWnd(false);
        main_->setPane(0, 1, nested_);
        if (!(top = nested_->createView(0, 0, upper.factory, QSize(0, half), &context))) return;
        if (!(bottom = nested_->createView(1, 0, lower.factory, QSize(0, half), &context))) return;
    }
    // The list first: the view below it finds its record through the list's current row.
    QPointer<fw::ViewBase> below = bottom;
    top->onInitialUpdate();
    if (below) below->onInitialUpdate();
    nested_->recalcLayout();
    main_->recalcLayout();
    activateContentPanes();
}

void CChildFrame::ShowXmPropertyView() {
    if (!main_) return;
    const NodeView upper = viewOf(NODE_XM_CATEGORY0, ViewPane::Upper);
    if (!upper.factory.isValid()) return;
    const fw::ViewContext context{document()};
    const int half = height() / 2;
    CVordDoc* doc = budget() ? &budget()->vordDoc() : nullptr;
    if (nested_ && nested_->viewAt(0, 0) && upper.factory.isClassOf(nested_->viewAt(0, 0))) {
        // The item view stays and shows the new item; a lower view follows, or goes when
        // the new item has nothing to show there.
        if (upper.reload) upper.reload(*nested_->viewAt(0, 0));
        if (!nested_->IsHidden(1)) {
            fw::ViewBase* below = nested_->viewAt(1, 0);
            const NodeView material = viewOf(NODE_XM_CATEGORY0, ViewPane::MaterialBelow);
            const NodeView fee = viewOf(NODE_XM_CATEGORY0, ViewPane::FeeBelow);
            if (below && material.factory.isClassOf(below)) {
                if (!doc || !doc->m_pCurZcb) {
                    nested_->HideRow(1);
                    return;
                }
                if (material.reload) material.reload(*below);
            } else if (below && fee.factory.isClassOf(below)) {
                if (!doc || !doc->m_pCurXm || !hasNoSubItems(*doc->m_pCurXm)) {
                    nested_->HideRow(1);
                    return;
                }
                if (fee.reload) fee.reload(*below);
            }
        }
    } else if (nested_ && nested_->pane(0, 0)) {
        nested_->deleteView(0, 0);
        fw::ViewBase* top = nested_->createView(0, 0, upper.factory, QSize(0, half), &context);
        if (!top) return;
        if (nested_->IsHidden(1)) nested_->ShowRow();
        nested_->deleteView(1, 0);
        if (fw::ViewBase* blank = nested_->createView(1, 0, printViewFactory(), QSize(0, 0), &context))
            blank->onInitialUpdate();
        top->onInitialUpdate();
        nested_->recalcLayout();
        main_->recalcLayout();
        if (nested_) nested_->HideRow(1);
    } else if (!nested_) {
        main_->deleteView(0, 1);
        nested_ = new FlatSplitterWnd(false);
        main_->setPane(0, 1, nested_);
        fw::ViewBase* top = nested_->createView(0, 0, upper.factory, QSize(0, half), &context);
        if (!top) return;
        if (fw::ViewBase* blank = nested_->createView(1, 0, printViewFactory(), QSize(0, 0), &context))
            blank->onInitialUpdate();
        top->onInitialUpdate();
        if (!nested_) return;
        nested_->recalcLayout();
        main_->recalcLayout();
        nested_->HideRow(1);
    } else {
        return;
    }
    activateContentPanes();
}

void CChildFrame::RemoveNestedSplitter() {
    if (!nested_ || !main_) return;
    nested_->deleteView(0, 0);
    main_->deleteView(0, 1);  // the nested splitter with the view left in it
    nested_ = nullptr;
    if (HTreeView* tree = GetTreeView()) setActiveView(tree, false);
    main_->createView(0, 1, printViewFactory(), QSize(0, 0));
    main_->recalcLayout();
}

void CChildFrame::activateContentPanes() {
    fw::ViewBase* target = nested_ && nested_->viewAt(0, 0) ? nested_->viewAt(0, 0) : main_ ? main_->viewAt(0, 1) : nullptr;
    if (!target) return;
    // The content view takes the commands; the keyboard stays in the tree when the person
    // is moving through it there.
    HTreeView* tree = GetTreeView();
    QWidget* focus = QApplication::focusWidget();
    const bool inTree = tree && focus && (focus == tree || tree->isAncestorOf(focus));
    setActiveView(target, !inTree);
}

// ---------------------------------------------------------------- lower views

LowerPaneState CChildFrame::lowerPaneState() const {
    LowerPaneState state;
    const CVordDoc* doc = budget() ? &budget()->vordDoc() : nullptr;
    state.currentItemWithoutSubItems = doc && doc->m_pCurXm && hasNoSubItems(*doc->m_pCurXm);
    // The lower views belong under the item view: the towers' and fittings' nested splitter
    // has its own lower view.
    state.nestedSplitter = nested_ && nested_->viewAt(0, 0) &&
                           viewOf(NODE_XM_CATEGORY0, ViewPane::Upper).factory.isClassOf(nested_->viewAt(0, 0));
    state.lowerShown = state.nestedSplitter && !nested_->IsHidden(1);
    if (fw::ViewBase* below = state.nestedSplitter ? nested_->viewAt(1, 0) : nullptr) {
        state.lowerIsMaterial = viewOf(NODE_XM_CATEGORY0, ViewPane::MaterialBelow).factory.isClassOf(below);
        state.lowerIsFee = viewOf(NODE_XM_CATEGORY0, ViewPane::FeeBelow).factory.isClassOf(below);
    }
    state.normEditorShown = isPaneShown(IDP_NORM_EDITOR);
    return state;
}

void CChildFrame::toggleLower(const NodeView& lower) {
    if (!lowerPaneState().nestedSplitter || !lower.factory.isValid()) return;
    fw::ViewBase* below = nested_->viewAt(1, 0);
    const bool same = below && lower.factory.isClassOf(below);
    if (nested_->IsHidden(1)) {
        nested_->ShowRow();
        if (same) {
            if (lower.reload) lower.reload(*below);
            return;
        }
    } else if (same) {
        nested_->HideRow(1);
        return;
    }
    if (!nested_->pane(1, 0)) return;
    nested_->deleteView(1, 0);
    const fw::ViewContext context{document()};
    fw::ViewBase* view = nested_->createView(1, 0, lower.factory, QSize(0, height() / 2), &context);
    if (!view) return;
    view->onInitialUpdate();
    if (nested_) nested_->recalcLayout();
}

void CChildFrame::OnSameScreenFee() {
    BudgetDocument* owner = budget();
    if (!owner || !lowerPaneState().nestedSplitter) return;
    if (!owner->vordDoc().m_pCurXm) {
        if (!nested_->IsHidden(1)) nested_->HideRow(1);
        return;
    }
    toggleLower(viewOf(NODE_XM_CATEGORY0, ViewPane::FeeBelow));
}

void CChildFrame::OnSameScreenMaterial() {
    BudgetDocument* owner = budget();
    if (!owner || !lowerPaneState().nestedSplitter) return;
    CVordDoc& doc = owner->vordDoc();
    if (!doc.m_pCurZcb) {
        const int answer =
            fw::messageBox(QStringLiteral("该项目没有设置对应的装材表，系统将自动建立一个空的装材表对之对应"),
                           QStringLiteral("提示"), fw::Buttons::OkCancel, fw::Icon::Question, this);
        if (answer != fw::IDOK || !doc.m_pCurXm) {
            if (nested_ && !nested_->IsHidden(1)) nested_->HideRow(1);
            return;
        }
        auto table = std::make_unique<Zcb>();
        table->id = doc.m_nNextZcbId++;
        table->mc = doc.m_pCurXm->mc;
        Zcb* added = doc.m_aZcb.add(std::move(table));
        doc.m_pCurZcb = added;
        doc.m_pCurXm->zcb = added->id;
        HTreeView* tree = GetTreeView();
        if (tree && tree->zcbListNode()) tree->AddChildNode(added, added->mc, NODE_ZCB, tree->zcbListNode(), false);
        owner->setModifiedFlag(true);
        // The item page refills its list of tables from this.
        owner->updateAllViews(nullptr, ChangeHint::added(added, &doc.m_aZcb));
    }
    toggleLower(viewOf(NODE_XM_CATEGORY0, ViewPane::MaterialBelow));
}

void CChildFrame::OnUpdateSameScreenMaterial(fw::CommandState& state) {
    const CommandLook look = sameScreenMaterialLook(lowerPaneState());
    state.enable(look.enabled);
    state.setCheck(look.checked ? 1 : 0);
}

void CChildFrame::OnUpdateSameScreenFee(fw::CommandState& state) {
    const CommandLook look = sameScreenFeeLook(lowerPaneState());
    state.enable(look.enabled);
    state.setCheck(look.checked ? 1 : 0);
}

void CChildFrame::OnToggleNormEditor() { showPane(IDP_NORM_EDITOR, !isPaneShown(IDP_NORM_EDITOR)); }

void CChildFrame::OnUpdateNormEditor(fw::CommandState& state) {
    const CommandLook look = normEditorLook(lowerPaneState());
    if (!look.enabled && isPaneShown(IDP_NORM_EDITOR)) showPane(IDP_NORM_EDITOR, false);
    state.enable(look.enabled);
    state.setCheck(look.checked ? 1 : 0);
}

// ---------------------------------------------------------------- the other commands

void CChildFrame::OnReportGenerator() {
    if (FrameCommand run = findFrameCommand(ID_REPORT_GENERATOR)) run(*this);
}

void CChildFrame::OnCalculate() {
    if (!GetUpperView()) return;
    CalculateBudget();
}

void CChildFrame::CalculateBudget() {
    BudgetDocument* owner = budget();
    if (!owner) return;
    CalcFailures failures;
    {
        fw::WaitCursor wait;
        failures = owner->vordDoc().CalcBudget();
    }
    // Every view that shows amounts shows the new ones.
    owner->updateAllViews(nullptr, ChangeHint::calculated());
    if (failures.empty()) {
        if (failures_) failures_->hide();
        return;
    }
    const bool first = !failures_;
    if (first) failures_ = new CalcFailuresDlg(*this);
    failures_->setFailures(std::move(failures));
    // The list first opens over the foot of the content column, so that the tree, where a
    // chosen line's item is selected, stays in sight.
    if (first && main_ && main_->pane(0, 1)) {
        QWidget* content = main_->pane(0, 1);
        const int width = std::min(failures_->width(), std::max(content->width() - 16, 320));
        failures_->resize(width, failures_->height());
        failures_->move(content->mapToGlobal(
            QPoint(std::max(content->width() - width - 8, 0), std::max(content->height() - failures_->height() - 8, 0))));
    }
    failures_->show();
    failures_->raise();
}

void CChildFrame::OnViewCover() {
    HTreeView* tree = GetTreeView();
    if (!tree) return;
    // Selecting the node shows its view; when the selection stays, the view is shown anew.
    const TreeNode* before = tree->selected();
    tree->SelectChildByData(ANCHOR_ESTIMATE, tree->rootNode());
    if (tree->selected() == before) ShowZbBrowForm();
}

void CChildFrame::OnUpdateViewCover(fw::CommandState& state) {
    HTreeView* tree = GetTreeView();
    const TreeNode* node = tree ? tree->selected() : nullptr;
    state.enable(!(node && !node->record() && node->anchorData() == ANCHOR_ESTIMATE));
}

void CChildFrame::OnViewTree() {
    if (!main_) return;
    HTreeView* tree = GetTreeView();
    const QWidget* focus = QApplication::focusWidget();
    const bool inTree = tree && focus && (focus == tree || tree->isAncestorOf(focus));
    main_->setColumnInfo(0, treeWidth_.toggle(main_->columnWidth(0)), 0);
    main_->recalcLayout();
    // The keyboard does not stay in a tree that is gone from the screen.
    if (inTree && main_->columnWidth(0) == 0) onNextPane();
}

void CChildFrame::OnToggleNormLibrary() { showPane(IDP_NORM_LIBRARY, !isPaneShown(IDP_NORM_LIBRARY)); }

void CChildFrame::OnUpdateNormLibrary(fw::CommandState& state) {
    state.enable();
    state.setCheck(isPaneShown(IDP_NORM_LIBRARY) ? 1 : 0);
}

void CChildFrame::OnToggleMaterialLibrary() { showPane(IDP_MATERIAL_LIBRARY, !isPaneShown(IDP_MATERIAL_LIBRARY)); }

void CChildFrame::OnUpdateMaterialLibrary(fw::CommandState& state) {
    state.enable();
    state.setCheck(isPaneShown(IDP_MATERIAL_LIBRARY) ? 1 : 0);
}

void CChildFrame::OnPrintReport() {
    BudgetDocument* owner = budget();
    if (!owner) return;
    // The notes page's working copy goes into the budget before the report dialog prints
    // it, and the page shows what the dialog left there afterwards.
    if (owner->vordDoc().commitNotes) owner->vordDoc().commitNotes();
    if (FrameCommand run = findFrameCommand(ID_REPORT_PRINT)) {
        // Every report prints amounts beside the line data and quantities they come from, so
        // the budget is calculated first, as 计算 does. A file does not record whether it was
        // calculated after its last change, and the calculation starts afresh each time, so
        // an up-to-date budget comes out the same; the sample budget calculates in well under
        // a millisecond, one of 100,000 norm rows in a fraction of a second. The report
        // dialog is modal: nothing changes the amounts while it is open, so this one
        // calculation serves every preview, print, export and continuous run made in it.
        CalculateBudget();
        run(*this);
    } else
        fw::messageBox(QStringLiteral("本版本尚未提供报表打印。"), QString(), fw::Buttons::Ok,
                       fw::Icon::Information, this);
    owner->updateAllViews(nullptr, ChangeHint::notes());
}

}  // namespace lumo::shell
