// Drops on the navigation tree without a drag: the effect over each kind of node, each
// format's move and copy (ids and places), refusals that change nothing, damaged payloads.
#include <gtest/gtest.h>

#include "model/RecordTransfer.h"
#include "model/TransferPayloads.h"
#include "shell/TreeDrop.h"
#include "shell/tests/TreeFixture.h"

namespace lumo::shell {
namespace {

using test::captions;

// The payload a drag would carry. A drop decodes its own record from these bytes.
std::string bytesOf(const Record& record) { return DataTransfer::encode(record); }

// Two budget windows' trees over two documents built alike.
class TreeDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both documents get the same content and so the same ids. A copy from one into the other
        // would therefore clash with existing ids unless it takes new ones.
        for (auto [d, t] : {std::pair{&doc, &tree}, std::pair{&other, &otherTree}}) {
            test::fillTreeBudget(*d);
            t->setVordDoc(d);
            t->InsertRootAndBuild();
        }
    }
    // Looks the node up by position on each call, so after a move project(0) may be a different
    // project than before.
    TreeNode* project(int i) { return tree.estimateNode()->child(i); }
    TreeNode* table(int i) { return tree.zcbListNode()->child(i); }
    std::vector<std::string> hints;
    // Drops into doc and tree unless told otherwise. into and intoTree belong together, since a
    // tree shows the records of its own document. The hints of all drops in a test collect in one
    // list, reduced to "removed" or "other".
    TreeDropOutcome drop(TreeNode* target, std::string_view format, const std::string& bytes, TreeDropEffect effect,
                         TreeNode* dragged = nullptr, CVordDoc* into = nullptr, NavTree* intoTree = nullptr) {
        return dropOnTree(into ? *into : doc, intoTree ? *intoTree : tree, target, format, bytes, effect, dragged,
                          [this](const ChangeHint& h) { hints.push_back(h.kind == ChangeKind::RecordRemoved ? "removed" : "other"); });
    }
    // Checks that a refused drop left both the budget and the tree as they were.
    void expectRefused(TreeNode* target, std::string_view format, const std::string& bytes, TreeDropEffect effect,
                       TreeNode* dragged, const std::string& message) {
        // The stored bytes cover the budget's whole saved content, the captions the nodes directly
        // under the estimate. The modified flag is compared too, because a refusal must not make
        // the user save.
        const std::string before = doc.StoreBytes();
        const bool modified = doc.IsModified();
        const auto shownBefore = captions(tree.estimateNode());
        const TreeDropOutcome out = drop(target, format, bytes, effect, dragged);
        EXPECT_FALSE(out.changed);
        // Only the start of the message is compared, so an empty expected text accepts whatever
        // message comes back.
        EXPECT_EQ(out.message.substr(0, message.size()), message);
        EXPECT_EQ(doc.StoreBytes(), before);
        EXPECT_EQ(captions(tree.estimateNode()), shownBefore);
        EXPECT_EQ(doc.IsModified(), modified);
    }

    CVordDoc doc, other;
    // Declared after the documents and so destroyed first, since each tree points at its document
    // and its records.
    test::TestTree tree, otherTree;
};

