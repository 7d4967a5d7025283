// The navigation tree without a window: node types and what they show, labels and images,
// building, id counters, node operations, selection and the drag rules.
#include <gtest/gtest.h>

#include "shell/NavTree.h"
#include "shell/tests/TreeFixture.h"

namespace lumo::shell {
namespace {

using test::captions;
using test::fillTreeBudget;

// The table is keyed by node type, and a node's type doubles as its normal image index. Types with
// no view of their own, such as 2, 16 and 30, must give None rather than fall through to a
// neighbour's view.
TEST(NodeTypes, EachTypeShowsItsView) {
    using S = ShowOperation;
    const std::pair<int, S> table[] = {
        {NODE_ROOT, S::FirstPropertyView}, {2, S::None},
        {NODE_TOWERS, S::GtViews},         {NODE_LINE_INFO, S::XlInfoForm},
        {NODE_ZCB_LIST, S::JsbView},       {NODE_ZCB, S::ZcbView},
        {NODE_EARTHWORK, S::TsfForm},      {NODE_TSFB, S::None},
        {16, S::None},                     {NODE_TRANSPORT, S::YslForm},
        {NODE_TERRAIN, S::DxxsForm},       {NODE_QFB_LIST, S::JsbView},
        {NODE_QFB, S::QfbView},            {NODE_ESTIMATE, S::ZbBrowForm},
        {NODE_ZXM, S::ZxmPropertyView},    {30, S::None},
        {32, S::None},                     {NODE_XM_NOT_SUMMED, S::XmPropertyView},
        {NODE_XM_CATEGORY0, S::XmPropertyView}, {NODE_XM_CATEGORY1, S::XmPropertyView},
        {NODE_XM_CATEGORY2, S::XmPropertyView}, {NODE_XM_CATEGORY3, S::XmPropertyView},
        {NODE_ZXM_EXCLUDED, S::ZxmPropertyView}, {NODE_UNUSED46, S::None},
        {NODE_FITTINGS, S::JjViews},
    };
    for (auto [type, show] : table) {
        EXPECT_EQ(showOperationFor(type), show) << type;
        // Types are even numbers because each normal image is followed by its selected one, so
        // type + 1 is an image index and must not open a view.
        EXPECT_EQ(showOperationFor(type + 1), S::None) << "odd " << type + 1;
    }
    // Values outside the table, negative ones included, must also end in None.
    EXPECT_EQ(showOperationFor(50), S::None);
    EXPECT_EQ(showOperationFor(-2), S::None);
}

// Both project images share one format, and so do the item images listed here, so a project or
// item taken out of the sum can still be dragged as the same kind of data.
TEST(NodeTypes, FormatsOfDraggedNodes) {
    const std::pair<int, const char*> table[] = {
        {NODE_TOWERS, "Lumo_gt"},   {NODE_ZCB, "Lumo_clb"},         {NODE_TSFB, "Lumo_tsfb"},
        {NODE_TRANSPORT, "Lumo_zlyslb"}, {NODE_QFB, "Lumo_qfb"},    {NODE_ZXM, "Lumo_zxm"},
        {NODE_ZXM_EXCLUDED, "Lumo_zxm"}, {NODE_XM_NOT_SUMMED, "Lumo_xm"}, {NODE_XM_CATEGORY3, "Lumo_xm"},
        {NODE_ROOT, ""},            {NODE_ESTIMATE, ""},            {NODE_FITTINGS, ""},
    };
    for (auto [type, format] : table) EXPECT_EQ(nodeFormat(type), format) << type;
}

// A label is built as number, separator, formula mark, name. Projects put "、" after the number and
// items put a space; the mark "[∑]" appears when gs is filled.
TEST(NodeTypes, LabelsAndImagesOfRecords) {
    zxm project(1, "一", "本体工程", 0, "");
    EXPECT_EQ(projectLabel(project), "一、本体工程");
    project.gs = "A+B";
    EXPECT_EQ(projectLabel(project), "一、[∑]本体工程");
    // Without a number the separator goes too, so the label starts directly with the mark.
    project.xh.clear();
    EXPECT_EQ(projectLabel(project), "[∑]本体工程");
    EXPECT_EQ(projectImage(project), NODE_ZXM);
    // The excluded image depends on bjs alone; the formula set above affects the label but not the
    // image.
    project.bjs = 1;
    EXPECT_EQ(projectImage(project), NODE_ZXM_EXCLUDED);

    xm item(1, "开挖");
    item.xh = "1.1";
    EXPECT_EQ(itemLabel(item), "1.1 开挖");
    item.xh.clear();
    item.gs = "X*2";
    EXPECT_EQ(itemLabel(item), "[∑]开挖");

    // Categories 0 to 3 have their own images. The values 4 and -1 check both ends of the range,
    // where the image falls back to NODE_ROOT.
    const std::pair<int, int> categories[] = {{0, NODE_XM_CATEGORY0}, {1, NODE_XM_CATEGORY1}, {2, NODE_XM_CATEGORY2},
                                              {3, NODE_XM_CATEGORY3}, {4, NODE_ROOT},         {-1, NODE_ROOT}};
    for (auto [category, image] : categories) {
        item.lb = category;
        EXPECT_EQ(itemImage(item), image) << category;
    }
    // bjs wins over the category: lb 2 alone would give NODE_XM_CATEGORY2, but with bjs set the
    // not-summed image is used.
    item.lb = 2;
    item.bjs = 1;
    EXPECT_EQ(itemImage(item), NODE_XM_NOT_SUMMED);
}

TEST(NodeTypes, DropRulesForDraggedNodes) {
    // Every allowed pair; every other pair of built types is refused.
    const std::vector<std::pair<int, int>> allowed = {
        {NODE_ZCB, NODE_ZCB},       {NODE_ZCB, NODE_ZCB_LIST},   {NODE_QFB, NODE_QFB},
        {NODE_QFB, NODE_QFB_LIST},  {NODE_ZXM, NODE_ESTIMATE},   {NODE_ZXM, NODE_ZXM},
        {NODE_ZXM, NODE_ZXM_EXCLUDED}, {NODE_ZXM_EXCLUDED, NODE_ZXM}, {NODE_ZXM_EXCLUDED, NODE_ESTIMATE},
        {NODE_ZXM_EXCLUDED, NODE_ZXM_EXCLUDED}, {NODE_TSFB, NODE_EARTHWORK}, {NODE_TSFB, NODE_TSFB},
        {NODE_TRANSPORT, 16},       {NODE_TRANSPORT, NODE_TRANSPORT}, {NODE_TOWERS, 2}, {NODE_TOWERS, NODE_TOWERS},
    };
    // The expected answer joins three rules: the listed pairs, an item type on an item or project
    // type, and any type on itself. The last accepts even root on root, because this level
    // compares types only; whether a particular node may move is decided by CanDrag and
    // CanDropNode.
    auto isAllowed = [&](int d, int t) {
        for (auto [a, b] : allowed)
            if (a == d && b == t) return true;
        // The dragged type must be an item here, while the target may be an item or a project.
        if (isItemType(d) && (isItemType(t) || isProjectType(t))) return true;
        return d == t;
    };
    // Steps of 2 visit the node types and skip the selected images between them. Adding a type
    // changes the pairs covered, so a new permitted drop has to be added to the list above.
    for (int d = 0; d < kNodeImageCount; d += 2)
        for (int t = 0; t < kNodeImageCount; t += 2) EXPECT_EQ(canDropNodeType(d, t), isAllowed(d, t)) << d << " on " << t;
}

TEST(NodeTypes, RowFormatsOfTargets) {
    EXPECT_EQ(rowFormatFor(NODE_QFB), "Lumo_qfbarray");
    EXPECT_EQ(rowFormatFor(NODE_ZCB), "Lumo_zcarray");
    // The loop relies on the item types being consecutive even numbers, from NODE_XM_NOT_SUMMED up
    // to NODE_XM_CATEGORY3.
    for (int t = NODE_XM_NOT_SUMMED; t <= NODE_XM_CATEGORY3; t += 2) EXPECT_EQ(rowFormatFor(t), "Lumo_dearray");
    for (int t : {NODE_ROOT, NODE_ZXM, NODE_ZCB_LIST, NODE_QFB_LIST, NODE_ESTIMATE}) EXPECT_EQ(rowFormatFor(t), "");
}

class NavTreeTest : public ::testing::Test {
protected:
    // The tree is connected but not built, so a test can still change the document first; each
    // test calls InsertRootAndBuild itself.
    void SetUp() override {
        fillTreeBudget(doc);
        tree.setVordDoc(&doc);
        tree.setObserver(&observer);
    }
    // Looks the project up again on each call, so it follows rebuilds. It needs a built estimate
    // branch, as estimateNode() is dereferenced unchecked.
    TreeNode* project(int i) { return tree.estimateNode()->child(i); }

