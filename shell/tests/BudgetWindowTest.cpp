// The budget window offscreen: a budget opened into it, its tree driving the content views
// (placeholders, and stub views registered as the later views will register), the lower
// views, 计算 and its failure list, records deleted under the panes, drags between trees,
// the docking panes and the report commands.
#include <QDockWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include "fw/CommandIds.h"
#include "fw/DocumentWindow.h"
#include "fw/RecordDrag.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/CalcFailuresDlg.h"
#include "shell/ChildFrame.h"
#include "shell/FlatSplitterWnd.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/PlaceholderView.h"
#include "shell/tests/ShellTestSupport.h"
#include "shell/tests/TreeFixture.h"

namespace lumo::shell::test {
namespace {

// A material-table view as the later issue will register it: counts its reloads and keeps
// the table it shows only while the table lives.
class StubZcbView : public fw::ViewBase {
public:
    static inline int made = 0;
    StubZcbView() { ++made; }
    void onInitialUpdate() override {
        fw::ViewBase::onInitialUpdate();
        RefreshPages();
    }
    void RefreshPages() {
        ++reloads;
        table = static_cast<BudgetDocument*>(document())->vordDoc().m_pCurZcb;
    }
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override {
        fw::ViewBase::onUpdate(sender, hint);
        if (hint.kind == ChangeKind::RecordRemoved && hint.concerns(table)) table = nullptr;
    }
    int reloads = 0;
    const Zcb* table = nullptr;
};

// The fee schedule view, as far as the tree's row drops go.
class StubQfbView : public fw::ViewBase, public TreeRowDropReceiver {
public:
    std::string_view rowFormat() const override { return "Lumo_qfbarray"; }
    bool isDraggingRows() const override { return dragging; }
    void clearDraggingRows() override { dragging = false; }
    void reloadRows() override { ++reloaded; }
    void setCurrentRow(int row) override { currentRow = row; }
    bool dragging = false;
    int reloaded = 0;
    int currentRow = -1;
};

// A drag straight to a target that keeps what the drag would show under the mouse.
class ImageKeepingRunner : public fw::DirectDragRunner {
public:
    using DirectDragRunner::DirectDragRunner;
    fw::DropEffect run(QWidget* source, const fw::TransferData& data, fw::DropEffects allowed) override {
        image = data.image;
        return DirectDragRunner::run(source, data, allowed);
    }
    QPixmap image;
};

class BudgetWindowTest : public StartedProgram {
protected:
    void TearDown() override {
        resetNodeViews();
        fw::setDragRunner(nullptr);
        StartedProgram::TearDown();
    }

    // Opens the tree fixture's budget (saved to a file first) and returns its window.
    CChildFrame* open(const QString& name = QStringLiteral("预算.lmo"), void (*fill)(CVordDoc&) = fillTreeBudget) {
        const QString path = dir.filePath(name);
        {
            CVordDoc doc;
            fill(doc);
            if (!doc.OnSaveDocument(path.toStdString())) return nullptr;
        }
        if (!app) start();
        app->openDocumentFile(path);
        auto* frame = qobject_cast<CChildFrame*>(app->frame()->activeDocumentWindow());
        if (frame) frame->resize(800, 600);
        return frame;
    }
    static TreeNode* project(CChildFrame* f, int i) { return f->GetTreeView()->estimateNode()->child(i); }
    static PlaceholderView* placeholder(fw::ViewBase* view) { return qobject_cast<PlaceholderView*>(view); }
    static QString upperName(CChildFrame* f) {
        PlaceholderView* p = placeholder(f->GetUpperView());
        return p ? p->viewName() : QString();
    }
    // Runs a command as the menu does, along the route from the active budget window.
    static bool run(CChildFrame* f, int command) {
        f->activate();
        return CMainFrame::instance()->executeCommand(command);
    }
    static fw::CommandState look(int command) { return CMainFrame::instance()->router().query(command); }
    // 计算 in the window: the list of what it could not compute (null without a window or a list).
    static CalcFailuresDlg* calculate(CChildFrame* f) {
        if (!f) return nullptr;
        run(f, ID_CALCULATE);
        return f->calcFailures();
    }
};

TEST_F(BudgetWindowTest, ASelectionSequenceGivesItsPanes) {
    registerNodeView<StubZcbView>({NODE_ZCB}, ViewPane::Content, &StubZcbView::RefreshPages);
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr) << ui.messages().join('\n').toStdString();
    HTreeView* tree = f->GetTreeView();
    CVordDoc& doc = f->budget()->vordDoc();
    EXPECT_EQ(upperName(f), QStringLiteral("FirstPropertyView"));
    EXPECT_EQ(f->nestedSplitter(), nullptr);
    EXPECT_EQ(f->GetLowerView(), nullptr);