TEST_F(TreeDropTest, EffectOverEachNode) {
    TreeNode* base = project(0)->child(0);
    TreeNode* dig = base->child(0);
    TreeDragState state;
    state.beginTreeDrag(&tree, base);
    EXPECT_EQ(dragOverEffect(tree, project(1), "Lumo_xm", state), TreeDropEffect::Move);
    EXPECT_EQ(dragOverEffect(tree, project(0)->child(1), "Lumo_xm", state), TreeDropEffect::Move);
    // Moving an item beside its own child would put it inside itself, so only a copy is offered
    // here.
    EXPECT_EQ(dragOverEffect(tree, dig, "Lumo_xm", state), TreeDropEffect::Copy);  // a direct child
    EXPECT_EQ(dragOverEffect(tree, base, "Lumo_xm", state), TreeDropEffect::None);
    EXPECT_EQ(dragOverEffect(tree, tree.zcbListNode(), "Lumo_xm", state), TreeDropEffect::None);
    EXPECT_EQ(dragOverEffect(tree, nullptr, "Lumo_xm", state), TreeDropEffect::None);
    // Over another window's tree the same drag becomes a copy, and the source budget keeps its
    // item.
    EXPECT_EQ(dragOverEffect(otherTree, otherTree.estimateNode()->child(0), "Lumo_xm", state), TreeDropEffect::Copy);
    EXPECT_EQ(dropEffectFor(tree, project(1), state), TreeDropEffect::Move);
    EXPECT_EQ(dropEffectFor(tree, dig, state), TreeDropEffect::Copy);
    EXPECT_EQ(dropEffectFor(otherTree, otherTree.estimateNode()->child(0), state), TreeDropEffect::Copy);

    // The dragged item lies under this project. Once its nodes are forgotten there is no source
    // left to move or copy, so the effect is None even over a target that took the item before.
    state.forgetNodes(project(0));
    EXPECT_EQ(dragOverEffect(tree, project(1), "Lumo_xm", state), TreeDropEffect::None);

    // Norm rows of 开挖 picked up from its grid.
    state.beginRowDrag(&tree, dig);
    EXPECT_FALSE(state.isTreeDrag());
    EXPECT_EQ(dragOverEffect(tree, project(0)->child(1), "Lumo_dearray", state), TreeDropEffect::Copy);
    EXPECT_EQ(dragOverEffect(tree, dig, "Lumo_dearray", state), TreeDropEffect::None);   // their own item
    EXPECT_EQ(dragOverEffect(tree, base, "Lumo_dearray", state), TreeDropEffect::None);  // has sub-items
    EXPECT_EQ(dragOverEffect(tree, table(0), "Lumo_dearray", state), TreeDropEffect::None);
    EXPECT_EQ(dropEffectFor(tree, project(0)->child(1), state), TreeDropEffect::Copy);
}

TEST_F(TreeDropTest, MaterialTableMovedAfterAnotherKeepsItsId) {
    Zcb* first = doc.m_aZcb.at(0);
    doc.ZXMArray.at(0)->Axm.items.at(0)->zcb = 5;  // an item that uses 表甲
    // Selecting the node makes its table the current one, so the document now points at the very
    // record the move will replace.
    tree.SelectNode(table(0));
    ASSERT_EQ(doc.m_pCurZcb, first);
    // The move inserts a table decoded from the bytes and deletes the original, so first must not
    // be used after this line.
    const TreeDropOutcome out = drop(table(1), "Lumo_clb", bytesOf(*first), TreeDropEffect::Move, table(0));
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.message, "");
    ASSERT_EQ(doc.m_aZcb.count(), 2);
    EXPECT_EQ(doc.m_aZcb.at(0)->mc, "表乙");
    EXPECT_EQ(doc.m_aZcb.at(1)->mc, "表甲");
    // The item set up above refers to its table by this id. A new id would leave that item without
    // its table.
    EXPECT_EQ(doc.m_aZcb.at(1)->id, 5);
    EXPECT_EQ(captions(tree.zcbListNode()), (std::vector<std::string>{"表乙", "表甲"}));
    EXPECT_EQ(tree.selected(), out.placed);
    EXPECT_EQ(out.placed->record(), doc.m_aZcb.at(1));
    EXPECT_EQ(doc.m_pCurZcb, doc.m_aZcb.at(1));  // never the deleted original
    EXPECT_EQ(doc.m_nNextZcbId, 6);  // one past the largest id, as the tree left it
    EXPECT_TRUE(doc.IsModified());
    // The removal of the original is announced last, after the hint for the change that put the
    // moved table in place.
    EXPECT_EQ(hints, (std::vector<std::string>{"other", "removed"}));
}

TEST_F(TreeDropTest, MaterialTableRefusalsChangeNothing) {
    const std::string first = bytesOf(*doc.m_aZcb.at(0));
    // Within one window a table cannot be moved onto its own list node, though a copy from another
    // window may land there, as the next test shows.
    expectRefused(tree.zcbListNode(), "Lumo_clb", first, TreeDropEffect::Move, table(0), "same windows iImage==8");
    expectRefused(table(0), "Lumo_clb", first, TreeDropEffect::Move, table(0), "same windows ID==IDs");
    // The estimate's node is neither the list of material tables nor a table, so even a copy has
    // no place there.
    expectRefused(tree.estimateNode(), "Lumo_clb", first, TreeDropEffect::Copy, nullptr, "iImage!=8 and iImage!=10");
    // Damaged: cut short, and with bytes after the record.
    expectRefused(table(1), "Lumo_clb", first.substr(0, first.size() - 3), TreeDropEffect::Copy, nullptr,
                  "MY_ZCB Drop failed\n");
    // A payload has to be used up exactly. Bytes left over count as damage just like missing ones.
    expectRefused(table(1), "Lumo_clb", first + "junk", TreeDropEffect::Copy, nullptr, "MY_ZCB Drop failed\n");
    expectRefused(tree.qfbListNode(), "Lumo_qfb", bytesOf(*doc.m_aQfb.at(0)), TreeDropEffect::Move,
                  tree.qfbListNode()->child(0), "same windows iImage==22");
}

