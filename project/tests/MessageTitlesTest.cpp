// The titles of the program's message boxes, over the sample budget: a refusal of what was
// typed carries the program's name in every window that refuses (a line grid, the grid
// itself, the line information, a form's field, the norm editor), as the design's own
// refusals do; a question keeps the title the program's texts give it.
#include <QInputMethodEvent>
#include <QLineEdit>

#include <functional>

#include "fw/CommandIds.h"
#include "fw/UiService.h"
#include "fw/tests/ShowFocused.h"
#include "grid/VirtualGridCtrl.h"
#include "line/GridSettings.h"
#include "line/LineForms.h"
#include "line/LineIds.h"
#include "line/LineInfoController.h"
#include "line/LineQuestions.h"
#include "line/LineViews.h"
#include "line/XlInfoForm.h"
#include "model/GridSet.h"
#include "project/DeEditDlg.h"
#include "project/FirstPropertyView.h"
#include "project/ProjectViews.h"
#include "project/XmPropertyView.h"
#include "propertygrid/PropertyGrid.h"
#include "res/CommandIds.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::project {
namespace {

// Runs over the window with the sample budget open. The helpers drive its views through the tree,
// the grid control and the property grid model, and the messages end up in ui.shown, where the
// test reads their text and title.
class MessageTitles : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        // The registrations go in as a callback, which leaves it to openSample() when they run.
        openSample([] {
            registerProjectViews();
            line::registerLineViews();
        });
    }

    template <class View>
    View* show(shell::TreeNode* node) {
        // Selecting the node is what brings up its view. The check below is non-fatal, since a
        // function that returns a value cannot use ASSERT, so a view of another type comes back as
        // null.
        tree()->SelectNode(node);
        auto* view = dynamic_cast<View*>(frame->GetUpperView());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The column of a data-column key in a line grid's setting.
    int column(int gridId, const char* key) const {
        // Looks the column up by its key, so the cases keep working when the columns of the grid
        // setting are rearranged. A missing key fails the test and gives -1.
        const GridSet* set = line::gridSetting(*doc, gridId);
        for (int i = 0; i < set->Alayout.count(); ++i)
            if (set->Alayout.at(i)->sjl == key) return i;
        ADD_FAILURE() << "no column " << key;
        return -1;
    }
    // Typed into a cell as the keyboard does, then Enter.
    static void typeIntoCell(grid::CVirtualGridCtrl* grid, int col, int row, const std::string& text) {
        // The cell must be current and focused before the text goes in. The edit is also ended
        // here, because a refusal has to be shown before the calling case returns and the messages
        // are counted.
        grid->SetCurrentCell({col, row});
        grid->setFocus();
        grid->control().Char(text);
        grid->control().SetEditing(false);
        grid->control().CancelEdit();
    }
    // An item of the line information, as its editor leaves it.
    void editLineInformation(const char* role, const char* text) {
        auto* form = show<line::XlInfoForm>(tree()->lineInfoNode());
        ASSERT_NE(form, nullptr);
        // The controller serves only to turn a role into an item id, so the item is found whatever
        // its caption; nothing is asked of these questions.
        line::ScriptedLineQuestions none;
        line::LineInfoController roles(*doc, none);
        shell::PropertyGridItem* item = form->propertyGrid()->model().findItemById(roles.itemOfRole(role));
        ASSERT_NE(item, nullptr);
        form->propertyGrid()->model().editValue(*item, text);
    }
    // The first item node with norm rows and no sub-items.
    shell::TreeNode* itemWithNorms(shell::TreeNode* node = nullptr) const {
        // Without an argument the search starts at the estimate node. Each child is tested before
        // its own children, so the first match in tree order wins; null means that no item fits.
        if (!node) node = tree()->estimateNode();
        for (int i = 0; i < node->childCount(); ++i) {
            shell::TreeNode* child = node->child(i);
            if (const xm* item = child->recordAs<xm>(); item && item->Ade.count() > 0 && item->Axm.GetSize() == 0)
                return child;
            if (shell::TreeNode* found = itemWithNorms(child)) return found;
        }
        return nullptr;
    }
};