    // Two material tables: one view, reloaded for the second.
    StubZcbView::made = 0;
    tree->SelectNode(tree->zcbListNode()->child(0));
    auto* tables = dynamic_cast<StubZcbView*>(f->GetUpperView());
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->table, doc.m_aZcb.at(0));
    tree->SelectNode(tree->zcbListNode()->child(1));
    EXPECT_EQ(f->GetUpperView(), tables);
    EXPECT_EQ(tables->reloads, 2);
    EXPECT_EQ(tables->table, doc.m_aZcb.at(1));
    EXPECT_EQ(StubZcbView::made, 1);
    EXPECT_EQ(f->activeView(), tables);

    // The towers: a list over the tower view; the fittings take the same nested splitter.
    tree->SelectNode(tree->towersNode());
    FlatSplitterWnd* nested = f->nestedSplitter();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(upperName(f), QStringLiteral("GtListForm"));
    EXPECT_EQ(placeholder(f->GetLowerView())->viewName(), QStringLiteral("GtView"));
    tree->SelectNode(tree->fittingsNode());
    EXPECT_EQ(f->nestedSplitter(), nested);
    EXPECT_EQ(upperName(f), QStringLiteral("JjListForm"));
    EXPECT_EQ(placeholder(f->GetLowerView())->viewName(), QStringLiteral("ZcView"));

    // An item: the item view over a hidden lower row; item to item keeps splitter and view.
    TreeNode* base = project(f, 0)->child(0);
    tree->SelectNode(base->child(0));
    nested = f->nestedSplitter();
    ASSERT_NE(nested, nullptr);
    PlaceholderView* item = placeholder(f->GetUpperView());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->viewName(), QStringLiteral("XmPropertyView"));
    EXPECT_EQ(item->nodeCaption(), QStringLiteral("1.1 开挖"));
    EXPECT_TRUE(nested->IsHidden(1));
    EXPECT_EQ(f->GetLowerView(), nullptr);
    tree->SelectNode(base->child(1));
    EXPECT_EQ(f->nestedSplitter(), nested);
    EXPECT_EQ(f->GetUpperView(), item);
    EXPECT_EQ(item->reloadCount(), 1);
    EXPECT_EQ(item->nodeCaption(), QStringLiteral("1.2 回填"));
    EXPECT_EQ(item->shownRecord(), base->child(1)->record());

    // A project, then the estimate: back to one view.
    tree->SelectNode(project(f, 1));
    EXPECT_EQ(f->nestedSplitter(), nullptr);
    EXPECT_EQ(upperName(f), QStringLiteral("ZxmPropertyView"));
    EXPECT_EQ(doc.m_pCurZxm, doc.ZXMArray.at(1));
    tree->SelectNode(tree->estimateNode());
    EXPECT_EQ(upperName(f), QStringLiteral("ZbBrowForm"));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

