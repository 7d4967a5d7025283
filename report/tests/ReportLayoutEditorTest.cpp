/*
 * Drives the layout editor step by step: a node is selected, the editor's text or column values
 * are changed, and selecting another node or saving stores them in the report behind it. The first
 * two tests work in memory and compare the node list as indented text, the last two also go
 * through files in a temporary folder. Operations answer with a string that is empty on success,
 * so a refused step is checked by its message and by the layout it leaves unchanged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/tests/TempFolder.h"
#include "report/RepFile.h"
#include "report/ReportLayoutEditor.h"

namespace report {
namespace {

// Turns each node into one string: two spaces per depth level, the text, then # and the node's
// number. Column 103 at depth 2 becomes "    新建列#103", so one comparison covers order, nesting,
// caption and id.
std::vector<std::string> tree(const ReportLayoutEditor& editor) {
    std::vector<std::string> out;
    for (const auto& n : editor.nodes())
        out.push_back(std::string(static_cast<std::size_t>(n.depth) * 2, ' ') + n.text + "#" + std::to_string(n.data));
    return out;
}

TEST(ReportLayoutEditor, ANewLayoutHasTheBandsAndAnEmptyHeader) {
    ReportLayoutEditor editor;
    // Until newFile or open has supplied a report, these operations have to answer with a message.
    EXPECT_EQ(editor.prepareOutput(), "报表格式指针=NULL，无法进行打印预览！");
    EXPECT_EQ(editor.saveAs("x.rep"), "m_pReport=NULL,can not save as");
    EXPECT_EQ(editor.addColumn(true), "m_pReport=NULL,can not add new children col");
    EXPECT_EQ(editor.deleteColumn(), "m_pReport=NULL,can not del col");

    editor.newFile();
    // A band's parts are numbered from the band's own number: 0, 10 or 20, plus 1 for left, 2 for
    // centre and 3 for right. Columns lie under the header, number 100.
    EXPECT_EQ(tree(editor), (std::vector<std::string>{"表标题#0", "  左:#1", "  中:#2", "  右:#3", "表眉#10", "  左:#11",
                                                       "  中:#12", "  右:#13", "表注脚#20", "  左:#21", "  中:#22",
                                                       "  右:#23", "表头#100"}));
    EXPECT_EQ(editor.prepareOutput(), "");
}

TEST(ReportLayoutEditor, ColumnIdsAndGroups) {
    ReportLayoutEditor editor;
    editor.newFile();
    editor.select(kRootColumnId);
    EXPECT_EQ(editor.addColumn(true), "");
    // The first column added after newFile has the id 102, and the next ones count up from there.
    editor.select(102);
    EXPECT_EQ(editor.addColumn(true), "");
    EXPECT_EQ(editor.column.hasChildren, 1);  // the form shows the selected column as a group now
    EXPECT_EQ(tree(editor).back(), "    新建列#103");
    EXPECT_EQ(tree(editor)[13], "  新建列#102");

    // Adding a child left the selection on 102, which is a group now. A group is not deleted while
    // it has children, so both columns remain.
    EXPECT_EQ(editor.deleteColumn(), "Please del col on the children");
    EXPECT_EQ(editor.report()->columns.size(), 2u);
    editor.select(103);
    EXPECT_EQ(editor.addColumn(false), "");  // a sibling, selected at once
    EXPECT_EQ(editor.selected(), 104);
    EXPECT_EQ(tree(editor).back(), "    新建列#104");
    EXPECT_EQ(editor.deleteColumn(), "");
    editor.select(103);
    EXPECT_EQ(editor.deleteColumn(), "");
    EXPECT_EQ(editor.report()->columns[0]->hasChildren, 0);  // the last child gone: a leaf again

    editor.select(kRootColumnId);
    EXPECT_EQ(editor.addColumn(false), "表头没有同级列，请选择一个列再加同级列。");
    EXPECT_EQ(editor.deleteColumn(), "");  // the header itself stays
    // The 13 fixed nodes of a new layout and column 102.
    EXPECT_EQ(tree(editor).size(), 14u);
}

TEST(ReportLayoutEditor, ValuesShownAreStoredWhenTheNodeIsLeftAndBeforeASave) {
    lumo::testing::TempFolder folder;
    ReportLayoutEditor editor;
    editor.newFile();
    editor.select(2);
    editor.text.text = "线路工程预算表";
    editor.text.bold = 1;
    // The label is made from the text handed in, which has not reached the report yet; selecting
    // another node stores it.
    EXPECT_EQ(editor.labelFor(2, editor.text.text), "中:线路工程预算表");
    editor.select(kRootColumnId);
    EXPECT_EQ(editor.report()->title.centre.text, "线路工程预算表");
    EXPECT_EQ(editor.report()->title.centre.bold, 1);

    // The header stays selected, so 102, 103 and 104 all become top-level columns.
    editor.addColumn(true);
    editor.addColumn(true);
    editor.addColumn(true);
    editor.select(103);
    editor.column.caption.text = "数量";
    editor.column.widthUnits = 12;
    editor.column.hasChildren = 1;  // not the form's to change
    const std::string path = folder.file("三列.rep");
    ASSERT_EQ(editor.saveAs(path), "");  // the caption typed last is saved too

    ReportLayoutEditor reopened;
    ASSERT_EQ(reopened.open(path), "");
    const auto nodes = tree(reopened);
    EXPECT_EQ(std::vector<std::string>(nodes.end() - 3, nodes.end()),
              (std::vector<std::string>{"  新建列#102", "  数量#103", "  新建列#104"}));
    EXPECT_EQ(reopened.report()->columns[1]->widthUnits, 12);
    EXPECT_EQ(reopened.report()->columns[1]->hasChildren, 0);
    EXPECT_EQ(reopened.report()->title.centre.text, "线路工程预算表");
    reopened.select(kRootColumnId);
    reopened.addColumn(true);
    // New ids must go on after the highest one in the file, or two columns would share an id.
    EXPECT_GT(reopened.report()->columns.back()->id, 104);

    // A damaged file or none at all: the layout shown stays.
    const std::string damaged = folder.file("坏.rep");
    std::ofstream(damaged, std::ios::binary) << repFileBytes(*reopened.report()).substr(0, 20);
    EXPECT_NE(reopened.open(damaged), "");
    EXPECT_EQ(reopened.open(folder.file("没有.rep")), "report open error");
    // Three columns came from the file and one was added after opening it.
    EXPECT_EQ(reopened.report()->columns.size(), 4u);
}

// A pick that is no layout file is refused before it is read: a pipe (whose read would
// never end), a folder, and a file far larger than any layout. The layout shown stays.
TEST(ReportLayoutEditor, OpenRefusesWhatIsNoLayoutFileBeforeReadingIt) {
    lumo::testing::TempFolder folder;
    const std::string pipe = folder.file("管道.rep");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = folder.file("大.rep");
    std::ofstream(huge, std::ios::binary) << "x";
    std::filesystem::resize_file(huge, kMaxRepFileBytes + 1);  // sparse: takes no disk
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{pipe, "不是普通文件"}, {folder.path().string(), "不是普通文件"}, {huge, "文件太大"}};
    ReportLayoutEditor editor;
    editor.newFile();
    editor.select(kRootColumnId);
    editor.addColumn(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(editor.open(c.path),
                  std::string("报表格式文件无法读取：") + c.why + "。请选择一个报表格式文件（*.rep）。");
        EXPECT_EQ(editor.report()->columns.size(), 1u);
    }
}

}  // namespace
}  // namespace report
