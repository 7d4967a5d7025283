/*
 * Checks NormEditor, which shows one norm row in a property grid and writes edits made there back
 * to the row. The fixture fills the global layout tables, makes a budget with a single norm row
 * and only then builds the editor, as the items come from those tables. An accepted edit stores
 * the field, refreshes the items that depend on it, marks the document modified and calls
 * rowEdited. A refused number, formula or character goes to the refused callback, and the item
 * shows the stored value again.
 */
#include "project/NormEditor.h"

#include <gtest/gtest.h>

#include "model/LineRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/NormFields.h"

namespace lumo::project {
namespace {

class NormEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ysdata_NormCategoryKeys = {"调试", "安装", "装材", "设备"};
        g_ysdata_NormCategoryValues = {"0", "1", "2", "3"};
        g_ysdata_NormCategoryListKeys = {"安装", "调试"};
        g_grid_DePropertyGridKeys = {"定额", "单价", "地形"};
        g_grid_DePropertyGridValues = {"DE", "DJ", "DX"};
        // caption, key, kind, -, editable; the last entry matches no category.
        const std::vector<std::vector<std::string>> entries = {
            {"DE", "定额编号", "定额号", "", "1"},       {"DE", "计算公式", "公式", "", "1"},
            {"DE", "数量", "数量", "", "0"},             {"DE", "定额类别", "类别", "list", "1"},
            {"DJ", "人工费", "人工", "", "1"},           {"DJ", "人工系数", "人工系数", "", "1"},
            {"DJ", "标记", "标记", "", "1"},             {"DJ", "人工合计", "人工合计", "", "1"},
            {"DJ", "设备单价", "设备单价", "", "1"},     {"DJ", "装材单价", "装材", "", "1"},
            {"DJ", "装材损耗", "装材损耗", "listbox", "1"},
            {"DX", "地形调整类型", "地形调整类型", "list", "1"}, {"DX", "人工地形调整", "人工地形", "check", "1"},
            {"ZZ", "孤儿", "备注", "", "1"},
        };
        // The item tables are parallel arrays, where one index describes one item. All of them
        // must grow together, or the later items would pick up each other's settings.
        for (const auto& e : entries) {
            g_grid_DePropertyGridItemKeys.push_back(e[0]);
            g_grid_DePropertyGridItemField1.push_back(e[1]);
            g_grid_DePropertyGridItemField2.push_back(e[2]);
            g_grid_DePropertyGridItemField3.push_back(e[3]);
            g_grid_DePropertyGridItemField4.push_back("0");
            g_grid_DePropertyGridItemField5.push_back(e[4]);
        }
        for (const char* name : {"平地", "山地"}) {
            auto t = std::make_unique<Dxxs>();
            // Both terrain rows get the same id on purpose, so that only the position can tell
            // them apart.
            t->id = 40;
            t->mc = name;
            doc.m_aDxxs.add(std::move(t));
        }
        zxm* project = doc.ZXMArray.add(std::make_unique<zxm>(1, "", "线路", 0, ""));
        item = project->Axm.items.add(std::make_unique<xm>(9, "基础"));
        doc.m_pCurXm = item;
        row = item->Ade.add(std::make_unique<de>(1, "1-1", "人工挖坑"));
        row->sl = 10;
        row->rg = 2.5;
        // The names must be set before build(), which puts them into the options of the terrain
        // list.
        editor.setTerrainNames(terrainNames(doc));
        editor.build();
        editor.rowEdited = [this] { ++edited; };
    }
    // The tables are globals and SetUp appends to some of them, so without clearing them the items
    // would double with the next test.
    void TearDown() override { ClearSystemData(); }

    // Throws with the caption instead of returning null, so a wrong caption ends the test at the
    // lookup.
    shell::PropertyGridItem& itemCaptioned(const char* caption) {
        shell::PropertyGridItem* found = grid.findItemByCaption(caption);
        if (!found) throw std::runtime_error(caption);
        return *found;
    }
    // What the person does: types or picks a value in the grid.
    void type(const char* caption, const std::string& text) { grid.editValue(itemCaptioned(caption), text); }

    CVordDoc doc;
    xm* item = nullptr;
    de* row = nullptr;
    shell::PropertyGridModel grid;
    // Declared after grid, which it is constructed with, so it is also destroyed before it.
    NormEditor editor{grid};
    int edited = 0;
};

