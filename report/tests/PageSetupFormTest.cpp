/*
 * Takes page settings into the page setup form and back, checking the text the form shows, the
 * settings it writes and the messages it refuses with. The form is built from a PageSettings, its
 * fields are edited as a user would, and accept writes them to the settings passed in. An empty
 * string from accept means success; other text is the reason for refusal. Settings hold margins in
 * centimetres, the form holds them as text in millimetres.
 */
#include <gtest/gtest.h>

#include "report/PageSetupForm.h"

namespace report {
namespace {

// Orientation 2 is landscape and 1 portrait. The 0.04 cm margin shows as 0.4 mm, so a form that
// rounded to whole millimetres would fail.
PageSettings a3Landscape() {
    PageSettings page;
    page.paperName = "A3";
    page.orientation = 2;
    page.topMargin = 1.5;
    page.bottomMargin = 1.55;
    page.leftMargin = 2.0;
    page.rightMargin = 0.04;
    return page;
}

// The form opens on the report's own page, margins in millimetres; OK with nothing changed
// leaves the page as it was, and what was picked is taken whole.
TEST(PageSetupForm, ShowsTheReportsPageAndTakesWhatWasPicked) {
    const PageSettings page = a3Landscape();
    PageSetupForm form(page);
    EXPECT_EQ(PageSetupForm::papers(), (std::vector<std::string>{"A4", "A3", "B5", "Letter"}));
    EXPECT_EQ(form.paper, 1);
    EXPECT_TRUE(form.landscape);
    EXPECT_EQ(form.top, "15");
    EXPECT_EQ(form.bottom, "15.5");
    EXPECT_EQ(form.left, "20");
    EXPECT_EQ(form.right, "0.4");
    PageSettings same = page;
    ASSERT_EQ(form.accept(same), "");
    EXPECT_EQ(same.paperName, "A3");
    EXPECT_EQ(same.orientation, 2);
    EXPECT_DOUBLE_EQ(same.topMargin, 1.5);
    EXPECT_DOUBLE_EQ(same.bottomMargin, 1.55);
    EXPECT_DOUBLE_EQ(same.rightMargin, 0.04);

    form.paper = 2;  // B5
    form.landscape = false;
    // Spaces around a number are ignored: " 25 " mm is stored as 2.5 cm.
    form.top = " 25 ";
    form.left = "12.5";
    PageSettings picked = page;
    ASSERT_EQ(form.accept(picked), "");
    EXPECT_EQ(picked.paperName, "B5");
    EXPECT_EQ(picked.orientation, 1);
    EXPECT_DOUBLE_EQ(picked.topMargin, 2.5);
    EXPECT_DOUBLE_EQ(picked.leftMargin, 1.25);
    EXPECT_DOUBLE_EQ(picked.bottomMargin, 1.55);

    PageSettings other;
    other.paperName = "A3 加大";  // no paper of a report: it prints on A4, as shown
    EXPECT_EQ(PageSetupForm(other).paper, 0);
}

// A value the page cannot take is said, and nothing of the page changes.
TEST(PageSetupForm, AValueItCannotTakeIsSaidAndChangesNothing) {
    struct Case {
        const char* name;
        int paper;
        bool landscape;
        const char* top;
        const char* bottom;
        const char* left;
        const char* right;
        const char* message;
    };
    for (const Case& c : {
             Case{"no number", 1, true, "1,5", "15", "20", "20", "“上”页边距应填一个数（毫米）。"},
             Case{"empty", 1, true, "15", "15", "", "20", "“左”页边距应填一个数（毫米）。"},
             Case{"negative", 1, true, "15", "15", "20", "-1", "“右”页边距应在 0 到 100 毫米之间，请重新输入。"},
             Case{"too wide", 1, true, "15", "100.5", "20", "20", "“下”页边距应在 0 到 100 毫米之间，请重新输入。"},
             Case{"no room down", 2, true, "91", "91", "20", "20",
                  "页边距太宽，B5 横向的纸（257×182 毫米）上没有留下打印的地方，请重新输入。"},
             Case{"no room across", 2, false, "15", "15", "100", "82",
                  "页边距太宽，B5 纵向的纸（182×257 毫米）上没有留下打印的地方，请重新输入。"},
             Case{"no paper", 4, true, "15", "15", "20", "20", "请从列表中选择纸张。"},
         }) {
        SCOPED_TRACE(c.name);
        const PageSettings page = a3Landscape();
        PageSetupForm form(page);
        form.paper = c.paper;
        form.landscape = c.landscape;
        form.top = c.top;
        form.bottom = c.bottom;
        form.left = c.left;
        form.right = c.right;
        PageSettings kept = page;
        EXPECT_EQ(form.accept(kept), c.message);
        EXPECT_EQ(kept.paperName, "A3");
        EXPECT_EQ(kept.orientation, 2);
        EXPECT_DOUBLE_EQ(kept.topMargin, 1.5);
        EXPECT_DOUBLE_EQ(kept.leftMargin, 2.0);
        // Catches a partial write: in the "no number" case the valid right margin of 20 mm would
        // have turned 0.04 into 2.0.
        EXPECT_DOUBLE_EQ(kept.rightMargin, 0.04);
    }
}

}  // namespace
}  // namespace report