TEST_F(MessageTitles, EveryRefusalCarriesTheProgramsNameAndAQuestionItsOwnTitle) {
    // Each case must show exactly one message. An ASSERT inside an act leaves only that lambda,
    // and the count in the loop below then stops the test if no message came.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* says;  // a part of the message
        QString title;
    } cases[] = {
        {"a number column of a line grid",
         [&] {
             auto* form = show<line::TsfForm>(tree()->earthworkNode());
             typeIntoCell(form->grid(), column(line::kEarthworkGridId, "长"), 0, "abc");
         },
         "“abc”不是数字", fw::programName()},
        {"the grid, of a character its file cannot keep",
         [&] {
             auto* form = show<line::TsfForm>(tree()->earthworkNode());
             // GBK has no code for this character. The column is a numeric one, yet the expected
             // message is about the character set and not about a number.
             typeIntoCell(form->grid(), column(line::kEarthworkGridId, "长"), 0, "😀");
         },
         "不在 GBK 字符集中", fw::programName()},
        {"a number of the line information", [&] { editLineInformation("线路长度", "abc"); }, "“abc”不是数字",
         fw::programName()},
        {"a ground wire longer than the line", [&] { editLineInformation("地线长度", "99999"); },
         "输入错误，地线长度大于导线长度!", fw::programName()},
        {"a field of the project information",
         [&] {
             tree()->SelectNode(tree()->rootNode());
             auto* view = dynamic_cast<FirstPropertyView*>(frame->GetUpperView());
             ASSERT_NE(view, nullptr);
             auto* compiler = view->infoPage().controlAs<QLineEdit>(1017);
             // The window is activated and focused before the field is, so that the field really
             // holds the keyboard focus when the text arrives.
             frame->activate();
             ASSERT_TRUE(fw::test::showFocused(*frame->window(), nullptr));
             compiler->setFocus(Qt::MouseFocusReason);
             // The character is committed as an input method does it, in one piece, and not as a
             // key press.
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("😀"));
             QApplication::sendEvent(compiler, &commit);
             // Lets queued events run, so that their effects are in before the messages are
             // counted.
             QApplication::processEvents();
         },
         "不在 GBK 字符集中", fw::programName()},
        {"a price in the norm editor",
         [&] {
             // The editor needs a norm row to work on, hence an item that has some is selected
             // before the pane is shown.
             ASSERT_NE(show<XmPropertyView>(itemWithNorms()), nullptr);
             frame->showPane(shell::IDP_NORM_EDITOR, true);
             auto* pane = qobject_cast<DeEditDlg*>(frame->paneDialog(shell::IDP_NORM_EDITOR));
             ASSERT_NE(pane, nullptr);
             shell::PropertyGridItem* labour = pane->grid()->model().findItemByCaption("人工费");
             ASSERT_NE(labour, nullptr);
             EXPECT_FALSE(pane->grid()->model().editValue(*labour, "abc"));  // refused: the editor keeps it
         },
         "“abc”不是数字", fw::programName()},
        {"deleting a row asks first",
         [&] {
             auto* form = show<line::TsfForm>(tree()->earthworkNode());
             form->grid()->SetCurrentCell({1, 0});
             // The answer is set before the command runs, because the question is put while the
             // command executes.
             ui.answer(fw::IDCANCEL);
             form->router().execute(ID_RECORD_DELETE);
         },
         "请确认", QStringLiteral("确认删除")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over all cases, so each case is measured against the count just before
        // it.
        const std::size_t before = ui.shown.size();
        c.act();
        ASSERT_EQ(ui.shown.size(), before + 1) << ui.messages().join('\n').toStdString();
        EXPECT_TRUE(ui.shown.back().text.contains(QString::fromUtf8(c.says))) << ui.shown.back().text.toStdString();
        EXPECT_EQ(ui.shown.back().title, c.title);
    }
    // The cancel given for the deletion must have been used up, which shows that the question was
    // really put.
    EXPECT_TRUE(ui.scriptUsed());
}

}  // namespace
}  // namespace lumo::project