TEST_F(TreeDropTest, MaterialTableCopiedToAnotherWindowTakesANewId) {
    // Dropped on the list node, the copy goes to the end. The largest id in use is 5, so it takes
    // 6 and the counter moves on to 7.
    const TreeDropOutcome out = drop(otherTree.zcbListNode(), "Lumo_clb", bytesOf(*doc.m_aZcb.at(0)),
                                     TreeDropEffect::Copy, nullptr, &other, &otherTree);
    EXPECT_TRUE(out.changed);
    ASSERT_EQ(other.m_aZcb.count(), 3);
    EXPECT_EQ(other.m_aZcb.at(2)->id, 6);
    EXPECT_EQ(other.m_nNextZcbId, 7);
    EXPECT_EQ(captions(otherTree.zcbListNode()), (std::vector<std::string>{"表甲", "表乙", "表甲"}));
    EXPECT_EQ(doc.m_aZcb.count(), 2);
    // A fee scheme copied onto a scheme lands after it.
    const TreeDropOutcome scheme = drop(otherTree.qfbListNode()->child(0), "Lumo_qfb", bytesOf(*doc.m_aQfb.at(1)),
                                        TreeDropEffect::Copy, nullptr, &other, &otherTree);
    EXPECT_TRUE(scheme.changed);
    EXPECT_EQ(captions(otherTree.qfbListNode()), (std::vector<std::string>{"方案一", "方案二", "方案二"}));
    EXPECT_EQ(other.m_aQfb.at(1)->id, 4);
    // The scheme just placed also becomes the current one.
    EXPECT_EQ(other.m_pCurQfb, other.m_aQfb.at(1));
}

TEST_F(TreeDropTest, ProjectMovedKeepsItsIdsAndClearsPointersIntoTheOriginal) {
    zxm* body = doc.ZXMArray.at(0);
    xm* dig = body->Axm.items.at(0)->Axm.items.at(0);
    tree.SelectNode(project(0)->child(0)->child(0));
    // This norm lies inside the project about to be moved. The original project is deleted by the
    // move, so a pointer left alone would point at freed memory.
    doc.m_pCurDe = dig->Ade.at(1);
    tree.SelectNode(project(0));
    const TreeDropOutcome out = drop(project(1), "Lumo_zxm", bytesOf(*body), TreeDropEffect::Move, project(0));
    EXPECT_TRUE(out.changed);
    ASSERT_EQ(doc.ZXMArray.count(), 2);
    // The moved project is a new object at index 1, so it is fetched again; body and dig belong to
    // the deleted original.
    zxm* moved = doc.ZXMArray.at(1);
    EXPECT_EQ(doc.ZXMArray.at(0)->mc, "辅助工程");
    // Ids survive at every level checked, from project 1 over sub-item 11 to norm 101, so
    // references by id still hold.
    EXPECT_EQ(moved->id, 1);
    EXPECT_EQ(moved->Axm.items.at(0)->Axm.items.at(0)->id, 11);
    EXPECT_EQ(moved->Axm.items.at(0)->Axm.items.at(0)->Ade.at(1)->id, 101);
    EXPECT_EQ(captions(tree.estimateNode()), (std::vector<std::string>{"二、[∑]辅助工程", "一、本体工程"}));
    EXPECT_EQ(captions(project(1)->child(0)), (std::vector<std::string>{"1.1 开挖", "1.2 回填"}));
    EXPECT_EQ(doc.m_pCurZxm, moved);
    EXPECT_EQ(doc.m_pCurXm, nullptr);
    EXPECT_EQ(doc.m_pCurDe, nullptr);
    EXPECT_EQ(doc.m_nNextZxmId, 3);  // nothing taken

    // The empty expected text leaves the message open; what is checked is that nothing changed.
    expectRefused(tree.estimateNode(), "Lumo_zxm", bytesOf(*moved), TreeDropEffect::Move, project(1), "");
    expectRefused(project(1), "Lumo_zxm", bytesOf(*moved), TreeDropEffect::Move, project(1), "ID==IDs");
    expectRefused(project(1), "Lumo_zxm", "\x01", TreeDropEffect::Copy, nullptr, "Drop failed\n");
}