TEST_F(BudgetWindowTest, LowerViewsUnderAnItem) {
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    HTreeView* tree = f->GetTreeView();
    CVordDoc& doc = f->budget()->vordDoc();
    TreeNode* base = project(f, 0)->child(0);

    // An item with sub-items has no lower views.
    tree->SelectNode(base);
    EXPECT_FALSE(look(ID_SAME_SCREEN_FEE).isEnabled());
    EXPECT_FALSE(look(ID_VIEW_NORM_EDITOR).isEnabled());

    tree->SelectNode(base->child(0));
    EXPECT_TRUE(look(ID_SAME_SCREEN_FEE).isEnabled());
    EXPECT_EQ(look(ID_SAME_SCREEN_FEE).check(), 0);
    run(f, ID_SAME_SCREEN_FEE);
    PlaceholderView* fees = placeholder(f->GetLowerView());
    ASSERT_NE(fees, nullptr);
    EXPECT_EQ(fees->viewName(), QStringLiteral("FyBrowView"));
    EXPECT_EQ(look(ID_SAME_SCREEN_FEE).check(), 1);

    // 计算 refreshes the lower view as well as the upper one, which shows the new amount.
    doc.m_pCurXm->fy = 12345;  // an amount the calculation replaces
    run(f, ID_CALCULATE);
    EXPECT_EQ(fees->calculatedCount(), 1);
    EXPECT_EQ(placeholder(f->GetUpperView())->calculatedCount(), 1);
    ASSERT_NE(doc.m_pCurXm->fy, 12345);
    EXPECT_TRUE(placeholder(f->GetUpperView())->text().contains(QStringLiteral("费用：%1 元").arg(doc.m_pCurXm->fy)));

    // Item to item: the fees follow, and go when the new item has sub-items.
    tree->SelectNode(base->child(1));
    EXPECT_EQ(f->GetLowerView(), fees);
    EXPECT_EQ(fees->reloadCount(), 1);
    tree->SelectNode(base);
    EXPECT_EQ(f->GetLowerView(), nullptr);
    EXPECT_TRUE(f->nestedSplitter()->IsHidden(1));

    // 同屏显示[装材] for an item without a table, answered with Cancel: nothing is made.
    tree->SelectNode(base->child(0));
    ui.answer(fw::IDCANCEL);
    run(f, ID_SAME_SCREEN_MATERIAL);
    EXPECT_EQ(doc.m_aZcb.count(), 2);
    EXPECT_FALSE(f->budget()->isModified());
    // With OK: a table named like the item, its node, and the table below.
    ui.answer(fw::IDOK);
    run(f, ID_SAME_SCREEN_MATERIAL);
    ASSERT_EQ(doc.m_aZcb.count(), 3);
    Zcb* made = doc.m_aZcb.at(2);
    EXPECT_EQ(made->mc, "开挖");
    EXPECT_EQ(made->id, 6);  // one past the largest id in use (5)
    EXPECT_EQ(doc.m_pCurXm->zcb, 6);
    EXPECT_EQ(doc.m_pCurZcb, made);
    EXPECT_EQ(tree->zcbListNode()->child(2)->record(), made);
    EXPECT_TRUE(f->budget()->isModified());
    EXPECT_EQ(placeholder(f->GetLowerView())->viewName(), QStringLiteral("ZcbView"));
    EXPECT_EQ(look(ID_SAME_SCREEN_MATERIAL).check(), 1);
    EXPECT_EQ(ui.messages().front(), QStringLiteral("该项目没有设置对应的装材表，系统将自动建立一个空的装材表对之对应"));
    // The same command again hides it; the norm editor pane goes with an item that cannot have it.
    run(f, ID_SAME_SCREEN_MATERIAL);
    EXPECT_EQ(f->GetLowerView(), nullptr);
    run(f, ID_VIEW_NORM_EDITOR);
    EXPECT_TRUE(f->isPaneShown(IDP_NORM_EDITOR));
    EXPECT_EQ(look(ID_VIEW_NORM_EDITOR).check(), 1);
    tree->SelectNode(tree->towersNode());
    EXPECT_FALSE(look(ID_VIEW_NORM_EDITOR).isEnabled());
    EXPECT_FALSE(f->isPaneShown(IDP_NORM_EDITOR));
    EXPECT_FALSE(look(ID_SAME_SCREEN_FEE).isEnabled());  // the towers' lower view is their own
}

