// The line forms offscreen, in the program over the sample budget: each shows for its tree
// node; cell edits, refusals, row commands and generation through the grid and the dialogs;
// widths and layouts of the grid settings; the line information in its property grid.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

#include <map>
#include <set>

#include "fw/CommandIds.h"
#include "fw/RecordDrag.h"
#include "grid/VirtualGridCtrl.h"
#include "line/FittingForms.h"
#include "line/GridSettings.h"
#include "line/LineForms.h"
#include "line/LineIds.h"
#include "line/LineInfoController.h"
#include "line/LineViews.h"
#include "line/TowerForms.h"
#include "line/XlInfoForm.h"
#include "model/GridSet.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/RowGenerators.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/NodeViews.h"
#include "propertygrid/PropertyGrid.h"
#include "shell/TreeDrop.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::line {
namespace {

using grid::CVirtualGridCtrl;

class LineFormWidgets : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        openSample([] { registerLineViews(); });
    }
    void TearDown() override {
        setGridLayoutEditor({});
        SampleBudgetWindow::TearDown();
    }

    template <class Form>
    Form* show(shell::TreeNode* node) {
        frame->GetTreeView()->SelectNode(node);
        auto* form = dynamic_cast<Form*>(frame->GetUpperView());
        EXPECT_NE(form, nullptr);
        return form;
    }

    // The column of a data-column key in the form's grid setting.
    int column(int gridId, const char* key) const {
        const GridSet* set = gridSetting(*doc, gridId);
        for (int i = 0; i < set->Alayout.count(); ++i)
            if (set->Alayout.at(i)->sjl == key) return i;
        ADD_FAILURE() << "no column " << key;
        return -1;
    }
    // Puts the cursor on a cell and opens its editor with `text` typed, as the keyboard does.
    static void type(CVirtualGridCtrl* grid, int col, int row, const std::string& text) {
        grid->SetCurrentCell({col, row});
        grid->setFocus();
        grid->control().Char(text);
    }
    static bool commit(CVirtualGridCtrl* grid) { return grid->control().SetEditing(false); }
    static void selectRow(CVirtualGridCtrl* grid, int row) { grid->SetCurrentCell({std::max(grid->GetCurrentColumn(), 1), row}); }

    // The tower branch: the list above, the tower view below.
    GtView* showTowers(GtListForm*& list) {
        list = show<GtListForm>(tree()->towersNode());
        auto* view = qobject_cast<GtView*>(frame->GetLowerView());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Runs a command and asks for its state as the toolbar does, through a view.
    static bool run(fw::CommandTarget& view, int id) {
        fw::CommandMessage message{fw::CommandMessage::Kind::Execute, id, nullptr};
        return view.onCommandMessage(message);
    }
    static bool enabled(fw::CommandTarget& view, int id) {
        fw::CommandState state(id);
        fw::CommandMessage update{fw::CommandMessage::Kind::Update, id, &state};
        view.onCommandMessage(update);
        return state.isEnabled();
    }
    // Every cell of a page's grid by its data-column key, as the page answers it.
    std::vector<std::map<std::string, std::string>> cells(const LineGridForm& form) const {
        std::vector<std::map<std::string, std::string>> rows;
        const GridSet* set = gridSetting(*doc, form.gridId());
        for (int row = 0; row < form.grid()->GetRowCount(); ++row) {
            auto& cellsOfRow = rows.emplace_back();
            for (int i = 0; i < set->Alayout.count(); ++i)
                cellsOfRow[set->Alayout.at(i)->sjl] = form.table()->cellText(set->Alayout.at(i)->sjl, row);
        }
        return rows;
    }

};

