/*
 * Runs the formula dialog modally with scripted input and checks what it shows and what it hands
 * back. A test sets the dialog's public fields, queues a lambda with the scripted UI service and
 * then calls doModal, which runs that lambda against the open dialog. The lambda works the real
 * controls and returns the result code that doModal gives back. The variable lists come from
 * global tables that the fixture fills and clears, and from the document and fee scheme that the
 * dialog points to. After doModal the formula field shows whether the edit was taken over or
 * dropped.
 */
#include "project/FormulaDlg.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/ScriptedUiService.h"
#include "model/FeeRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/ProjectIds.h"

namespace lumo::project {
namespace {

class FormulaDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keys and values are parallel lists: entry i of one belongs to entry i of the other, so
        // JZ means 建筑工程费.
        g_bl_ProjectKeys = {"JZ", "HJ"};
        g_bl_ProjectValues = {"建筑工程费", "合计"};
        g_bl_UnitProjectKeys = {"DERG"};
        g_bl_UnitProjectValues = {"定额人工费"};
        // One project with the number 一 and one item below it, which gives a tree of one root with
        // one child.
        auto& project = *doc.ZXMArray.add(std::make_unique<zxm>(1, "一", "线路", 0, ""));
        project.Axm.items.add(std::make_unique<xm>(1, "基础"));
        // The order of the two fees matters: ZJF has index 0 and GF index 1, and the fee test
        // leaves out a fee by its index.
        auto& fee = *scheme.Aqf.add(std::make_unique<qf>());
        fee.bm = "ZJF";
        fee.qfmc = "直接费";
        scheme.Aqf.add(std::make_unique<qf>())->bm = "GF";
    }
    // The tables are globals, so without this they would carry over into the next test.
    void TearDown() override { ClearSystemData(); }

    static QTreeWidget* list(fw::DialogBase& d, int id) { return d.controlAs<QTreeWidget>(id); }
    static QLineEdit* edit(fw::DialogBase& d) { return d.controlAs<QLineEdit>(IDC_FORMULA_EDIT); }
    static QStringList names(QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
        return out;
    }
    // A double click on a row of a variable list.
    static void pick(QTreeWidget* list, int row) {
        // The row is made current before the signal goes out, as a real double click would leave
        // it.
        list->setCurrentItem(list->topLevelItem(row));
        emit list->itemDoubleClicked(list->topLevelItem(row), 0);
    }

    fw::ScriptedUiService ui;
    // Built from ui and declared after it, so it is destroyed first.
    fw::UiScope scope{ui};
    CVordDoc doc;
    qfb scheme{1, "方案"};
};

TEST_F(FormulaDlgTest, TheModeDecidesTheTabAndTheListShown) {
    struct Case {
        int mode;
        const char* tab;  // nullptr: no tab
        bool tree, nodeList, feeList;
    };
    // Mode 7 stands for a mode the dialog does not know: it gets no tab and no list.
    const Case cases[] = {
        {FORMULA_PROJECT, "全局变量", true, true, false},
        {FORMULA_FEE, "单位取费表可用变量", false, false, true},
        {FORMULA_NORM, "可用变量", false, false, true},
        {7, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        FormulaDlg dialog;
        dialog.m_nMode = c.mode;
        dialog.m_pDoc = &doc;
        dialog.m_pQfb = &scheme;
        // Queued before doModal, since the call below blocks until this lambda has returned.
        ui.answerDialog([&](fw::DialogBase& d) {
            auto* tabs = d.controlAs<QTabBar>(IDC_FORMULA_TAB);
            EXPECT_EQ(tabs->count(), c.tab ? 1 : 0) << c.mode;
            if (c.tab) {
                EXPECT_EQ(tabs->tabText(0), QString::fromUtf8(c.tab));
            }
            EXPECT_EQ(!list(d, IDC_FORMULA_TREE)->isHidden(), c.tree) << c.mode;
            EXPECT_EQ(!list(d, IDC_FORMULA_LIST_NODE)->isHidden(), c.nodeList) << c.mode;
            EXPECT_EQ(!list(d, IDC_FORMULA_LIST_FEE)->isHidden(), c.feeList) << c.mode;
            return fw::IDCANCEL;
        });
        EXPECT_EQ(dialog.doModal(), fw::IDCANCEL);
    }
}

TEST_F(FormulaDlgTest, ProjectNamesAndKeysGoInAtTheCaretAndOkTrims) {
    FormulaDlg dialog;
    dialog.m_pDoc = &doc;
    dialog.m_strFormula = "  1+";
    ui.answerDialog([&](fw::DialogBase& d) {
        auto* tree = list(d, IDC_FORMULA_TREE);
        EXPECT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("一、线路"));
        // A plain return, because the fatal assertions of gtest cannot be used in a lambda that
        // returns a value. The child is read on the next line, so a missing one must end the
        // script here.
        if (tree->topLevelItem(0)->childCount() != 1) return fw::IDCANCEL;
        QTreeWidgetItem* item = tree->topLevelItem(0)->child(0);
        EXPECT_EQ(item->text(0), QStringLiteral("基础"));
        tree->setCurrentItem(item);
        auto* variables = list(d, IDC_FORMULA_LIST_NODE);
        EXPECT_EQ(names(variables), (QStringList{"基础", "基础.JZ", "基础.HJ"}));

        // The caret goes behind "  1+", so the next insertions append: 基础.JZ, then *, then 2 give
        // "  1+基础.JZ*2".
        edit(d)->setCursorPosition(edit(d)->text().size());
        pick(variables, 1);
        d.clickButton(IDC_FORMULA_KEY_TIMES);
        d.clickButton(IDC_FORMULA_KEY_2);
        // A selection is replaced by what is inserted.
        edit(d)->setSelection(2, 1);  // the "1"
        d.clickButton(IDC_FORMULA_KEY_OPEN);
        EXPECT_EQ(edit(d)->text(), QStringLiteral("  (+基础.JZ*2"));
        // Moves the caret to the end without selecting. Otherwise the closing bracket would land
        // right behind the opening one.
        edit(d)->end(false);
        // The trailing blanks make OK trim both ends.
        edit(d)->insert(QStringLiteral(")  "));
        d.clickButton(fw::IDOK);
        // OK writes the trimmed text back into the edit too, not just into m_strFormula.
        EXPECT_EQ(edit(d)->text(), QStringLiteral("(+基础.JZ*2)"));
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), fw::IDOK);
    EXPECT_EQ(dialog.m_strFormula, "(+基础.JZ*2)");
}