TEST_F(NormEditorTest, TheLayoutComesFromGridDat) {
    ASSERT_EQ(grid.categoryCount(), 3u);
    EXPECT_EQ(grid.category(0).caption(), "定额");
    EXPECT_EQ(grid.category(0).itemCount(), 4u);
    EXPECT_EQ(grid.findItemByCaption("孤儿"), nullptr);  // its link names no category
    EXPECT_TRUE(itemCaptioned("数量").isReadOnly());
    EXPECT_EQ(itemCaptioned("定额类别").kind(), shell::PropertyKind::List);
    EXPECT_EQ(itemCaptioned("定额类别").options(), (std::vector<std::string>{"安装", "调试"}));
    // The options are numbered from 1 by position, the same number that the row stores, and the
    // empty last one stands for no terrain.
    EXPECT_EQ(itemCaptioned("地形调整类型").options(), (std::vector<std::string>{"(1) 平地", "(2) 山地", ""}));
    EXPECT_NE(itemCaptioned("人工地形调整").checkBox(), nullptr);
    // The id is the zero-based index of the entry in the item tables: four entries of the first
    // category and 人工费 come before it.
    EXPECT_EQ(itemCaptioned("人工系数").id(), 5);
}

TEST_F(NormEditorTest, ShowFieldFillsEveryItemAndShowingMarksNothing) {
    row->dxtzlx = 2;
    row->rgdx = 1;
    // Cleared after the row was set up directly, so a mark found later could come only from
    // showing the row.
    doc.SetModifiedFlag(false);
    editor.SetNormItem(row, &doc);
    EXPECT_EQ(doc.m_pCurDe, row);
    EXPECT_EQ(itemCaptioned("定额编号").value(), "1-1");
    EXPECT_EQ(itemCaptioned("数量").value(), "10.000");
    EXPECT_EQ(itemCaptioned("人工系数").value(), "1.00");
    // 10 x 2.5 x 1.00 = 25, shown without decimals, whereas the quantity has three and the
    // coefficient two.
    EXPECT_EQ(itemCaptioned("人工合计").value(), "25");
    EXPECT_EQ(itemCaptioned("定额类别").value(), "安装");
    EXPECT_EQ(itemCaptioned("地形调整类型").value(), "(2) 山地");
    EXPECT_EQ(itemCaptioned("人工地形调整").checkBox()->GetCheck(), 1);
    // A price of zero is shown as an empty text, not as 0.
    EXPECT_EQ(itemCaptioned("设备单价").value(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(edited, 0);

    editor.SetNormItem(nullptr, &doc);
    EXPECT_EQ(itemCaptioned("定额编号").value(), "");
    EXPECT_EQ(itemCaptioned("人工地形调整").checkBox()->GetCheck(), 0);
}

TEST_F(NormEditorTest, ApplyFieldStoresByThePageRulesAndRefreshesWhatFollows) {
    editor.SetNormItem(row, &doc);
    type("人工系数", "0.956");
    EXPECT_EQ(row->rgxs, 0.96);
    EXPECT_EQ(itemCaptioned("人工系数").value(), "0.96");
    // The mark was not typed: it is one of the items that follow from the changed coefficient.
    EXPECT_EQ(itemCaptioned("标记").value(), "调");
    EXPECT_EQ(itemCaptioned("人工合计").value(), "24");  // 10 x 2.5 x 0.96
    EXPECT_TRUE(doc.IsModified());
    // One edit is reported once, however many items were refreshed because of it.
    EXPECT_EQ(edited, 1);

    type("计算公式", "2*3");
    // The quantity item is read-only, but a formula still sets the quantity: 2*3 stores 6.
    EXPECT_EQ(row->sl, 6);
    EXPECT_EQ(itemCaptioned("数量").value(), "6.000");

    row->zc = 4;
    type("设备单价", "100");  // refused by the one-price rule: the old value shows again
    EXPECT_EQ(row->sbdj, 0);
    EXPECT_EQ(itemCaptioned("设备单价").value(), "");

    type("人工合计", "999");  // a total takes no typing: the row keeps its amount
    EXPECT_EQ(itemCaptioned("人工合计").value(), "14");  // 6 x 2.5 x 0.96 = 14.4

    type("地形调整类型", "(1) 平地");
    EXPECT_EQ(row->dxtzlx, 1);  // the position, whatever the terrain row's id

    grid.toggleCheck(itemCaptioned("人工地形调整"));
    EXPECT_EQ(row->rgdx, 0);
}

TEST_F(NormEditorTest, ARefusedNumberIsReportedShownAgainAndMarksNothing) {
    editor.SetNormItem(row, &doc);
    doc.SetModifiedFlag(false);
    std::string why;
    // Each refusal overwrites the text, so every check of why below sees the message of the latest
    // edit.
    editor.refused = [&](const std::string& text) { why = text; };
    type("人工费", "十元");
    EXPECT_EQ(why, "“十元”不是数字，请输入数字。");
    EXPECT_EQ(row->rg, 2.5);
    EXPECT_EQ(itemCaptioned("人工费").value(), "2.500");
    EXPECT_FALSE(doc.IsModified());
    // Nor is a formula stored that cannot be computed, nor a text the file cannot keep.
    row->gs = "2*5";
    // A comma between thousands does not count as part of a formula. Neither the formula nor the
    // quantity changes; 2*5 was chosen to agree with the 10 already in the row.
    type("计算公式", "1,234.5");
    EXPECT_EQ(why, "“1,234.5”不能计算，请检查公式（只能用数字、运算符和括号）。");
    EXPECT_EQ(row->gs, "2*5");
    EXPECT_EQ(row->sl, 10);
    EXPECT_EQ(itemCaptioned("计算公式").value(), "2*5");
    EXPECT_EQ(itemCaptioned("数量").value(), "10.000");
    // The message names just the character that GBK lacks, not the whole text, and the norm number
    // is not stored in part either.
    type("定额编号", "1-1𠮷");
    EXPECT_EQ(why, "“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。");
    EXPECT_EQ(row->deh, "1-1");
    EXPECT_EQ(itemCaptioned("定额编号").value(), "1-1");
    EXPECT_FALSE(doc.IsModified());
}

// The pane keeps a typed loss to two decimals, where the norm page keeps three; a loss looked
// up by material kind keeps three in both.
TEST_F(NormEditorTest, APercentageTypedForTheLossIsKeptToTwoDecimals) {
    g_vord_MaterialLossKeys = {"导线"};
    g_vord_MaterialLossValues = {"1.234"};
    editor.SetNormItem(row, &doc);
    // The typed 1.234 is stored as 1.23, while the item shows three decimals and so reads 1.230.
    type("装材损耗", "1.234");
    EXPECT_EQ(row->zcsh, 1.23);
    EXPECT_EQ(itemCaptioned("装材损耗").value(), "1.230");
    // Typing a material kind stores the loss from the table above unrounded.
    type("装材损耗", "导线");
    EXPECT_EQ(row->zcsh, 1.234);
    // Calls the field rule directly, past the editor, and keeps 2.345 whole, so the cut to two
    // decimals belongs to the editor and not to the shared rule.
    EXPECT_TRUE(applyNormText(doc, *row, "装材损耗", "2.345").stored);  // as the page stores it
    EXPECT_EQ(row->zcsh, 2.345);
}

TEST_F(NormEditorTest, ARowDeletedElsewhereIsNeverReached) {
    editor.SetNormItem(row, &doc);
    // Another window deletes the unit project that holds the shown row.
    doc.DeleteRecord(doc.ZXMArray.at(0)->Axm.items, 0);
    // The project that held row and item has been deleted, so from here on the test asks the
    // editor and does not follow those pointers.
    EXPECT_EQ(editor.normItem(), nullptr);
    // Cleared after the deletion, so that a mark found below could come only from the edit.
    doc.SetModifiedFlag(false);
    type("定额编号", "9-9");  // the item still shows old text; the edit reaches nothing
    EXPECT_FALSE(doc.IsModified());
    editor.RefreshAll();
    EXPECT_EQ(itemCaptioned("定额编号").value(), "");
}

TEST_F(NormEditorTest, RefreshFieldShowsOneFieldAndSelectsItWhenAsked) {
    editor.SetNormItem(row, &doc);
    // Both fields are changed behind the editor's back, so the grid keeps the old values until it
    // is told to refresh.
    row->rgdx = 0;
    row->deh = "2-2";
    // Takes the field key 人工地形, not the caption 人工地形调整; true also selects the item.
    editor.RefreshField("人工地形", true);
    EXPECT_EQ(itemCaptioned("人工地形调整").checkBox()->GetCheck(), 0);
    EXPECT_TRUE(itemCaptioned("人工地形调整").isSelected());
    EXPECT_EQ(itemCaptioned("定额编号").value(), "1-1");  // not refreshed
    editor.RefreshField("没有", true);                   // no item: nothing
    doc.m_aDxxs.at(0)->mc = "丘陵";
    // A renamed terrain row reaches the list in two steps: the editor gets the new names, then the
    // options are refreshed from them.
    editor.setTerrainNames(terrainNames(doc));
    editor.RefreshTerrainList();
    EXPECT_EQ(itemCaptioned("地形调整类型").options().front(), "(1) 丘陵");
}

}  // namespace
}  // namespace lumo::project
