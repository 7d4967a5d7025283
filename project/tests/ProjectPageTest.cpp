/*
 * Checks that edits made through the page's editor reach the document's current project, mark the
 * budget modified and report the project's node for all but the remark. The edits run one at a
 * time from a table; afterwards the project is deleted, and further edits must leave the budget
 * unmarked.
 */
#include "project/ProjectPage.h"

#include <gtest/gtest.h>

#include "model/ProjectRecords.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

TEST(ProjectPage, EditsStoreIntoTheCurrentProjectMarkTheBudgetAndTheNodeFollows) {
    CVordDoc doc;
    zxm* project = doc.ZXMArray.add(std::make_unique<zxm>(1, "", "旧名", 0, ""));
    doc.m_pCurZxm = project;
    ProjectPageEditor editor(doc);
    int nodes = 0;
    editor.nodeChanged = [&](const zxm& changed) {
        EXPECT_EQ(&changed, project);
        ++nodes;
    };
    struct Case {
        std::function<void()> edit;
        bool node;
    };
    const Case cases[] = {
        {[&] { editor.setName("线路"); }, true},     {[&] { editor.setSeqNumber("二"); }, true},
        {[&] { editor.setFormula("a+b"); }, true},   {[&] { editor.setNotComputed(true); }, true},
        {[&] { editor.setRemark("说明"); }, false},
    };
    for (const Case& c : cases) {
        // Flag and count are taken afresh for each edit, so none can pass on what the one before
        // it left.
        doc.SetModifiedFlag(false);
        const int before = nodes;
        c.edit();
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(nodes - before, c.node ? 1 : 0);
    }
    EXPECT_EQ(project->mc, "线路");
    EXPECT_EQ(project->xh, "二");
    EXPECT_EQ(project->gs, "a+b");
    EXPECT_EQ(project->bjs, 1);
    EXPECT_EQ(project->sm, "说明");

    // Deleted by another window: the page's edits change nothing.
    doc.DeleteRecord(doc.ZXMArray, 0);
    EXPECT_EQ(doc.m_pCurZxm, nullptr);
    doc.SetModifiedFlag(false);
    editor.setName("x");
    editor.setNotComputed(false);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumo::project