// The item view as the later issue will register it, as far as the lower views go: its
// refresh makes the item's material table the document's current one, as its item page does.
class StubItemView : public fw::ViewBase {
public:
    void onInitialUpdate() override {
        fw::ViewBase::onInitialUpdate();
        RefreshPages();
    }
    void RefreshPages() {
        CVordDoc& doc = static_cast<BudgetDocument*>(document())->vordDoc();
        doc.m_pCurZcb = nullptr;
        for (int i = 0; doc.m_pCurXm && i < doc.m_aZcb.count(); ++i)
            if (doc.m_aZcb.at(i)->id == doc.m_pCurXm->zcb) doc.m_pCurZcb = doc.m_aZcb.at(i);
    }
};

TEST_F(BudgetWindowTest, TheMaterialTableBelowFollowsTheItem) {
    const std::initializer_list<int> items = {NODE_XM_NOT_SUMMED, NODE_XM_CATEGORY0, NODE_XM_CATEGORY1,
                                              NODE_XM_CATEGORY2, NODE_XM_CATEGORY3};
    registerNodeView<StubItemView>(items, ViewPane::Upper, &StubItemView::RefreshPages);
    registerNodeView<StubZcbView>(items, ViewPane::MaterialBelow, &StubZcbView::RefreshPages);
    CChildFrame* f = open(QStringLiteral("装材.lmo"), +[](CVordDoc& doc) {
        fillTreeBudget(doc);
        doc.ZXMArray.at(0)->Axm.items.at(0)->Axm.items.at(0)->zcb = 5;  // 开挖: 表甲
        doc.ZXMArray.at(1)->Axm.items.at(0)->zcb = 2;                   // 运输: 表乙
    });
    ASSERT_NE(f, nullptr);
    HTreeView* tree = f->GetTreeView();
    CVordDoc& doc = f->budget()->vordDoc();
    TreeNode* dig = project(f, 0)->child(0)->child(0);
    TreeNode* fill = project(f, 0)->child(0)->child(1);
    TreeNode* carry = project(f, 1)->child(0);

    // An item with its table: shown below without a question.
    tree->SelectNode(dig);
    run(f, ID_SAME_SCREEN_MATERIAL);
    auto* below = dynamic_cast<StubZcbView*>(f->GetLowerView());
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->table, doc.m_aZcb.at(0));
    // To an item with another table: the same view shows that one.
    tree->SelectNode(carry);
    EXPECT_EQ(f->GetLowerView(), below);
    EXPECT_EQ(below->table, doc.m_aZcb.at(1));
    // To an item without a table: the lower row goes, and nothing is asked or made.
    tree->SelectNode(fill);
    EXPECT_EQ(f->GetLowerView(), nullptr);
    EXPECT_TRUE(f->nestedSplitter()->IsHidden(1));
    EXPECT_EQ(doc.m_aZcb.count(), 2);
    EXPECT_FALSE(f->budget()->isModified());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

void fillFailingBudget(CVordDoc& doc) {
    fillTreeBudget(doc);
    doc.ZXMArray.at(0)->Axm.items.at(0)->Axm.items.at(1)->gs = "没有的名字*2";
}

TEST_F(BudgetWindowTest, CalculateListsTheFailuresAndJumpsToTheirItems) {
    CChildFrame* f = open(QStringLiteral("失败.lmo"), fillFailingBudget);
    CalcFailuresDlg* list = calculate(f);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // It leaves the tree in sight, where a chosen line's item is selected.
    const QRect treeArea(f->GetTreeView()->mapToGlobal(QPoint(0, 0)), f->GetTreeView()->size());
    EXPECT_FALSE(list->frameGeometry().intersects(treeArea));
    ASSERT_EQ(list->list()->topLevelItemCount(), 1);
    QTreeWidgetItem* line = list->list()->topLevelItem(0);
    EXPECT_EQ(line->text(0), QStringLiteral("项目"));
    EXPECT_EQ(line->text(1), QStringLiteral("本体工程 / 基础 / 回填"));
    EXPECT_EQ(line->text(2), QStringLiteral("计算公式"));
    EXPECT_EQ(line->text(3), QStringLiteral("没有的名字*2"));
    EXPECT_EQ(line->text(4), QStringLiteral("按 0 计"));  // a failed item formula gives 0, not the old value
    EXPECT_FALSE(line->text(5).isEmpty());
    EXPECT_FALSE(f->budget()->isModified());

    ASSERT_TRUE(list->choose(0));
    TreeNode* chosen = f->GetTreeView()->selected();
    EXPECT_EQ(chosen->text(), "1.2 [∑]回填");
    EXPECT_EQ(upperName(f), QStringLiteral("XmPropertyView"));

    // Mended, and calculated again: the list goes.
    f->budget()->vordDoc().m_pCurXm->gs.clear();
    run(f, ID_CALCULATE);
    EXPECT_FALSE(list->isVisible());
}