TEST_F(TreeDropTest, ProjectCopiedOntoAProjectNotComputedLandsAfterIt) {
    // The pointer is kept because the first drop inserts a project before this node and shifts it
    // from child 1 to child 2.
    TreeNode* excluded = otherTree.estimateNode()->child(1);
    ASSERT_EQ(excluded->image(), NODE_ZXM_EXCLUDED);
    // The counters are noted before any drop, since the first copy must start its ids exactly
    // there.
    const int nextXm = other.m_nNextXmId, nextDe = other.m_nNextDeId;
    const TreeDropOutcome out = drop(otherTree.estimateNode()->child(0), "Lumo_zxm", bytesOf(*doc.ZXMArray.at(0)),
                                     TreeDropEffect::Copy, nullptr, &other, &otherTree);
    ASSERT_TRUE(out.changed);
    const TreeDropOutcome second =
        drop(excluded, "Lumo_zxm", bytesOf(*doc.ZXMArray.at(0)), TreeDropEffect::Copy, nullptr, &other, &otherTree);
    ASSERT_TRUE(second.changed);
    EXPECT_EQ(captions(otherTree.estimateNode()),
              (std::vector<std::string>{"一、本体工程", "一、本体工程", "二、[∑]辅助工程", "一、本体工程"}));
    zxm* copy = other.ZXMArray.at(1);
    // Two projects exist, so the first copy takes id 3 and the second, below, id 4.
    EXPECT_EQ(copy->id, 3);
    EXPECT_EQ(copy->Axm.items.at(0)->id, nextXm);  // new ids throughout, parents first
    EXPECT_EQ(copy->Axm.items.at(0)->Axm.items.at(0)->Ade.at(0)->id, nextDe);
    EXPECT_EQ(other.ZXMArray.at(3)->id, 4);
    EXPECT_EQ(otherTree.selected(), second.placed);
    EXPECT_EQ(doc.ZXMArray.count(), 2);
}

TEST_F(TreeDropTest, ItemMovedToAnotherProject) {
    TreeNode* towers = project(0)->child(1);
    xm* original = recordCast<xm>(towers->record());
    tree.SelectNode(towers);
    // Dropped on an item, the moved one becomes its next sibling, here second in the other
    // project.
    const TreeDropOutcome out =
        drop(project(1)->child(0), "Lumo_xm", bytesOf(*original), TreeDropEffect::Move, towers);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(captions(project(0)), std::vector<std::string>{"1 基础"});
    EXPECT_EQ(captions(project(1)), (std::vector<std::string>{"1 运输", "2 杆塔"}));
    ObjArray<xm>& items = doc.ZXMArray.at(1)->Axm.items;
    ASSERT_EQ(items.count(), 2);
    // The item keeps id 13 and the counter checked below stays at 15, because a move takes no new
    // ids.
    EXPECT_EQ(items.at(1)->id, 13);
    EXPECT_EQ(doc.ZXMArray.at(0)->Axm.items.count(), 1);
    EXPECT_EQ(doc.m_pCurXm, items.at(1));
    EXPECT_EQ(out.placed->image(), NODE_XM_NOT_SUMMED);
    EXPECT_EQ(doc.m_nNextXmId, 15);

    // Onto a project, the item goes to its end.
    const TreeDropOutcome back = drop(project(0), "Lumo_xm", bytesOf(*items.at(1)), TreeDropEffect::Move, out.placed);
    EXPECT_TRUE(back.changed);
    EXPECT_EQ(captions(project(0)), (std::vector<std::string>{"1 基础", "2 杆塔"}));
    EXPECT_EQ(captions(project(1)), std::vector<std::string>{"1 运输"});
}

TEST_F(TreeDropTest, ItemMovesThatAreRefused) {
    TreeNode* base = project(0)->child(0);
    const std::string bytes = bytesOf(*base->record());
    expectRefused(base, "Lumo_xm", bytes, TreeDropEffect::Move, base, "CTreeDropTarget::m_hItem==hSel");
    // The item already belongs to this project, so dropping it on its own parent is refused.
    expectRefused(project(0), "Lumo_xm", bytes, TreeDropEffect::Move, base, "hSel==hOldParnet");
    // A record on the stack that is never added to the document. It only gives the tree a node two
    // levels below base, to show that the refusal also reaches deeper than direct children.
    xm deep(30, "深");
    TreeNode* inner = tree.AddChildNode(&deep, "深", NODE_XM_CATEGORY0, base->child(0));
    expectRefused(inner, "Lumo_xm", bytes, TreeDropEffect::Move, base, "不能把项目移到它自己的子项目之下");
    // The node must go before deep does, or the tree would keep a node for a record that no longer
    // exists.
    tree.DeleteNode(inner);
    expectRefused(base, "Lumo_xm", bytes.substr(0, 10), TreeDropEffect::Copy, nullptr, "MY_XM Drop failed\n");
}