    // Declared before the tree on purpose: members are destroyed in reverse order, so the document
    // and observer that the tree points to outlive it.
    CVordDoc doc;
    test::RecordingObserver observer;
    test::TestTree tree;
};

TEST_F(NavTreeTest, BuildsTheBranchesOfALineBudget) {
    tree.InsertRootAndBuild();
    TreeNode* root = tree.rootNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(), "测试预算");
    // The budget's root is itself the only child of an outer top node.
    EXPECT_EQ(captions(tree.top()), std::vector<std::string>{"测试预算"});
    EXPECT_EQ(captions(root), (std::vector<std::string>{"线路信息", "装材列表", "费率列表", "工程概预算"}));
    EXPECT_EQ(captions(tree.lineInfoNode()),
              (std::vector<std::string>{"杆塔列表", "金具列表", "地形系数", "土石方表", "重量运输量表"}));
    EXPECT_EQ(captions(tree.zcbListNode()), (std::vector<std::string>{"表甲", "表乙"}));
    EXPECT_EQ(captions(tree.qfbListNode()), (std::vector<std::string>{"方案一", "方案二"}));
    EXPECT_EQ(captions(tree.estimateNode()), (std::vector<std::string>{"一、本体工程", "二、[∑]辅助工程"}));
    EXPECT_EQ(captions(project(0)), (std::vector<std::string>{"1 基础", "2 杆塔"}));
    EXPECT_EQ(captions(project(0)->child(0)), (std::vector<std::string>{"1.1 开挖", "1.2 回填"}));