TEST_F(LineFormWidgets, EachFormShowsItsRowsAndShowingChangesNothing) {
    ASSERT_GT(doc->m_aTsf.count(), 1);
    ASSERT_GT(doc->m_aYsl.count(), 1);
    DxxsForm* terrain = show<DxxsForm>(tree()->terrainNode());
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->grid()->GetRowCount(), doc->m_aDxxs.count());
    EXPECT_EQ(terrain->grid()->GetCurrentRow(), 0);
    // The header groups the terrains under their upper captions.
    EXPECT_EQ(terrain->grid()->GetColumns()->GetCount(), gridSetting(*doc, kTerrainGridId)->Alayout.count());
    EXPECT_EQ(terrain->createRowMenu(), nullptr);  // no row commands on the terrain rows
    EXPECT_FALSE(terrain->router().query(ID_RECORD_NEW).isEnabled());

    TsfForm* earthwork = show<TsfForm>(tree()->earthworkNode());
    ASSERT_NE(earthwork, nullptr);
    EXPECT_EQ(earthwork->grid()->GetRowCount(), doc->m_aTsf.count());
    std::unique_ptr<QMenu> menu(earthwork->createRowMenu());
    ASSERT_NE(menu, nullptr);
    std::map<QString, bool> enabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) enabled[a->text()] = a->isEnabled();
    EXPECT_EQ(enabled.size(), 14u);
    EXPECT_TRUE(enabled[QStringLiteral("全部删除")]);
    EXPECT_FALSE(enabled[QStringLiteral("上移")]);  // on row 0
    EXPECT_TRUE(enabled[QStringLiteral("下移")]);

    YslForm* transport = show<YslForm>(tree()->transportNode());
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->grid()->GetRowCount(), doc->m_aYsl.count());

    XlInfoForm* info = show<XlInfoForm>(tree()->lineInfoNode());
    ASSERT_NE(info, nullptr);
    shell::PropertyGridModel& model = info->propertyGrid()->model();
    ScriptedLineQuestions none;
    LineInfoController controller(*doc, none);
    const int length = controller.itemOfRole("线路长度");
    ASSERT_GE(length, 0);
    ASSERT_NE(model.findItemById(length), nullptr);
    EXPECT_EQ(model.findItemById(length)->value(), "6.500");
    EXPECT_FALSE(modified());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(LineFormWidgets, TextRefusedInANumberColumnAndTypingRefusedInAListColumn) {
    TsfForm* form = show<TsfForm>(tree()->earthworkNode());
    ASSERT_NE(form, nullptr);
    CVirtualGridCtrl* grid = form->grid();
    Tsf* row = doc->m_aTsf.at(0);
    const double length = row->c;
    const int typeColumn = column(kEarthworkGridId, "方量类型");
    const int volumeType = row->fllx;

    // "list": the pick list is offered, typed text is not taken.
    type(grid, typeColumn, 0, "x");
    EXPECT_TRUE(!grid->control().IsEditing() || grid->control().IsEditorReadOnly());
    if (grid->control().IsEditing()) commit(grid);
    EXPECT_EQ(row->fllx, volumeType);

    // A number column: "abc" is refused with a message; the editor stays with the text.
    type(grid, column(kEarthworkGridId, "长"), 0, "abc");
    ASSERT_TRUE(grid->control().IsEditing());
    EXPECT_FALSE(commit(grid));
    EXPECT_TRUE(grid->control().IsEditing());
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().contains(QStringLiteral("不是数字")));
    EXPECT_EQ(row->c, length);
    EXPECT_FALSE(modified());
    grid->control().CancelEdit();

    // A number: stored in the shown format, the row recomputed, the budget modified.
    type(grid, column(kEarthworkGridId, "长"), 0, "1.23456");
    EXPECT_TRUE(commit(grid));
    EXPECT_DOUBLE_EQ(row->c, 1.235);
    EXPECT_EQ(form->table()->cellText("长", 0), "1.235");
    EXPECT_TRUE(modified());
}

TEST_F(LineFormWidgets, AnEditEndsInItsOwnRecordBeforeTheRowsChange) {
    YslForm* form = show<YslForm>(tree()->transportNode());
    ASSERT_NE(form, nullptr);
    CVirtualGridCtrl* grid = form->grid();
    Ysl* second = doc->m_aYsl.at(1);
    const int count = doc->m_aYsl.count();

    // Typed into row 1, not yet committed, then 前插 puts a new row in its place.
    type(grid, column(kTransportGridId, "包装系数"), 1, "2");
    ASSERT_TRUE(grid->control().IsEditing());
    EXPECT_TRUE(form->router().execute(ID_RECORD_INSERT_BEFORE));
    EXPECT_FALSE(grid->control().IsEditing());
    ASSERT_EQ(doc->m_aYsl.count(), count + 1);
    EXPECT_EQ(doc->m_aYsl.at(2), second);
    EXPECT_DOUBLE_EQ(second->bzxs, 2.0);
    EXPECT_DOUBLE_EQ(doc->m_aYsl.at(1)->bzxs, 1.0);
    EXPECT_EQ(grid->GetRowCount(), count + 1);
    EXPECT_EQ(grid->GetCurrentRow(), 1);

    // A move keeps the record itself; 全部删除 leaves no current cell.
    grid->SetCurrentCell({grid->GetCurrentColumn(), 2});
    EXPECT_TRUE(form->router().execute(ID_RECORD_MOVE_UP));
    EXPECT_EQ(doc->m_aYsl.at(1), second);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    ui.answer(fw::IDOK);
    EXPECT_TRUE(form->router().execute(ID_RECORD_DELETE_ALL));
    EXPECT_EQ(doc->m_aYsl.count(), 0);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_TRUE(grid->GetCurrentCell().isNone());
    EXPECT_FALSE(form->router().query(ID_RECORD_DELETE).isEnabled());
    EXPECT_TRUE(modified());
}

