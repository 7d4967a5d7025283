/*
 * Drives the option tree with mouse events and direct calls, then reads the outcome from the data
 * object and the tree items. Each test fills a COptionTreeData, gives the tree its address and
 * calls FillTree, so the data is declared first and outlives the tree. Items are numbered in the
 * order they were added, whatever their depth.
 */
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "controls/OptionTree.h"

namespace lumo {
namespace {

void clickAt(COptionTree& tree, QPoint at) {
    // An item view takes mouse input on its viewport, and visualItemRect uses the same
    // coordinates. sendEvent delivers at once, so the caller can check the value straight after.
    QMouseEvent press(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &release);
}

TEST(OptionTreeTest, OnlyAClickOnTheIconChangesTheValue) {
    COptionTreeData data(optionTreeBitmapLoader());
    data.AddItem("", "输出", 0, IDB_OPTION_HEADING, IDB_OPTION_HEADING, 0, OPTION_ENABLED_FIXED);
    // Leading tabs give the depth, so 全部列 sits under 明细. The two items that share the key kind are
    // alternatives with the values 1 and 2.
    data.AddItem("kind", "\t明细", 1, IDB_OPTION_RADIO_ON, IDB_OPTION_RADIO_OFF, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("cols", "\t\t全部列", -1, IDB_OPTION_CHECK_ON, IDB_OPTION_CHECK_OFF, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("kind", "\t汇总", 2, IDB_OPTION_RADIO_ON, IDB_OPTION_RADIO_OFF, 0, OPTION_ENABLED_FOLLOWS);
    data.SetValue("kind", 1);
    COptionTree tree;
    tree.setData(&data);
    tree.resize(300, 200);
    tree.FillTree();
    tree.show();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_TRUE(tree.treeItem(0)->isExpanded());
    EXPECT_EQ(tree.treeItem(1)->text(0), "明细");

    const QRect summary = tree.visualItemRect(tree.treeItem(3));
    clickAt(tree, QPoint(summary.right() - 5, summary.center().y()));  // the label
    EXPECT_EQ(data.GetValue("kind"), 1);
    clickAt(tree, QPoint(summary.left() + 8, summary.center().y()));  // the icon
    EXPECT_EQ(data.GetValue("kind"), 2);
    // 全部列 is now under an unchosen option: dimmed, and its clicks do nothing.
    EXPECT_EQ(tree.treeItem(2)->foreground(0).color(), tree.palette().color(QPalette::Disabled, QPalette::Text));
    tree.clickIcon(2);
    EXPECT_EQ(data.GetValue("cols"), std::nullopt);
}

TEST(OptionTreeTest, FillTreeShowsTheNamedItem) {
    COptionTreeData data;
    data.AddItem("", "A", 0, 0, 0, 0, OPTION_ENABLED_FIXED);
    data.AddItem("", "\tB", 0, 0, 0, 0, OPTION_ENABLED_FIXED);
    data.AddItem("", "C", 0, 0, 0, 0, OPTION_ENABLED_FIXED);
    data.AddItem("", "\tD", 0, 0, 0, 0, OPTION_ENABLED_FIXED);
    COptionTree tree;
    tree.setData(&data);
    // The name matches regardless of case: c finds C, the third item added and so number 2, while
    // A stays closed.
    tree.FillTree(std::string("c"));
    EXPECT_TRUE(tree.treeItem(2)->isExpanded());
    EXPECT_FALSE(tree.treeItem(0)->isExpanded());
}

}  // namespace
}  // namespace lumo