TEST_F(FormulaDlgTest, FeeModeOffersTheOtherFeesAndTheSeparatorInsertsNothing) {
    FormulaDlg dialog;
    dialog.m_nMode = FORMULA_FEE;
    dialog.m_pQfb = &scheme;
    // Index 1 is GF, the fee being edited, so its own code must be missing from the list.
    dialog.m_nSkipFee = 1;
    dialog.m_strFormula = "a";
    ui.answerDialog([&](fw::DialogBase& d) {
        auto* fees = list(d, IDC_FORMULA_LIST_FEE);
        // The unit project keys come first, then a separator with an empty name, then the
        // remaining fees.
        EXPECT_EQ(names(fees), (QStringList{"DERG", "", "ZJF"}));
        EXPECT_EQ(fees->topLevelItem(1)->text(1), QStringLiteral("-------"));
        edit(d)->setCursorPosition(1);
        // Picking the separator inserts its empty name, so the text stays "a".
        pick(fees, 1);
        EXPECT_EQ(edit(d)->text(), QStringLiteral("a"));
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), fw::IDCANCEL);
    EXPECT_EQ(dialog.m_strFormula, "a");
}

TEST_F(FormulaDlgTest, AFormulaWithACharacterTheFileCannotKeepIsRefused) {
    FormulaDlg dialog;
    dialog.m_nMode = FORMULA_NORM;
    dialog.m_strFormula = "2*3";
    ui.answerDialog([&](fw::DialogBase& d) {
        // The last character lies outside the Basic Multilingual Plane, so a QString holds it as
        // two code units. The message must still quote it whole.
        edit(d)->setText(QStringLiteral("2*3𠮷"));
        d.clickButton(fw::IDOK);
        // Refusing leaves the dialog open with the text in place, so the script has to cancel to
        // get out.
        EXPECT_FALSE(d.hasEnded());
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), fw::IDCANCEL);
    EXPECT_EQ(dialog.m_strFormula, "2*3");
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。")});
}

TEST_F(FormulaDlgTest, BlanksOnlyComeBackEmpty) {
    FormulaDlg dialog;
    dialog.m_nMode = FORMULA_NORM;
    dialog.m_strFormula = "   ";
    ui.answerDialog([&](fw::DialogBase& d) {
        // Norm mode shows the fee list but fills no rows here, although SetUp loaded the key DERG.
        EXPECT_EQ(list(d, IDC_FORMULA_LIST_FEE)->topLevelItemCount(), 0);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), fw::IDOK);
    // Three blanks are trimmed to nothing, and OK accepts the empty formula.
    EXPECT_EQ(dialog.m_strFormula, "");
}

}  // namespace
}  // namespace lumo::project