    // Images and item data.
    EXPECT_EQ(project(0)->image(), NODE_ZXM);
    EXPECT_EQ(project(1)->image(), NODE_ZXM_EXCLUDED);
    EXPECT_EQ(project(1)->selectedImage(), NODE_ZXM_EXCLUDED + 1);
    EXPECT_EQ(project(0)->child(1)->image(), NODE_XM_NOT_SUMMED);
    EXPECT_EQ(project(0)->child(0)->child(1)->image(), NODE_XM_CATEGORY3);
    // Some fixed nodes carry an anchor value as item data so that they can be found by it, while
    // the towers node carries 0 and is reached through its accessor.
    EXPECT_EQ(tree.zcbListNode()->anchorData(), ANCHOR_ZCB_LIST);
    EXPECT_EQ(tree.estimateNode()->anchorData(), ANCHOR_ESTIMATE);
    EXPECT_EQ(tree.towersNode()->anchorData(), 0);
    // A record node points to the document's own object, not to a copy, so the record has to live
    // as long as its node.
    EXPECT_EQ(tree.zcbListNode()->child(0)->record(), doc.m_aZcb.at(0));

    // Expanded: the root, 线路信息, 装材列表, 费率列表, 工程概预算; not the projects.
    for (TreeNode* n : {root, tree.lineInfoNode(), tree.zcbListNode(), tree.qfbListNode(), tree.estimateNode()})
        EXPECT_TRUE(n->isExpanded()) << n->text();
    EXPECT_FALSE(project(0)->isExpanded());
    // The window is told once.
    EXPECT_EQ(observer.log, (std::vector<std::string>{"reset", "reset done"}));
    // Building selects nothing, so code that relies on a selection must make one first.
    EXPECT_EQ(tree.selected(), nullptr);
}

TEST_F(NavTreeTest, ADocumentOfAnotherTypeHasNoLineBranch) {
    doc.m_nDocType = 1;
    tree.InsertRootAndBuild();
    EXPECT_EQ(captions(tree.rootNode()), (std::vector<std::string>{"装材列表", "费率列表", "工程概预算"}));
    // Accessors of a branch that was not built return null, so callers have to check them for
    // other document types.
    EXPECT_EQ(tree.lineInfoNode(), nullptr);
    EXPECT_EQ(tree.towersNode(), nullptr);

    // The project information page rebuilds after the type changed.
    doc.m_nDocType = 0;
    // BuildTree fills the existing root, so its old children are removed first and the root node
    // itself stays.
    tree.DeleteChildren(tree.rootNode());
    tree.BuildTree();
    EXPECT_EQ(captions(tree.rootNode()), (std::vector<std::string>{"线路信息", "装材列表", "费率列表", "工程概预算"}));
}

TEST_F(NavTreeTest, CountersArePastEveryIdInUse) {
    // The tower is added before building, because building is what raises the counters.
    auto tower = std::make_unique<Gt>();
    tower->id = 9;
    doc.m_gtList.Agt.add(std::move(tower));
    tree.InsertRootAndBuild();
    // Tables 5 and 2 from next id 1, schemes 1 and 3, items up to 14, projects 1 and 2,
    // norm rows up to 101, tower 9: each counter is one past the largest id.
    const std::vector<int> past{6, 4, 15, 3, 102, 10};
    // The order is table, scheme, item, project, norm row, tower; the expected vectors have to
    // follow it.
    auto counters = [](const CVordDoc& d) {
        return std::vector<int>{d.m_nNextZcbId, d.m_nNextQfbId, d.m_nNextXmId,
                                d.m_nNextZxmId, d.m_nNextDeId, d.m_nNextGtId};
    };
    EXPECT_EQ(counters(doc), past);

    // Built again (the budget opened again, the type changed on the information page): a
    // counter past every id stays where it is, so an unchanged budget is saved unchanged.
    tree.InsertRootAndBuild();
    // The table counter stays 6 because 6 is already past the largest id, 5; adding one on each
    // build would give 7 here.
    EXPECT_EQ(counters(doc), past);
    tree.DeleteChildren(tree.rootNode());
    tree.BuildTree();
    EXPECT_EQ(counters(doc), past);

    // Counters well past the ids are kept as they are.
    CVordDoc other;
    fillTreeBudget(other);
    other.m_nNextZcbId = 40;
    other.m_nNextQfbId = 41;
    other.m_nNextZxmId = 50;
    other.m_nNextXmId = 60;
    other.m_nNextDeId = 700;
    other.m_nNextGtId = 80;
    test::TestTree second;
    second.setVordDoc(&other);
    second.InsertRootAndBuild();
    // Items come before projects in this list, hence 60 before 50, although the project counter is
    // assigned first above.
    EXPECT_EQ(counters(other), (std::vector<int>{40, 41, 60, 50, 700, 80}));
}

TEST_F(NavTreeTest, NodeOperationsFindTheirKeys) {
    tree.InsertRootAndBuild();
    TreeNode* body = project(0);
    // Drops the entries from building, so the log check below sees the one successful insert and
    // also proves that the refused one reported nothing.
    observer.log.clear();

    // Unknown key: nothing inserted.
    EXPECT_EQ(tree.InsertChildNode(KEY_RECORD, 99, nullptr, "新", NODE_XM_CATEGORY2, true, body), nullptr);
    EXPECT_EQ(body->childCount(), 2);

    xm added(20, "新项");
    // With the flag false the node goes before the child whose key is 10, which is "1 基础", and so
    // lands in row 0. The observer logs the parent with the first and last inserted row.
    TreeNode* before = tree.InsertChildNode(KEY_RECORD, 10, &added, "0 新项", NODE_XM_CATEGORY2, false, body);
    ASSERT_TRUE(before);
    EXPECT_EQ(captions(body), (std::vector<std::string>{"0 新项", "1 基础", "2 杆塔"}));
    EXPECT_EQ(before->selectedImage(), NODE_XM_CATEGORY2 + 1);
    EXPECT_EQ(observer.log, std::vector<std::string>{"insert 一、本体工程 0-0"});

    xm appended(21, "尾项");
    // Key 0 means no reference child: the node goes to the end, row 3 after the three already
    // there.
    TreeNode* last = tree.InsertChildNode(KEY_RECORD, 0, &appended, "3 尾项", NODE_XM_CATEGORY1, true, body);
    EXPECT_EQ(last->row(), 3);
    EXPECT_FALSE(body->isExpanded());  // a key of 0 appends without expanding

    // "1 基础" has moved from row 0 to row 1 because of the insert before it.
    TreeNode* base = body->child(1);
    EXPECT_EQ(tree.InsertSiblingNode(nullptr, "x", NODE_XM_CATEGORY0, nullptr, true), nullptr);
    // Refused because base lies under the first project, not under the parent passed in.
    EXPECT_EQ(tree.InsertSiblingNode(nullptr, "x", NODE_XM_CATEGORY0, base, true, project(1)), nullptr);
    // This node has no record, so later key searches among these children have to cope with a null
    // one.
    TreeNode* sibling = tree.InsertSiblingNode(nullptr, "旁项", NODE_XM_CATEGORY0, base, true);
    EXPECT_EQ(sibling->row(), 2);

    tree.SetChildTextByKey(KEY_RECORD, 13, "2 铁塔", body);
    tree.SetChildImageByKey(KEY_RECORD, 13, NODE_XM_CATEGORY1, body);
    TreeNode* towers = tree.FindChildByKey(KEY_RECORD, 13, body);
    ASSERT_TRUE(towers);
    EXPECT_EQ(towers->text(), "2 铁塔");
    EXPECT_EQ(towers->image(), NODE_XM_CATEGORY1);
    EXPECT_EQ(towers->selectedImage(), NODE_XM_CATEGORY1 + 1);
    EXPECT_EQ(tree.FindChildByKey(KEY_PROJECT, 13, body), nullptr);  // a project key never names an item
    EXPECT_EQ(tree.FindChildByKey(KEY_PROJECT, 2, tree.estimateNode()), project(1));
    // The tables have ids 5 and 2 in that order, so key 2 finds the second one: the search goes by
    // id, not by position.
    EXPECT_EQ(tree.FindChildByKey(3, 2, tree.zcbListNode()), tree.zcbListNode()->child(1));

    tree.DeleteChildByKey(KEY_RECORD, 13, body);
    EXPECT_EQ(tree.FindChildByKey(KEY_RECORD, 13, body), nullptr);
    tree.DeleteChildByKey(KEY_RECORD, 77, body);  // nothing to delete
    EXPECT_EQ(captions(body), (std::vector<std::string>{"0 新项", "1 基础", "旁项", "3 尾项"}));

    // Record nodes return their record's id as key; fixed nodes such as the towers list and the
    // root have no record and return -1.
    EXPECT_EQ(tree.GetNodeKey(body), 1);
    EXPECT_EQ(tree.GetNodeKey(base), 10);
    EXPECT_EQ(tree.GetNodeKey(tree.zcbListNode()->child(0)), 5);
    EXPECT_EQ(tree.GetNodeKey(tree.towersNode()), -1);
    EXPECT_EQ(tree.GetNodeKey(tree.rootNode()), -1);
    EXPECT_EQ(tree.GetNodeFormat(base), "Lumo_xm");
    EXPECT_TRUE(NavTree::IsChildNode(body, base));
    // Only a direct parent counts; the estimate node is the grandparent of base.
    EXPECT_FALSE(NavTree::IsChildNode(tree.estimateNode(), base));
}

TEST_F(NavTreeTest, AddChildNodeUnderTheSelectionExpandsAndSelects) {
    tree.InsertRootAndBuild();
    tree.SelectNode(tree.zcbListNode());
    Zcb table;
    table.id = 8;
    // With a null parent the new node goes under the selected node, and the last argument selects
    // it, which in turn makes its table the current one.
    TreeNode* node = tree.AddChildNode(&table, "新表", NODE_ZCB, nullptr, true);
    EXPECT_EQ(node->parent(), tree.zcbListNode());
    EXPECT_EQ(tree.selected(), node);
    EXPECT_EQ(doc.m_pCurZcb, &table);
    // Removes the node while the local table still exists, since the tree outlives this function
    // and the node points to the table.
    tree.DeleteNode(node);
}

TEST_F(NavTreeTest, SelectionSetsTheCurrentObjectOfItsKindOnly) {
    tree.InsertRootAndBuild();
    TreeNode* dig = project(0)->child(0)->child(0);
    tree.SelectNode(dig);
    EXPECT_EQ(doc.m_pCurXm, dig->record());
    EXPECT_TRUE(doc.m_bItemNodeSelected);
    // A fixed node in between has no record and must leave the current item alone.
    tree.SelectNode(tree.estimateNode());
    tree.SelectNode(tree.qfbListNode()->child(1));
    EXPECT_EQ(doc.m_pCurQfb, doc.m_aQfb.at(1));
    EXPECT_EQ(doc.m_pCurXm, dig->record());  // kept from the item selected before
    EXPECT_FALSE(doc.m_bItemNodeSelected);
    tree.SelectNode(project(1));
    EXPECT_EQ(doc.m_pCurZxm, doc.ZXMArray.at(1));
    tree.SelectNode(tree.zcbListNode()->child(0));
    EXPECT_EQ(doc.m_pCurZcb, doc.m_aZcb.at(0));
    // Selecting the node that is selected changes nothing.
    tree.SelectNode(tree.zcbListNode()->child(0));
    // Six selections above leave five entries, because the repeated one shows nothing again.
    EXPECT_EQ(tree.shown, (std::vector<std::string>{"1.1 开挖", "工程概预算", "方案二", "二、[∑]辅助工程", "表甲"}));

    EXPECT_TRUE(tree.SelectChildByData(ANCHOR_ESTIMATE, tree.rootNode()));
    EXPECT_EQ(tree.selected(), tree.estimateNode());
    // Only the children of the given node are searched, not the node itself, so the estimate node
    // is not found under itself.
    EXPECT_FALSE(tree.SelectChildByData(ANCHOR_ESTIMATE, tree.estimateNode()));
    EXPECT_TRUE(tree.SelectChildByData(doc.m_aQfb.at(0), tree.qfbListNode()));
    EXPECT_EQ(tree.selected()->text(), "方案一");
}

TEST_F(NavTreeTest, DeletingTheSelectedNodeMovesTheSelectionOn) {
    tree.InsertRootAndBuild();
    TreeNode* base = project(0)->child(0);
    tree.SelectNode(base->child(1));
    tree.DeleteNode(base->child(1));
    EXPECT_EQ(tree.selected(), base->child(0));  // the one before, as there is none after
    tree.DeleteChildren(base);
    EXPECT_EQ(tree.selected(), base);             // then the parent
    tree.SelectNode(tree.towersNode());
    // The selected node is inside the deleted branch, so the selection moves to the node after
    // that branch, not to one within it.
    tree.DeleteNode(tree.lineInfoNode());
    EXPECT_EQ(tree.towersNode(), nullptr);        // the anchors inside go with it
    EXPECT_EQ(tree.selected(), tree.zcbListNode());
}

TEST_F(NavTreeTest, DragRules) {
    tree.InsertRootAndBuild();
    // The fixed nodes form the frame of the tree and cannot be dragged; only record nodes can.
    for (TreeNode* anchor : {tree.rootNode(), tree.lineInfoNode(), tree.towersNode(), tree.fittingsNode(),
                             tree.terrainNode(), tree.earthworkNode(), tree.transportNode(), tree.zcbListNode(),
                             tree.qfbListNode(), tree.estimateNode()})
        EXPECT_FALSE(tree.CanDrag(anchor)) << anchor->text();
    TreeNode* base = project(0)->child(0);
    EXPECT_TRUE(tree.CanDrag(base));
    EXPECT_TRUE(tree.CanDrag(tree.zcbListNode()->child(0)));

    EXPECT_FALSE(tree.CanDropNode(base->image(), base, base));            // on itself
    EXPECT_TRUE(tree.CanDropNode(base->image(), base, base->child(0)));   // on a direct child: a copy
    // The target project is excluded from the sum, but it still accepts items.
    EXPECT_TRUE(tree.CanDropNode(base->image(), base, project(1)));
    EXPECT_FALSE(tree.CanDropNode(base->image(), base, tree.zcbListNode()));
    EXPECT_FALSE(tree.CanDropNode(base->image(), base, nullptr));
    // Deeper inside its own subtree it would go with itself.
    xm deep(30, "深");
    TreeNode* inner = tree.AddChildNode(&deep, "深", NODE_XM_CATEGORY0, base->child(0));
    EXPECT_FALSE(tree.CanDropNode(base->image(), base, inner));
    // Makes the first sub-item a leaf again, so that its refusal as a target below comes from
    // being the rows' own item and not from having sub-items.
    tree.DeleteNode(inner);

    TreeNode* dig = base->child(0);
    // The arguments are the row format, the target and the node the rows come from.
    EXPECT_TRUE(tree.CanDropData("Lumo_dearray", project(0)->child(1), dig));
    EXPECT_FALSE(tree.CanDropData("Lumo_dearray", dig, dig));      // the rows' own item
    EXPECT_FALSE(tree.CanDropData("Lumo_dearray", base, dig));     // an item with sub-items
    EXPECT_FALSE(tree.CanDropData("Lumo_qfbarray", project(0)->child(1), dig));
    // Rows without a source node are accepted as long as the format suits the target.
    EXPECT_TRUE(tree.CanDropData("Lumo_qfbarray", tree.qfbListNode()->child(0), nullptr));
    EXPECT_TRUE(tree.CanDropData("Lumo_zcarray", tree.zcbListNode()->child(1), tree.zcbListNode()->child(0)));
    // Table rows go into a table; the list node above the tables does not take them.
    EXPECT_FALSE(tree.CanDropData("Lumo_zcarray", tree.zcbListNode(), nullptr));
}

}  // namespace
}  // namespace lumo::shell
