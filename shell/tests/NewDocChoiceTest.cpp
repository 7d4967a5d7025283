/*
 * Checks how the choices of a new-document dialog become a template path, two library codes and a
 * document type. The fixture fills global name and value lists, which the functions under test
 * read, so each test starts from the same small catalogue. Names are looked up in one list and the
 * entry at the same position in its partner list is the result. The tests cover that lookup
 * through whole-dialog resolution, single template selection and the bare code lookups.
 */
#include <gtest/gtest.h>

#include "model/ProgramFolder.h"
#include "model/SystemData.h"
#include "shell/NewDocChoice.h"

namespace lumo::shell {
namespace {

class NewDocChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists are globals that outlive a test, so they are cleared before filling as well as
        // in TearDown.
        ClearSystemData();
        // Keys and values pair by position, so the order here fixes the indexes used below: 0 is a
        // listed file, 1 has the value "?" and 2 an empty value.
        g_filek_TempletKeys = {"架空线路", "选择文件", "空白"};
        g_filek_TempletValues = {"架空线路.lmt", "?", ""};
        g_filek_DekKeys = {"送电定额2018", "安装定额2018"};
        g_filek_DekField1 = {"SD18", "AZ18"};
        g_filek_ZckKeys = {"装材2018"};
        g_filek_ZckField1 = {"ZC18"};
        g_ysdata_DocTypeKeys = {"送电线路工程", "变电站工程"};
        g_ysdata_DocTypeValues = {"0", "1"};
    }
    void TearDown() override { ClearSystemData(); }
};

TEST_F(NewDocChoiceTest, TheTemplateOfTheSelection) {
    struct Case {
        const char* what;
        int index;
        const char* text;
        std::string path;
    };
    // Text that is not empty outranks the index: index 1 with the text 架空线路 gives the path of
    // entry 0.
    const Case cases[] = {
        {"a listed template lies in the data folder", 0, "架空线路", appPath("Templet/架空线路.lmt")},
        {"\"?\" takes the chosen file", 1, "/home/estimator/模板/山区.lmt", "/home/estimator/模板/山区.lmt"},
        {"\"?\" with the file dialog cancelled", 1, "", ""},
        {"an empty value is no template", 2, "空白", ""},
        {"the name of a listed template, whatever the selection", 1, "架空线路", appPath("Templet/架空线路.lmt")},
        {"a template file typed over a listed name", 0, "/srv/模板/平原.lmt", "/srv/模板/平原.lmt"},
        {"a file typed with no selection", -1, "/srv/模板/平原.lmt", "/srv/模板/平原.lmt"},
        {"a listed name with no selection", -1, "架空线路", appPath("Templet/架空线路.lmt")},
        {"an empty text leaves the selection to decide", 0, "", appPath("Templet/架空线路.lmt")},
        {"no selection and no text", -1, "", ""},
        {"a selection outside the list", 7, "", ""},
    };
    for (const Case& c : cases) {
        NewDocumentChoices choices;
        // Seeded so that the cases expecting an empty path prove the old one is overwritten.
        choices.templatePath = "left over";
        resolveNewDocument({c.index, c.text, "", "", ""}, choices);
        EXPECT_EQ(choices.templatePath, c.path) << c.what;
        EXPECT_EQ(choices.templateText, c.text) << c.what;
    }
}

TEST_F(NewDocChoiceTest, LibrariesAndDocumentTypeByTheirNames) {
    NewDocumentChoices choices;
    resolveNewDocument({-1, "", "变电站工程", "安装定额2018", "装材2018"}, choices);
    EXPECT_EQ(choices.normLibrary, "AZ18");
    EXPECT_EQ(choices.materialLibrary, "ZC18");
    // 变电站工程 is at position 1, whose value "1" arrives as a number.
    EXPECT_EQ(choices.docType, 1);

    // A name that is not in its list leaves the member as it was.
    NewDocumentChoices kept;
    kept.normLibrary = "OLD";
    kept.docType = 1;
    resolveNewDocument({-1, "", "未知类型", "", "未知装材"}, kept);
    EXPECT_EQ(kept.normLibrary, "OLD");
    EXPECT_EQ(kept.materialLibrary, "");
    EXPECT_EQ(kept.docType, 1);
}

TEST_F(NewDocChoiceTest, SelectingATemplate) {
    EXPECT_EQ(selectTemplate(0).name, "架空线路");
    EXPECT_FALSE(selectTemplate(0).asksForFile);
    EXPECT_TRUE(selectTemplate(1).asksForFile);
    // With three entries, 3 is the first index past the end.
    EXPECT_FALSE(selectTemplate(3).valid);
    EXPECT_FALSE(selectTemplate(-1).valid);
    // A short value list (a damaged filek.dat) never reads past its end.
    g_filek_TempletValues.pop_back();
    // Index 2 still has a key, but only two values remain.
    EXPECT_FALSE(selectTemplate(2).valid);
}

TEST_F(NewDocChoiceTest, LibraryCodeLookups) {
    EXPECT_EQ(libraryIndex(g_filek_DekField1, "AZ18"), 1);
    EXPECT_EQ(libraryIndex(g_filek_DekField1, "XX"), -1);
    EXPECT_EQ(libraryIndex(g_filek_DekField1, ""), -1);
    EXPECT_EQ(libraryCode(g_filek_DekKeys, g_filek_DekField1, "送电定额2018", "X"), "SD18");
    // The last argument is the fallback for a name that is not found.
    EXPECT_EQ(libraryCode(g_filek_DekKeys, g_filek_DekField1, "", "X"), "X");
}

}  // namespace
}  // namespace lumo::shell