TEST_F(TreeDropTest, ItemCopiedOntoItsOwnSubItem) {
    // The bytes are made before anything is inserted, so the copy holds the two old sub-items and
    // not itself.
    TreeNode* base = project(0)->child(0);
    const TreeDropOutcome out =
        drop(base->child(0), "Lumo_xm", bytesOf(*base->record()), TreeDropEffect::Copy, base);
    ASSERT_TRUE(out.changed);
    EXPECT_EQ(captions(base), (std::vector<std::string>{"1.1 开挖", "1 基础", "1.2 回填"}));
    EXPECT_EQ(captions(base->child(1)), (std::vector<std::string>{"1.1 开挖", "1.2 回填"}));
    xm* copy = recordCast<xm>(base->child(1)->record());
    // Ids are given parents first: the copy takes 15 and its sub-items 16 and 17. Its norms start
    // at 102, and two of them bring the counter to 104.
    EXPECT_EQ(copy->id, 15);
    EXPECT_EQ(copy->Axm.items.at(1)->id, 17);
    EXPECT_EQ(copy->Axm.items.at(0)->Ade.at(0)->id, 102);
    EXPECT_EQ(doc.m_nNextDeId, 104);
    EXPECT_EQ(recordCast<xm>(base->record())->Axm.items.count(), 3);
}

TEST_F(TreeDropTest, RowsDroppedOnANode) {
    // Fee rows onto 方案二.
    qfb fees;
    for (const char* name : {"直接费", "间接费"}) {
        auto row = std::make_unique<qf>();
        row->qfmc = name;
        fees.Aqf.add(std::move(row));
    }
    TreeNode* scheme = tree.qfbListNode()->child(1);
    TreeDropOutcome out = drop(scheme, "Lumo_qfbarray", bytesOf(fees), TreeDropEffect::Copy);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.rowsTarget, scheme);
    // The scheme had no rows, so the new ones start at 0. rowsTarget and firstRow together tell
    // where the dropped rows are found.
    EXPECT_EQ(out.firstRow, 0);
    EXPECT_EQ(doc.m_aQfb.at(1)->Aqf.count(), 2);
    EXPECT_EQ(doc.m_aQfb.at(1)->Aqf.at(1)->qfmc, "间接费");

    // Norm rows of 开挖 onto 回填: copies with new ids.
    xm* dig = doc.ZXMArray.at(0)->Axm.items.at(0)->Axm.items.at(0);
    // Both row numbers are included: 0 to 1 gives two rows.
    std::unique_ptr<xm> rows = normRowsPayload(*dig, 0, 1);
    TreeNode* fill = project(0)->child(0)->child(1);
    out = drop(fill, "Lumo_dearray", bytesOf(*rows), TreeDropEffect::Copy);
    EXPECT_TRUE(out.changed);
    xm* target = recordCast<xm>(fill->record());
    ASSERT_EQ(target->Ade.count(), 2);
    EXPECT_EQ(target->Ade.at(0)->id, 102);
    EXPECT_EQ(target->Ade.at(1)->deh, "YX1-2");
    EXPECT_EQ(doc.m_nNextDeId, 104);
    expectRefused(fill, "Lumo_dearray", "garbage", TreeDropEffect::Copy, nullptr, "MY_DEARRAY Drop failed\n");
    expectRefused(scheme, "Lumo_qfbarray", "", TreeDropEffect::Copy, nullptr, "MY_QFBARRAY Drop failed\n");
}