void fillLongFailingBudget(CVordDoc& doc) {
    fillTreeBudget(doc);
    std::string formula = "没有的名字";
    for (int i = 0; i < 30; ++i) formula += "+基础土方量*1.05";
    doc.ZXMArray.at(0)->Axm.items.at(0)->Axm.items.at(1)->gs = formula;
}

// A formula far wider than the list does not push 处理 and 原因 out of sight: they show
// whole without scrolling, and the cut formula shows whole in its tip.
TEST_F(BudgetWindowTest, TheFailureListShowsTheReasonBesideALongFormula) {
    CalcFailuresDlg* failures = calculate(open(QStringLiteral("长公式.lmo"), fillLongFailingBudget));
    ASSERT_NE(failures, nullptr);
    QTreeWidget* list = failures->list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    for (int width : {760, 560}) {
        SCOPED_TRACE(width);
        failures->resize(width, failures->height());
        QApplication::processEvents();
        const QTreeWidgetItem* line = list->topLevelItem(0);
        const QFontMetrics metrics(list->font());
        const int shown = list->viewport()->width();
        ASSERT_GT(metrics.horizontalAdvance(line->text(3)), shown) << "the formula is not long enough to show it";
        for (int column : {4, 5}) {
            const int right = list->header()->sectionViewportPosition(column) + metrics.horizontalAdvance(line->text(column));
            EXPECT_LT(right, shown) << line->text(column).toStdString();
            EXPECT_LE(list->sizeHintForIndex(list->model()->index(0, column)).width(), list->columnWidth(column));
        }
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(line->toolTip(3), line->text(3));
    }
}