TEST_F(LineFormWidgets, WidthsAndFrozenCountAreKeptWithoutMarkingAndALayoutChangeRebuilds) {
    DxxsForm* form = show<DxxsForm>(tree()->terrainNode());
    ASSERT_NE(form, nullptr);
    CVirtualGridCtrl* grid = form->grid();
    grid::GridControl& control = grid->control();
    GridSet* set = gridSetting(*doc, kTerrainGridId);
    const int name = column(kTerrainGridId, "名称");

    // Dragging the right edge of 名称 in the header 30 pixels wider.
    const grid::GridRect r = control.GetColumnRect(name);
    const int y = control.GetHeaderRect().bottom - 4;
    control.LButtonDown({r.right - 1, y}, {});
    control.MouseMove({r.right + 14, y}, true);
    control.MouseMove({r.right + 29, y}, true);
    control.LButtonUp({r.right + 29, y});
    EXPECT_EQ(set->Alayout.at(name)->kd, r.width() + 30);
    EXPECT_FALSE(modified());
    EXPECT_FALSE(doc->IsModified());

    // Another window changes the layout: the columns are built again from it.
    set->Alayout.at(name)->bt = "名称甲";
    set->Alayout.elements().pop_back();
    frame->budget()->updateAllViews(nullptr, ChangeHint::layout(kTerrainGridId));
    EXPECT_EQ(grid->GetColumns()->GetCount(), set->Alayout.count());

    // 表格设置: disabled without the layout dialog; its change rebuilds the columns.
    EXPECT_FALSE(form->router().query(ID_GRID_SETTINGS).isEnabled());
    int asked = 0;
    setGridLayoutEditor([&](CVordDoc& d, int gridId, QWidget*) {
        ++asked;
        EXPECT_EQ(gridId, kTerrainGridId);
        d.m_gridSets[gridId - 1].Alayout.elements().pop_back();
        return true;
    });
    EXPECT_TRUE(form->router().execute(ID_GRID_SETTINGS));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(grid->GetColumns()->GetCount(), set->Alayout.count());
    EXPECT_EQ(grid->GetRowCount(), doc->m_aDxxs.count());
}