TEST_F(TreeDropTest, MaterialRowsBringTheirQuantitiesPerBase) {
    // 表乙 has one row and two columns, the second one short (as a file may have it).
    Zcb* target = doc.m_aZcb.at(1);
    // One row is there before the drop, so the dropped rows must start at index 1.
    target->Azc.add(std::make_unique<Zc>());
    // Builds a price column whose djsl holds one quantity for each row of the table, in row order.
    auto column = [](std::vector<float> quantities) {
        auto c = std::make_unique<Dj>();
        c->djsl = std::move(quantities);
        return c;
    };
    target->Adj.add(column({1.0f}));
    target->Adj.add(column({}));
    // The payload: two rows, one column.
    Zcb payload;
    for (const char* name : {"角钢", "螺栓"}) {
        auto row = std::make_unique<Zc>();
        row->mc = name;
        payload.Azc.add(std::move(row));
    }
    payload.Adj.add(column({2.5f, 4.0f}));
    const TreeDropOutcome out = drop(table(1), "Lumo_zcarray", bytesOf(payload), TreeDropEffect::Copy);
    ASSERT_TRUE(out.changed);
    EXPECT_EQ(out.firstRow, 1);
    ASSERT_EQ(target->Azc.count(), 3);
    EXPECT_EQ(target->Azc.at(2)->mc, "螺栓");
    // The old quantity stays with row 0, and the payload's 2.5 and 4.0 follow for the two new
    // rows.
    EXPECT_EQ(target->Adj.at(0)->djsl, (std::vector<float>{1.0f, 2.5f, 4.0f}));
    // This column had no quantity for the old row, and the payload has no second column to fill
    // it. Zeros pad it to three, one for each row, so later rows cannot slip to the wrong place.
    EXPECT_EQ(target->Adj.at(1)->djsl, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    // With the first byte missing the rest no longer decodes, and the table keeps its three rows.
    expectRefused(table(1), "Lumo_zcarray", bytesOf(payload).substr(1), TreeDropEffect::Copy, nullptr,
                  "MY_ZCARRAY Drop failed\n");
}

// A node dragged from the tree of another running copy of the program: no drag state of this
// process tells of it, its format says what it is. It is taken as a node from another window,
// by the same rules: a copy that takes this budget's new ids.
TEST_F(TreeDropTest, ANodeFromAnotherRunningCopyIsCopiedAsFromAnotherWindow) {
    // A state in which no drag was ever begun. It leads to a copy, unlike a state whose nodes were
    // forgotten, which gives None.
    const TreeDragState none;
    using E = TreeDropEffect;
    TreeNode* target = otherTree.estimateNode()->child(0);
    const struct {
        TreeNode* over;
        const char* format;
        E effect;
    } cases[] = {
        {target, "Lumo_xm", E::Copy},
        {target->child(0), "Lumo_xm", E::Copy},
        {otherTree.zcbListNode(), "Lumo_xm", E::None},
        {otherTree.estimateNode(), "Lumo_zxm", E::Copy},
        {otherTree.zcbListNode(), "Lumo_clb", E::Copy},
        {otherTree.qfbListNode()->child(0), "Lumo_qfb", E::Copy},
        {otherTree.qfbListNode(), "Lumo_zxm", E::None},
        {otherTree.towersNode(), "Lumo_gt", E::None},
    };
    // Each format is taken only in its own branch: items and projects under the estimate, tables
    // and schemes in their lists. The towers' node takes nothing.
    for (const auto& c : cases)
        EXPECT_EQ(dragOverEffect(otherTree, c.over, c.format, none), c.effect) << c.format << " " << c.over->text();
    EXPECT_EQ(dropEffectFor(otherTree, target, none), E::Copy);

    const xm* sent = doc.ZXMArray.at(0)->Axm.items.at(0);
    const int nextId = other.m_nNextXmId;
    // The effect comes from dropEffectFor, so the choice of effect and the drop are tested as one
    // path. No dragged node is passed, since there is none in this process.
    const TreeDropOutcome out =
        drop(target, "Lumo_xm", bytesOf(*sent), dropEffectFor(otherTree, target, none), nullptr, &other, &otherTree);
    ASSERT_TRUE(out.changed) << out.message;
    const xm* placed = out.placed ? out.placed->recordAs<xm>() : nullptr;
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->mc, sent->mc);
    EXPECT_EQ(placed->id, nextId);
    // Dropped on a project, the item goes to the end of that project's items, as a moved one does.
    EXPECT_EQ(other.ZXMArray.at(0)->Axm.items.indexOf(placed), other.ZXMArray.at(0)->Axm.GetSize() - 1);
    EXPECT_TRUE(other.IsModified());
}

TEST_F(TreeDropTest, FormatsThatCarryNothingHereChangeNothing) {
    // The payload is empty and the effect a copy, so only the format decides. The message is left
    // open by the empty text; the budget, the captions and the modified flag must stay the same.
    for (const char* format : {"Lumo_gt", "Lumo_tsfb", "Lumo_zlyslb", "Lumo_dxxs"})
        expectRefused(tree.towersNode(), format, "", TreeDropEffect::Copy, nullptr, "");
}

}  // namespace
}  // namespace lumo::shell