TEST_F(BudgetWindowTest, AllSucceededShowsNothing) {
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    run(f, ID_CALCULATE);
    EXPECT_EQ(f->calcFailures(), nullptr);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(BudgetWindowTest, ADeletedCurrentRecordLeavesNoPanePointingAtIt) {
    registerNodeView<StubZcbView>({NODE_ZCB}, ViewPane::Content, &StubZcbView::RefreshPages);
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    HTreeView* tree = f->GetTreeView();
    BudgetDocument* budget = f->budget();
    CVordDoc& doc = budget->vordDoc();
    auto notify = [budget](const ChangeHint& hint) { budget->updateAllViews(nullptr, hint); };

    // A material table deleted by another window while its view shows it.
    tree->SelectNode(tree->zcbListNode()->child(0));
    auto* view = dynamic_cast<StubZcbView*>(f->GetUpperView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(doc.DeleteRecord(doc.m_aZcb, 0, notify));
    EXPECT_EQ(doc.m_pCurZcb, nullptr);
    EXPECT_EQ(tree->zcbListNode()->childCount(), 1);
    // The selection left with the node: the list of tables shows, and the table's view is
    // out of its pane, waiting to be deleted.
    EXPECT_EQ(tree->selected(), tree->zcbListNode());
    EXPECT_EQ(upperName(f), QStringLiteral("JsbView"));
    EXPECT_TRUE(view->isDetached());
    fw::test::flushDeletes();

    // A table deleted while its view stays: the view lets go of it.
    tree->SelectNode(tree->zcbListNode()->child(0));
    view = dynamic_cast<StubZcbView*>(f->GetUpperView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(doc.DeleteRecord(doc.m_aZcb, 0, [budget, tree](const ChangeHint& hint) {
        budget->updateAllViews(tree, hint);  // as a view that keeps the tree in step itself
    }));
    EXPECT_EQ(view->table, nullptr);
    EXPECT_EQ(doc.m_pCurZcb, nullptr);
    tree->DeleteChildren(tree->zcbListNode());

    // An item shown above with its fees below, deleted with its project.
    TreeNode* dig = project(f, 0)->child(0)->child(0);
    tree->SelectNode(dig);
    run(f, ID_SAME_SCREEN_FEE);
    PlaceholderView* upper = placeholder(f->GetUpperView());
    PlaceholderView* lower = placeholder(f->GetLowerView());
    ASSERT_TRUE(upper && lower);
    ASSERT_NE(upper->shownRecord(), nullptr);
    ASSERT_TRUE(doc.DeleteRecord(doc.ZXMArray, 0, notify));
    EXPECT_EQ(doc.m_pCurXm, nullptr);
    EXPECT_EQ(tree->estimateNode()->childCount(), 1);
    EXPECT_EQ(tree->selected(), tree->estimateNode());
    EXPECT_EQ(f->nestedSplitter(), nullptr);
    fw::test::flushDeletes();

    // The window goes on working.
    tree->SelectNode(project(f, 0)->child(0));
    run(f, ID_CALCULATE);
    run(f, ID_SAME_SCREEN_FEE);
    EXPECT_NE(f->GetLowerView(), nullptr);
}

TEST_F(BudgetWindowTest, TheTreeColumnHidesAndComesBack) {
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    f->mainSplitter()->setColumnInfo(0, 180, 0);
    f->mainSplitter()->recalcLayout();
    const int width = f->mainSplitter()->columnWidth(0);
    ASSERT_GT(width, 0);
    run(f, ID_VIEW_TREE);
    EXPECT_EQ(f->mainSplitter()->columnWidth(0), 0);
    EXPECT_NE(f->GetTreeView(), nullptr);  // never taken out of the splitter
    run(f, ID_VIEW_TREE);
    EXPECT_EQ(f->mainSplitter()->columnWidth(0), width);
}

TEST_F(BudgetWindowTest, DockingPanesMakeTheirDialogOnce) {
    int made = 0;
    registerPaneDialog(IDP_NORM_LIBRARY, [&made](CChildFrame&) {
        ++made;
        return new QWidget;
    });
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    for (int id : {IDP_NORM_EDITOR, IDP_NORM_LIBRARY, IDP_MATERIAL_LIBRARY}) EXPECT_FALSE(f->isPaneShown(id));
    EXPECT_EQ(f->paneDialog(IDP_NORM_LIBRARY), nullptr);
    run(f, ID_APPLY_NORM);
    EXPECT_TRUE(f->isPaneShown(IDP_NORM_LIBRARY));
    EXPECT_EQ(look(ID_VIEW_NORM_LIBRARY).check(), 1);
    // It opens at its own height, not squeezed to its dialog's smallest.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pane(IDP_NORM_LIBRARY)->height(), 190);
    QWidget* dialog = f->paneDialog(IDP_NORM_LIBRARY);
    run(f, ID_VIEW_NORM_LIBRARY);
    EXPECT_FALSE(f->isPaneShown(IDP_NORM_LIBRARY));
    run(f, ID_VIEW_NORM_LIBRARY);
    EXPECT_EQ(f->paneDialog(IDP_NORM_LIBRARY), dialog);
    EXPECT_EQ(made, 1);
    // A pane whose dialog is not registered says so.
    run(f, ID_SELECT_MATERIAL);
    EXPECT_NE(f->paneDialog(IDP_MATERIAL_LIBRARY), nullptr);
}

TEST_F(BudgetWindowTest, PrintingCommitsTheNotesAndReloadsThem) {
    std::vector<std::string> steps;
    registerFrameCommand(ID_REPORT_PRINT, [&steps](CChildFrame& frame) {
        steps.push_back("dialog with " + frame.budget()->vordDoc().m_strNotes);
        frame.budget()->vordDoc().m_strNotes = "{\\rtf1 printed}";
    });
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    BudgetDocument* budget = f->budget();
    QObject::connect(budget, &BudgetDocument::aboutToWrite, [budget, &steps] {
        steps.push_back("commit");
        budget->vordDoc().m_strNotes = "{\\rtf1 edited}";
    });
    run(f, ID_REPORT_PRINT);
    EXPECT_EQ(steps, (std::vector<std::string>{"commit", "dialog with {\\rtf1 edited}"}));
    // Without a report generator of the window's own, the application's answers.
    run(f, ID_REPORT_GENERATOR);
    EXPECT_EQ(ui.messages().back(), QStringLiteral("OK"));
}

TEST_F(BudgetWindowTest, RightClickNamesTheSelectedNode) {
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    HTreeView* tree = f->GetTreeView();
    tree->SelectNode(tree->towersNode());
    tree->OnRclick();
    EXPECT_EQ(ui.messages().back(), QStringLiteral("厂家:杆塔列表 编号-1"));
    tree->SelectNode(project(f, 0)->child(1));
    tree->OnRclick();
    EXPECT_EQ(ui.messages().back(), QStringLiteral("厂家:2 杆塔 编号13"));
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("选择信息"));
}

TEST_F(BudgetWindowTest, ViewCoverSelectsTheEstimate) {
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(look(ID_VIEW_COVER).isEnabled());
    run(f, ID_VIEW_COVER);
    EXPECT_EQ(f->GetTreeView()->selected(), f->GetTreeView()->estimateNode());
    EXPECT_EQ(upperName(f), QStringLiteral("ZbBrowForm"));
    EXPECT_FALSE(look(ID_VIEW_COVER).isEnabled());
}

// ---------------------------------------------------------------- drags

TEST_F(BudgetWindowTest, ANodeDraggedWithinItsWindowMovesAndToAnotherWindowCopies) {
    CChildFrame* first = open(QStringLiteral("一.lmo"));
    CChildFrame* second = open(QStringLiteral("二.lmo"));
    ASSERT_TRUE(first && second);
    HTreeView* a = first->GetTreeView();
    HTreeView* b = second->GetTreeView();
    for (HTreeView* t : {a, b}) t->treeWidget()->resize(300, 600);

    // 表甲 onto 表乙 in its own window: it moves after it with its id.
    first->activate();
    TreeNode* target = a->zcbListNode()->child(1);
    ImageKeepingRunner within(a->dropTarget(), a->nodeRect(target).center());
    fw::setDragRunner(&within);
    const QSize dragged = a->nodeRect(a->zcbListNode()->child(0)).size();
    a->OnBegindrag(a->zcbListNode()->child(0));
    CVordDoc& one = first->budget()->vordDoc();
    // The node travels under the mouse as it looks in the tree.
    EXPECT_EQ(within.image.deviceIndependentSize().toSize(), dragged);
    EXPECT_EQ(captions(a->zcbListNode()), (std::vector<std::string>{"表乙", "表甲"}));
    EXPECT_EQ(one.m_aZcb.at(1)->id, 5);
    EXPECT_EQ(one.m_pCurZcb, one.m_aZcb.at(1));
    EXPECT_TRUE(first->budget()->isModified());
    EXPECT_FALSE(a->isDragging());
    EXPECT_EQ(TreeDragState::current().sourceTree(), nullptr);

    // An item onto a project of the other window: a copy with that budget's new ids.
    second->activate();
    CVordDoc& two = second->budget()->vordDoc();
    const int nextXm = two.m_nNextXmId;
    fw::DirectDragRunner across(b->dropTarget(), b->nodeRect(b->estimateNode()->child(1)).center());
    fw::setDragRunner(&across);
    a->OnBegindrag(a->estimateNode()->child(0)->child(1));
    EXPECT_EQ(captions(b->estimateNode()->child(1)), (std::vector<std::string>{"1 运输", "2 杆塔"}));
    EXPECT_EQ(two.ZXMArray.at(1)->Axm.items.at(1)->id, nextXm);
    EXPECT_EQ(captions(a->estimateNode()->child(0)), (std::vector<std::string>{"1 基础", "2 杆塔"}));
    EXPECT_TRUE(second->budget()->isModified());

    // The root and the anchors start no drag.
    a->OnBegindrag(a->rootNode());
    a->OnBegindrag(a->towersNode());
    EXPECT_EQ(one.ZXMArray.count(), 2);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

TEST_F(BudgetWindowTest, FeeRowsDroppedOnAnotherSchemeSelectItAndPutTheCursorOnThem) {
    registerNodeView<StubQfbView>({NODE_QFB}, ViewPane::Content);
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    HTreeView* tree = f->GetTreeView();
    tree->treeWidget()->resize(300, 600);
    CVordDoc& doc = f->budget()->vordDoc();
    doc.m_aQfb.at(1)->Aqf.add(std::make_unique<qf>());
    tree->SelectNode(tree->qfbListNode()->child(0));
    auto* source = dynamic_cast<StubQfbView*>(f->GetUpperView());
    ASSERT_NE(source, nullptr);

    // The view drags two of its rows, as the fee schedule view will.
    qfb rows;
    rows.Aqf.add(std::make_unique<qf>());
    rows.Aqf.add(std::make_unique<qf>());
    source->dragging = true;
    TreeDragState::current().beginRowDrag(tree, tree->selected());
    TreeNode* target = tree->qfbListNode()->child(1);
    fw::DirectDragRunner runner(tree->dropTarget(), tree->nodeRect(target).center());
    fw::setDragRunner(&runner);
    const auto effect = fw::dragRecord(source, "Lumo_qfbarray", rows, fw::DropEffect::Copy);
    ASSERT_TRUE(effect.has_value());
    EXPECT_EQ(*effect, fw::DropEffect::Copy);
    EXPECT_EQ(doc.m_aQfb.at(1)->Aqf.count(), 3);
    EXPECT_EQ(tree->selected(), target);
    auto* shown = dynamic_cast<StubQfbView*>(f->GetUpperView());
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(source->dragging);
    EXPECT_EQ(shown->currentRow, 1);
    EXPECT_TRUE(f->budget()->isModified());

    // Over the scheme they came from, the rows are refused.
    TreeDragState::current().beginRowDrag(tree, tree->selected());
    fw::DirectDragRunner back(tree->dropTarget(), tree->nodeRect(target).center());
    fw::setDragRunner(&back);
    EXPECT_EQ(fw::dragRecord(shown, "Lumo_qfbarray", rows, fw::DropEffect::Copy), fw::DropEffect::None);
    EXPECT_EQ(doc.m_aQfb.at(1)->Aqf.count(), 3);
}

TEST_F(BudgetWindowTest, ADragNearAnEdgeScrollsTheTree) {
    CChildFrame* f = open();
    ASSERT_NE(f, nullptr);
    HTreeView* tree = f->GetTreeView();
    tree->treeWidget()->resize(200, 80);
    QScrollBar* bar = tree->treeWidget()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QRect area = tree->treeWidget()->viewport()->rect();
    const fw::TransferData nothing;
    const int top = bar->value();
    tree->dropTarget().dragOver(nothing, QPoint(50, area.bottom() - 2), {}, fw::DropEffect::Copy);
    EXPECT_GT(bar->value(), top);
    const int down = bar->value();
    tree->dropTarget().dragOver(nothing, QPoint(50, area.center().y()), {}, fw::DropEffect::Copy);
    EXPECT_EQ(bar->value(), down);
    tree->dropTarget().dragOver(nothing, QPoint(50, area.top() + 2), {}, fw::DropEffect::Copy);
    EXPECT_LT(bar->value(), down);
    tree->dropTarget().dragLeave();
    EXPECT_EQ(tree->dropHighlight(), nullptr);
}

}  // namespace
}  // namespace lumo::shell::test