TEST_F(LineFormWidgets, GenerationReadsEveryTickOnOkAndCancelChangesNothing) {
    ASSERT_GE(doc->m_gtList.Agt.count(), 2);
    TsfForm* form = show<TsfForm>(tree()->earthworkNode());
    ASSERT_NE(form, nullptr);
    const std::vector<Tsf*> before = [&] {
        std::vector<Tsf*> rows;
        doc->m_aTsf.forEach([&](Tsf& t) { rows.push_back(&t); });
        return rows;
    }();
    std::vector<int> flags;
    doc->m_gtList.Agt.forEach([&](Gt& t) { flags.push_back(t.scbj); });

    // Cancel, after unticking an entry and choosing 追加生成.
    QStringList listed;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto* list = d.controlAs<QListWidget>(IDC_GENPARAM_LIST);
        for (int i = 0; i < list->count(); ++i) {
            listed << list->item(i)->text();
            EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
        }
        EXPECT_TRUE(d.controlAs<QRadioButton>(IDC_GENPARAM_REGENERATE)->isChecked());
        list->item(0)->setCheckState(Qt::Unchecked);
        d.controlAs<QRadioButton>(IDC_GENPARAM_APPEND)->setChecked(true);
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    form->clickButton(IDC_TSF_GENERATE);
    const Gt* first = doc->m_gtList.Agt.at(0);
    EXPECT_EQ(listed.first(), QString::fromStdString(first->mc) + QStringLiteral("[%1基]").arg(first->js));
    EXPECT_EQ(doc->m_aTsf.count(), static_cast<int>(before.size()));
    EXPECT_EQ(doc->m_aTsf.at(0), before[0]);
    int i = 0;
    doc->m_gtList.Agt.forEach([&](Gt& t) { EXPECT_EQ(t.scbj, flags[static_cast<std::size_t>(i++)]); });
    EXPECT_FALSE(modified());

    // OK with the first tower type unticked and 追加生成: the ticks stand as the list shows
    // them, and the rows of the other types are appended.
    ui.answerDialog([&](fw::DialogBase& d) {
        d.controlAs<QListWidget>(IDC_GENPARAM_LIST)->item(0)->setCheckState(Qt::Unchecked);
        d.controlAs<QRadioButton>(IDC_GENPARAM_APPEND)->setChecked(true);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    form->clickButton(IDC_TSF_GENERATE);
    EXPECT_EQ(doc->m_gtList.Agt.at(0)->scbj, 0);
    EXPECT_EQ(doc->m_gtList.Agt.at(1)->scbj, 1);
    EXPECT_GT(doc->m_aTsf.count(), static_cast<int>(before.size()));
    EXPECT_EQ(doc->m_aTsf.at(0), before[0]);
    EXPECT_EQ(form->grid()->GetRowCount(), doc->m_aTsf.count());
    EXPECT_TRUE(modified());
}

TEST_F(LineFormWidgets, TransportGenerationThenTheDistancesFromTheCurrentRow) {
    YslForm* form = show<YslForm>(tree()->transportNode());
    ASSERT_NE(form, nullptr);
    doc->m_aYsl.at(0)->rlyj = 0.8;
    doc->m_aYsl.at(0)->qcyj = 12;
    const int count = doc->m_aYsl.count();

    // 重新生成 of every table gives the rows again; the distance dialog follows and starts
    // from the current row's distances.
    ui.answerDialog([](fw::DialogBase& d) {
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    QString startedWith;
    ui.answerDialog([&](fw::DialogBase& d) {
        startedWith = d.controlAs<QLineEdit>(IDC_YJSET_MANUAL)->text();
        d.controlAs<QLineEdit>(IDC_YJSET_MANUAL)->setText(QStringLiteral("半"));
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded());  // not a number: the dialog stays open
        d.controlAs<QLineEdit>(IDC_YJSET_MANUAL)->setText(QStringLiteral("0.5"));
        d.controlAs<QLineEdit>(IDC_YJSET_TRUCK)->setText(QStringLiteral("10"));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    form->clickButton(IDC_YSL_GENERATE);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(doc->m_aYsl.count(), count);
    EXPECT_EQ(form->grid()->GetRowCount(), count);
    doc->m_aYsl.forEach([](Ysl& y) {
        EXPECT_DOUBLE_EQ(y.rlyj, 0.5);
        EXPECT_DOUBLE_EQ(y.qcyj, 10);
        EXPECT_DOUBLE_EQ(y.rlyl, roundTo(y.yszl * 0.5, 3));
    });
    EXPECT_TRUE(modified());

    // 统一设置运距 alone starts from the current row, and Cancel changes nothing.
    ui.answerDialog([&](fw::DialogBase& d) {
        startedWith = d.controlAs<QLineEdit>(IDC_YJSET_TRUCK)->text();
        d.controlAs<QLineEdit>(IDC_YJSET_TRUCK)->setText(QStringLiteral("99"));
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    form->clickButton(IDC_YSL_SET_DISTANCES);
    EXPECT_EQ(startedWith.toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(doc->m_aYsl.at(0)->qcyj, 10);
}

TEST_F(LineFormWidgets, LineInformationStoresThroughItsRules) {
    XlInfoForm* form = show<XlInfoForm>(tree()->lineInfoNode());
    ASSERT_NE(form, nullptr);
    shell::PropertyGridModel& model = form->propertyGrid()->model();
    ScriptedLineQuestions none;
    LineInfoController roles(*doc, none);
    shell::PropertyGridItem* length = model.findItemById(roles.itemOfRole("线路长度"));
    shell::PropertyGridItem* groundWire = model.findItemById(roles.itemOfRole("地线长度"));
    ASSERT_NE(length, nullptr);
    ASSERT_NE(groundWire, nullptr);
    ASSERT_NE(doc->m_gcInfo.dixgs, 0);
    const double wire = doc->m_gcInfo.dixcd;
    ASSERT_GT(wire, 0);

    // Not a number: refused (the grid keeps the text in its editor), the item shows the
    // stored length again.
    EXPECT_FALSE(model.editValue(*length, "六点五"));
    EXPECT_DOUBLE_EQ(doc->m_gcInfo.xlcd, 6.5);
    EXPECT_EQ(length->value(), "6.500");

    // A longer line: the ground wire is not lengthened when the question is cancelled; the
    // project information's line length follows.
    ui.answer(fw::IDCANCEL);
    EXPECT_TRUE(model.editValue(*length, "7.25"));
    EXPECT_DOUBLE_EQ(doc->m_gcInfo.xlcd, 7.25);
    EXPECT_DOUBLE_EQ(doc->m_docInfo.xlcd, 7.25);
    EXPECT_EQ(length->value(), "7.250");
    EXPECT_DOUBLE_EQ(doc->m_gcInfo.dixcd, wire);
    EXPECT_TRUE(groundWire->isSelected());
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_TRUE(modified());

    // A ground wire longer than the line is refused and the item shows the old length.
    EXPECT_FALSE(model.editValue(*groundWire, "9"));
    EXPECT_TRUE(ui.messages().last().contains(QStringLiteral("地线长度大于导线长度")));
    EXPECT_DOUBLE_EQ(doc->m_gcInfo.dixcd, wire);
    EXPECT_EQ(groundWire->value(), QStringLiteral("%1").arg(wire, 0, 'f', 3).toStdString());

    // A crossing count that is negative, too large or a fraction: refused with the reason,
    // and the item shows the count it kept.
    shell::PropertyGridItem* lowVoltage = model.findItemById(roles.itemOfRole("跨越低压"));
    ASSERT_NE(lowVoltage, nullptr);
    EXPECT_TRUE(model.editValue(*lowVoltage, "2"));
    for (const char* typed : {"-5", "99999999999", "3.7"}) {
        SCOPED_TRACE(typed);
        const qsizetype shown = ui.messages().size();
        EXPECT_FALSE(model.editValue(*lowVoltage, typed));
        ASSERT_EQ(ui.messages().size(), shown + 1);
        EXPECT_TRUE(ui.messages().last().contains(QString::fromUtf8(typed)));
        EXPECT_EQ(doc->m_gcInfo.kydy, 2);
        EXPECT_EQ(lowVoltage->value(), "2");
    }
}

}  // namespace
}  // namespace lumo::line

namespace lumo::line {
namespace {

// What changes between two showings of a page's cells: the keys whose text differs in some row.
std::set<std::string> changedKeys(const std::vector<std::map<std::string, std::string>>& before,
                                  const std::vector<std::map<std::string, std::string>>& after) {
    std::set<std::string> keys;
    EXPECT_EQ(before.size(), after.size());
    for (std::size_t row = 0; row < std::min(before.size(), after.size()); ++row)
        for (const auto& [key, text] : before[row])
            if (after[row].at(key) != text) keys.insert(key);
    return keys;
}

TEST_F(LineFormWidgets, ATowerSwitchRefreshesEveryPageAndChangesOnlyTheTowersOwnColumns) {
    GtListForm* list = nullptr;
    GtView* view = showTowers(list);
    ASSERT_NE(view, nullptr);
    ASSERT_GE(doc->m_gtList.Agt.count(), 2);
    Gt* first = doc->m_gtList.Agt.at(0);
    Gt* second = doc->m_gtList.Agt.at(1);
    ASSERT_NE(first->Ajc.count(), second->Ajc.count());
    EXPECT_EQ(doc->m_pCurGt, first);
    EXPECT_EQ(list->grid()->GetRowCount(), doc->m_gtList.Agt.count());
    EXPECT_EQ(view->foundations()->form()->grid()->GetRowCount(), first->Ajc.count());
    EXPECT_EQ(view->towerMaterials()->form()->grid()->GetRowCount(), doc->m_gtList.Agtzc.count());
    EXPECT_EQ(view->foundationMaterials()->form()->grid()->GetRowCount(), doc->m_gtList.Ajczc.count());
    EXPECT_EQ(view->stayWires()->form()->grid()->GetRowCount(), doc->m_gtList.Alx.count());

    // With the stay wires on top, the second tower: the hidden foundation page follows too.
    ASSERT_TRUE(view->SetActivePage(2));
    const auto towerMaterials = cells(*view->towerMaterials()->form());
    const auto foundationMaterials = cells(*view->foundationMaterials()->form());
    const auto stayWires = cells(*view->stayWires()->form());
    selectRow(list->grid(), 1);
    EXPECT_EQ(doc->m_pCurGt, second);
    EXPECT_EQ(view->foundations()->form()->grid()->GetRowCount(), second->Ajc.count());
    EXPECT_EQ(changedKeys(towerMaterials, cells(*view->towerMaterials()->form())), std::set<std::string>{"数量"});
    EXPECT_EQ(changedKeys(foundationMaterials, cells(*view->foundationMaterials()->form())),
              std::set<std::string>{"数量"});
    const std::set<std::string> stayWireChanges = changedKeys(stayWires, cells(*view->stayWires()->form()));
    EXPECT_EQ(stayWireChanges.count("拉线根数"), 1u);
    for (const std::string& key : stayWireChanges)
        EXPECT_TRUE(key == "拉线高度" || key == "对地角度" || key == "拉线长度" || key == "拉线根数") << key;
    EXPECT_FALSE(modified());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(LineFormWidgets, TowerRowCommandsMoveTheCurrentTowerAndThePagesFollow) {
    GtListForm* list = nullptr;
    GtView* view = showTowers(list);
    ASSERT_NE(view, nullptr);
    Gt* first = doc->m_gtList.Agt.at(0);
    const int count = doc->m_gtList.Agt.count();

    // 前插 on row 1: the new tower is current at once, with its arrays beside the shared rows.
    selectRow(list->grid(), 1);
    EXPECT_TRUE(list->router().execute(ID_RECORD_INSERT_BEFORE));
    ASSERT_EQ(doc->m_gtList.Agt.count(), count + 1);
    Gt* fresh = doc->m_gtList.Agt.at(1);
    EXPECT_EQ(doc->m_pCurGt, fresh);
    EXPECT_EQ(list->grid()->GetCurrentRow(), 1);
    EXPECT_EQ(doc->m_nNextGtId, fresh->id + 1);
    doc->m_gtList.Agt.forEach([&](const Gt& t) { EXPECT_TRUE(&t == fresh || t.id != fresh->id); });
    EXPECT_EQ(fresh->Agtsl.size(), static_cast<std::size_t>(doc->m_gtList.Agtzc.count()));
    EXPECT_EQ(fresh->Ajcsl.size(), static_cast<std::size_t>(doc->m_gtList.Ajczc.count()));
    EXPECT_EQ(fresh->Alx.count(), doc->m_gtList.Alx.count());
    EXPECT_EQ(view->foundations()->form()->grid()->GetRowCount(), 0);
    EXPECT_EQ(view->towerMaterials()->form()->table()->cellText("数量", 0), "");

    // 后插 leaves the current tower; 上一行 makes the first tower current again.
    EXPECT_TRUE(list->router().execute(ID_RECORD_INSERT_AFTER));
    EXPECT_EQ(doc->m_pCurGt, fresh);
    EXPECT_TRUE(list->router().execute(ID_RECORD_PREV));
    EXPECT_EQ(doc->m_pCurGt, first);
    EXPECT_EQ(view->foundations()->form()->grid()->GetRowCount(), first->Ajc.count());

    // 全部删除 from the list while the page shows a foundation of the first tower; then the
    // page's commands find no tower, and the shared rows stay without quantities.
    view->foundations()->form()->grid()->SetCurrentCell({1, 0});
    ui.answer(fw::IDOK);
    EXPECT_TRUE(list->router().execute(ID_RECORD_DELETE_ALL));
    EXPECT_EQ(doc->m_gtList.Agt.count(), 0);
    EXPECT_EQ(doc->m_pCurGt, nullptr);
    EXPECT_FALSE(list->router().query(ID_RECORD_DELETE_ALL).isEnabled());
    EXPECT_EQ(view->foundations()->form()->grid()->GetRowCount(), 0);
    ASSERT_EQ(view->GetActiveIndex(), 0);
    EXPECT_FALSE(enabled(*view, ID_RECORD_DELETE_ALL));
    run(*view, ID_RECORD_NEW);
    EXPECT_EQ(view->foundations()->form()->grid()->GetRowCount(), 0);
    EXPECT_GT(view->towerMaterials()->form()->grid()->GetRowCount(), 0);
    EXPECT_EQ(view->towerMaterials()->form()->table()->cellText("数量", 0), "");
    EXPECT_TRUE(modified());
}

TEST_F(LineFormWidgets, TheTowerViewSendsTheRowCommandsToThePageOnTop) {
    GtListForm* list = nullptr;
    GtView* view = showTowers(list);
    ASSERT_NE(view, nullptr);
    const int materials = doc->m_gtList.Agtzc.count();
    const int foundationMaterials = doc->m_gtList.Ajczc.count();
    const int foundations = doc->m_pCurGt->Ajc.count();

    // 杆塔装材 on top: 新增 adds a shared row there only, with a 0 for every tower type.
    ASSERT_TRUE(view->SetActivePage(3));
    EXPECT_FALSE(enabled(*view, ID_RECORD_MOVE_UP));  // its cursor is on row 0
    EXPECT_TRUE(run(*view, ID_RECORD_NEW));
    EXPECT_EQ(doc->m_gtList.Agtzc.count(), materials + 1);
    EXPECT_EQ(view->towerMaterials()->form()->grid()->GetRowCount(), materials + 1);
    EXPECT_EQ(view->towerMaterials()->form()->grid()->GetCurrentRow(), materials);
    doc->m_gtList.Agt.forEach([&](const Gt& t) {
        ASSERT_EQ(t.Agtsl.size(), static_cast<std::size_t>(materials + 1));
        EXPECT_EQ(t.Agtsl.back(), 0.0f);
    });
    EXPECT_EQ(doc->m_gtList.Ajczc.count(), foundationMaterials);
    EXPECT_EQ(doc->m_pCurGt->Ajc.count(), foundations);
    EXPECT_TRUE(enabled(*view, ID_RECORD_MOVE_UP));

    // 基础土方 on top: its own cursor decides, whatever the other pages' rows.
    ASSERT_TRUE(view->SetActivePage(0));
    EXPECT_FALSE(enabled(*view, ID_RECORD_MOVE_UP));
    EXPECT_TRUE(run(*view, ID_RECORD_NEW));
    EXPECT_EQ(doc->m_pCurGt->Ajc.count(), foundations + 1);
    EXPECT_EQ(doc->m_gtList.Agtzc.count(), materials + 1);
    // 导入 and 导出 are enabled and do nothing, on the pages as on the list.
    EXPECT_TRUE(enabled(*view, ID_DATA_EXPORT));
    EXPECT_TRUE(run(*view, ID_DATA_IMPORT));
    EXPECT_TRUE(list->router().query(ID_DATA_IMPORT).isEnabled());
    EXPECT_EQ(doc->m_pCurGt->Ajc.count(), foundations + 1);
    EXPECT_TRUE(modified());
}

TEST_F(LineFormWidgets, AMaterialFromThePaneGrowsTheMaterialPageOnTopByOneCurrentRow) {
    GtListForm* list = nullptr;
    GtView* view = showTowers(list);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(2));  // 杆塔拉线 takes no material
    EXPECT_FALSE(materialTarget(view).has_value());

    ASSERT_TRUE(view->SetActivePage(1));
    const std::optional<MaterialTarget> target = materialTarget(view);
    ASSERT_TRUE(target.has_value());
    const int rows = doc->m_gtList.Ajczc.count();
    auto material = std::make_unique<Zc>();
    material->mc = "拉线盘";
    EXPECT_EQ(target->append(std::move(material)), rows);
    CVirtualGridCtrl* grid = view->foundationMaterials()->form()->grid();
    EXPECT_EQ(grid->GetRowCount(), rows + 1);
    EXPECT_EQ(grid->GetCurrentRow(), rows);
    EXPECT_EQ(doc->m_gtList.Ajczc.at(rows)->mc, "拉线盘");
    doc->m_gtList.Agt.forEach([&](const Gt& t) { EXPECT_EQ(t.Ajcsl.size(), static_cast<std::size_t>(rows + 1)); });
    EXPECT_EQ(view->towerMaterials()->form()->grid()->GetRowCount(), doc->m_gtList.Agtzc.count());
    EXPECT_TRUE(modified());

    // The fitting materials take it whatever fitting is current.
    show<JjListForm>(tree()->fittingsNode());
    auto* below = qobject_cast<ZcView*>(frame->GetLowerView());
    ASSERT_NE(below, nullptr);
    const std::optional<MaterialTarget> fittings = materialTarget(below);
    ASSERT_TRUE(fittings.has_value());
    const int fittingRows = doc->m_jjList.Ajjzc.count();
    EXPECT_EQ(fittings->append(std::make_unique<Zc>()), fittingRows);
    EXPECT_EQ(below->grid()->GetRowCount(), fittingRows + 1);
    EXPECT_EQ(below->grid()->GetCurrentRow(), fittingRows);
    doc->m_jjList.Ajj.forEach([&](const Jj& j) { EXPECT_EQ(j.Azcsl.size(), static_cast<std::size_t>(fittingRows + 1)); });
}

// A drag that ends where it started, keeping what it carried and what the list said meanwhile.
struct HeldDrag : fw::DragRunner {
    GtListForm* list = nullptr;
    fw::TransferData data;
    int first = -2, last = -2;
    bool dragging = false;
    bool rowDrag = false;
    fw::DropEffect run(QWidget*, const fw::TransferData& carried, fw::DropEffects) override {
        data = carried;
        first = list->dragFirst();
        last = list->dragLast();
        dragging = list->isDragging();
        rowDrag = shell::TreeDragState::current().sourceTree() != nullptr;
        return fw::DropEffect::None;
    }
};

TEST_F(LineFormWidgets, DraggedTowerRowsTravelAsCopiesAndChangeNothing) {
    GtListForm* list = nullptr;
    showTowers(list);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(doc->m_gtList.Agt.count(), 3);
    HeldDrag drag;
    drag.list = list;
    fw::setDragRunner(&drag);
    list->grid()->control().SetSelection({1, 1}, {1, 2});
    list->grid()->control().BeginDrag();
    fw::setDragRunner(nullptr);

    EXPECT_EQ(drag.first, 1);
    EXPECT_EQ(drag.last, 2);
    EXPECT_TRUE(drag.dragging);
    EXPECT_TRUE(drag.rowDrag);
    std::unique_ptr<GtList> carried = fw::droppedRecord<GtList>(drag.data, TransferFormats::kTowerRows);
    ASSERT_NE(carried, nullptr);
    ASSERT_EQ(carried->Agt.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(carried->Agt.at(i), doc->m_gtList.Agt.at(i + 1));
        EXPECT_EQ(carried->Agt.at(i)->mc, doc->m_gtList.Agt.at(i + 1)->mc);
        EXPECT_EQ(carried->Agt.at(i)->Ajc.count(), doc->m_gtList.Agt.at(i + 1)->Ajc.count());
    }
    EXPECT_EQ(carried->Agtzc.count(), 0);
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(list->dragFirst(), -1);
    EXPECT_EQ(shell::TreeDragState::current().sourceTree(), nullptr);
    EXPECT_FALSE(modified());
}

TEST_F(LineFormWidgets, TheFittingMaterialsShowTheCurrentFittingsQuantities) {
    JjListForm* list = show<JjListForm>(tree()->fittingsNode());
    ASSERT_NE(list, nullptr);
    auto* below = qobject_cast<ZcView*>(frame->GetLowerView());
    ASSERT_NE(below, nullptr);
    ASSERT_GE(doc->m_jjList.Ajj.count(), 2);
    const int rows = doc->m_jjList.Ajjzc.count();
    EXPECT_EQ(doc->m_pCurJj, doc->m_jjList.Ajj.at(0));
    EXPECT_EQ(below->grid()->GetRowCount(), rows);
    const auto quantities = [&] {
        std::vector<std::string> texts;
        for (int row = 0; row < rows; ++row) texts.push_back(below->table()->cellText("数量", row));
        return texts;
    };
    const auto expected = [&](const Jj& fitting) {
        std::vector<std::string> texts;
        for (int row = 0; row < rows; ++row) {
            const double q = fitting.materialQuantity(row);
            texts.push_back(q == 0 ? std::string() : formatFixed(q, 3));
        }
        return texts;
    };
    EXPECT_EQ(quantities(), expected(*doc->m_jjList.Ajj.at(0)));

    selectRow(list->grid(), 1);
    EXPECT_EQ(doc->m_pCurJj, doc->m_jjList.Ajj.at(1));
    EXPECT_EQ(quantities(), expected(*doc->m_jjList.Ajj.at(1)));

    // 前插 makes the new fitting current with a blank quantity for every row; 后插 does not.
    EXPECT_TRUE(list->router().execute(ID_RECORD_INSERT_BEFORE));
    Jj* fresh = doc->m_jjList.Ajj.at(1);
    EXPECT_EQ(doc->m_pCurJj, fresh);
    EXPECT_EQ(fresh->Azcsl.size(), static_cast<std::size_t>(rows));
    EXPECT_EQ(quantities(), std::vector<std::string>(static_cast<std::size_t>(rows)));
    EXPECT_TRUE(list->router().execute(ID_RECORD_INSERT_AFTER));
    EXPECT_EQ(doc->m_pCurJj, fresh);

    // Deleting a selection of every fitting leaves none current and blank quantities below.
    list->grid()->SetCurrentCell({1, 0});
    list->grid()->control().SetSelection({1, 0}, {1, doc->m_jjList.Ajj.count() - 1});
    ui.answer(fw::IDOK);
    EXPECT_TRUE(list->router().execute(ID_RECORD_DELETE));
    EXPECT_EQ(doc->m_jjList.Ajj.count(), 0);
    EXPECT_EQ(doc->m_pCurJj, nullptr);
    EXPECT_EQ(below->grid()->GetRowCount(), rows);
    EXPECT_EQ(quantities(), std::vector<std::string>(static_cast<std::size_t>(rows)));
    EXPECT_TRUE(modified());
}

}  // namespace
}  // namespace lumo::line
