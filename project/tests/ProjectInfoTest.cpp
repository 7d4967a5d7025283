/*
 * Checks the editing logic behind the project information and notes pages without creating a
 * widget. The fixture gives each editor test a fresh document, an editor bound to it and a list of
 * the names it reports; the tests edit through the editor and compare the document's fields, its
 * modified flag and that list. The last test uses no document: it turns format records into button
 * states and a button press back into a format change.
 */
#include "project/ProjectInfo.h"

#include <gtest/gtest.h>

#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/NotesFormat.h"

namespace lumo::project {
namespace {

class ProjectInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists are globals, so they are set before each test. With these entries the types 0
        // and 1 get the indexes 0 and 1, while type 7 has no entry and gives -1.
        g_ysdata_DocTypeKeys = {"送电线路工程", "变电站工程"};
        g_ysdata_DocTypeValues = {"0", "1"};
        editor.nameChanged = [this](const std::string& name) { names.push_back(name); };
    }
    void TearDown() override { ClearSystemData(); }

    CVordDoc doc;
    // Must stay below doc, since members are initialised in order of declaration.
    ProjectInfoEditor editor{doc};
    std::vector<std::string> names;
};

TEST_F(ProjectInfoTest, EachControlEditsItsOwnField) {
    // Every field takes a text of its own; then each shows its own text back.
    int n = 0;
    for (const InfoControl& c : projectInfoControls()) {
        if (c.field == InfoField::Capacity) continue;
        EXPECT_TRUE(editor.setText(c.field, "值" + std::to_string(n++))) << c.label;
    }
    // Reading starts only after all the writing, so two controls sharing one field would show: the
    // later text would have replaced the earlier.
    n = 0;
    for (const InfoControl& c : projectInfoControls()) {
        if (c.field == InfoField::Capacity) continue;
        EXPECT_EQ(editor.text(c.field), "值" + std::to_string(n++)) << c.label;
    }
    EXPECT_EQ(doc.m_docInfo.gcmc, "值0");
    EXPECT_EQ(doc.m_docInfo.zjlx, "值2");
    EXPECT_EQ(doc.m_docInfo.bz, "值12");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(names, std::vector<std::string>{"值0"});
}

TEST_F(ProjectInfoTest, TheSameTextMarksNothing) {
    doc.m_docInfo.sjdw = "设计院";
    // True means the text is acceptable, not that something changed.
    EXPECT_TRUE(editor.setText(InfoField::Designer, "设计院"));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectInfoTest, ACapacityMustBeANumber) {
    doc.m_docInfo.byqrl = 3150;
    EXPECT_EQ(editor.text(InfoField::Capacity), "3150");
    // 1e999 has the form of a number but is beyond the range of a double.
    for (const char* bad : {"", "12a", "abc", "1.2.3", "-", "1e999", "-1e999"}) {
        EXPECT_FALSE(editor.setText(InfoField::Capacity, bad)) << bad;
        EXPECT_EQ(doc.m_docInfo.byqrl, 3150) << bad;
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(editor.setText(InfoField::Capacity, " 2500.5 "));
    EXPECT_EQ(doc.m_docInfo.byqrl, 2500.5);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(editor.setText(InfoField::Capacity, "31,500"));  // grouped as a spreadsheet copies it
    EXPECT_EQ(doc.m_docInfo.byqrl, 31500);
}

TEST_F(ProjectInfoTest, TheDocumentTypeEnablesTheStationFields) {
    doc.m_nDocType = 0;
    EXPECT_FALSE(editor.typeFieldsEnabled());
    EXPECT_EQ(editor.docTypeIndex(), 0);
    doc.m_nDocType = 1;
    EXPECT_TRUE(editor.typeFieldsEnabled());
    EXPECT_EQ(editor.docTypeIndex(), 1);
    doc.m_nDocType = 7;
    EXPECT_EQ(editor.docTypeIndex(), -1);
}

TEST(NotesFormatTest, ButtonsShowAndToggleTheSelectionsFormat) {
    CharFormatRecord mixed;  // partly bold
    // A bit missing from the mask means the selection is not uniform in that effect.
    EXPECT_EQ(effectState(mixed, CFE_BOLD), kIndeterminate);
    CharFormatRecord press = toggledEffect(mixed, CFE_BOLD);
    EXPECT_EQ(press.mask, CFM_BOLD);
    EXPECT_EQ(press.effects, CFE_BOLD);

    CharFormatRecord bold;
    bold.mask = CFM_BOLD | CFM_ITALIC;
    bold.effects = CFE_BOLD;
    EXPECT_EQ(effectState(bold, CFE_BOLD), kChecked);
    EXPECT_EQ(effectState(bold, CFE_ITALIC), kUnchecked);
    press = toggledEffect(bold, CFE_BOLD);
    EXPECT_EQ(press.mask, CFM_BOLD);
    // The mask names bold alone and its effect is off, so bold is removed and italic is left as it
    // is.
    EXPECT_EQ(press.effects, 0u);

    ParaFormatRecord para;
    EXPECT_EQ(alignmentState(para, PFA_CENTER), kIndeterminate);
    EXPECT_EQ(bulletState(para), kIndeterminate);
    para.mask = PFM_ALIGNMENT | PFM_NUMBERING;
    para.alignment = PFA_CENTER;
    para.numbering = PFN_BULLET;
    EXPECT_EQ(alignmentState(para, PFA_CENTER), kChecked);
    EXPECT_EQ(alignmentState(para, PFA_LEFT), kUnchecked);
    EXPECT_EQ(bulletState(para), kChecked);
}

}  // namespace
}  // namespace lumo::project
