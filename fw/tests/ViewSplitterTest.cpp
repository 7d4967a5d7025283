/*
 * Drives pane splitters with toy views and checks what happens to views as panes are emptied,
 * refilled, hidden and resized. The fixture registers a template, opens a document through it and
 * keeps that document's window, whose splitter holds a tree view in pane (0, 0) and a content view
 * in pane (0, 1). Deletion of a replaced view is deferred, so the tests look at it both before and
 * after flushDeletes(). The column width test builds a splitter of its own instead, with no
 * document.
 */
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include "fw/PaneSplitter.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

constexpr int kShowOther = 32798;
// Only queried, never executed: it shows whether a replaced view still answers for its commands.
constexpr int kProbe = 32799;

// The content view of the toy budget window: its own command puts another view in its
// place and then goes on using its members.
class ReplacingView : public WithCommands<ReplacingView, CountingView> {
public:
    int afterReplacing = 0;
    DocumentBase* documentAfterReplacing = nullptr;
    // Runs on a view that takes itself out of the window. Row and column are read first, because
    // paneSplitter() returns null once deleteView() has run. The writes at the end touch members
    // of the removed view, so they hold only while its deletion waits for the event loop.
    void showOther() {
        int row = -1, column = -1;
        PaneSplitter* splitter = paneSplitter(&row, &column);
        ASSERT_NE(splitter, nullptr);
        splitter->deleteView(row, column);
        EXPECT_EQ(paneSplitter(), nullptr) << "out of its pane";
        // No context is passed, so the splitter itself has to find the document and send the
        // initial update.
        splitter->createView(row, column, ViewFactory::of<OtherView>(), QSize(0, 0));
        splitter->setActivePane(row, column);
        // The view is out of its pane but not deleted yet, and still has its document.
        ++afterReplacing;
        documentAfterReplacing = document();
    }
    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(kShowOther, &ReplacingView::showOther)
                                          .on(kProbe, &ReplacingView::showOther);
        return t;
    }
};

// A budget window: a tree-like view beside the content view.
using SplitWindow = SideBySideWindow<CountingView, ReplacingView>;

class ViewSplitterTest : public FwTest {
protected:
    void SetUp() override {
        FwTest::SetUp();
        frame();
        addTemplate<CountingView>(nullptr, [](DocumentBase* d) { return new SplitWindow(d); });
        // front() is the template added just above only as long as none was registered before it.
        document = app().documentTemplates().front()->openDocumentFile(QString());
        ASSERT_NE(document, nullptr);
        window = static_cast<SplitWindow*>(document->windows().front());
    }
    // Both are borrowed: SetUp() fills them in and the fixture never deletes them.
    DocumentBase* document = nullptr;
    SplitWindow* window = nullptr;
};

TEST_F(ViewSplitterTest, EveryViewGetsOneInitialUpdateAndTheFirstPaneIsActive) {
    auto* tree = static_cast<CountingView*>(window->splitter->viewAt(0, 0));
    auto* content = static_cast<CountingView*>(window->splitter->viewAt(0, 1));
    EXPECT_EQ(tree->initialUpdates, 1);
    EXPECT_EQ(content->initialUpdates, 1);
    EXPECT_EQ(tree->document(), document);
    EXPECT_EQ(window->activeView(), tree);
}

TEST_F(ViewSplitterTest, AViewReplacedByItsOwnHandlerLeavesNothingDangling) {
    PaneSplitter* splitter = window->splitter;
    auto* tree = static_cast<CountingView*>(splitter->viewAt(0, 0));
    // A QPointer turns null when its object is destroyed, which tells a view waiting for deletion
    // from one already gone.
    QPointer<ReplacingView> old = static_cast<ReplacingView*>(splitter->viewAt(0, 1));
    // The tree pane is active at first. The command below goes to the frame, so the content view
    // must be the active one to receive it.
    splitter->setActivePane(0, 1);
    ASSERT_EQ(window->activeView(), old);

    ASSERT_TRUE(frame().executeCommand(kShowOther));
    ASSERT_TRUE(old);  // still there until the event loop runs
    EXPECT_EQ(old->afterReplacing, 1);
    EXPECT_EQ(old->documentAfterReplacing, document);
    EXPECT_TRUE(old->isDetached());

    auto* other = dynamic_cast<OtherView*>(splitter->viewAt(0, 1));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->document(), document) << "taken from the active pane";
    EXPECT_EQ(other->initialUpdates, 1) << "sent by the splitter: no context";
    EXPECT_EQ(window->activeView(), other);
    // The whole list is compared: the old view must have left the document already, though its
    // object still exists.
    EXPECT_EQ(document->views(), (std::vector<ViewBase*>{tree, other}));

    // The old view takes no more commands: nobody handles them now.
    EXPECT_FALSE(frame().router().query(kProbe).isEnabled());
    // Counted from here, so that updates sent during the replacement do not blur the single
    // broadcast below.
    const int oldUpdates = old->updates, otherUpdates = other->updates;
    document->updateAllViews(nullptr);
    EXPECT_EQ(old->updates, oldUpdates);
    EXPECT_EQ(other->updates, otherUpdates + 1);

    flushDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(ViewFactory::of<OtherView>().isClassOf(splitter->viewAt(0, 1)));
    EXPECT_FALSE(ViewFactory::of<CountingView>().isClassOf(splitter->viewAt(0, 1))) << "the exact class";
}

TEST_F(ViewSplitterTest, HidingAndShowingARowKeepsTheSameViewAndItsState) {
    PaneSplitter* main = window->splitter;
    // setPane() refuses an occupied pane, so the content view has to go before the nested splitter
    // can take its place.
    main->deleteView(0, 1);
    auto* nested = new PaneSplitter(2, 1);
    ASSERT_TRUE(main->setPane(0, 1, nested));
    ViewContext context{document};
    ViewBase* upper = nested->createView(0, 0, ViewFactory::of<CountingView>(), QSize(0, 150), &context);
    ViewBase* lower = nested->createView(1, 0, ViewFactory::of<OtherView>(), QSize(0, 150), &context);
    ASSERT_TRUE(upper && lower);
    lower->setObjectName(QStringLiteral("lower, with state"));
    // The lower pane is made active so that hiding its row forces the activation to move.
    nested->setActivePane(1, 0);

    nested->hideRow(1);
    EXPECT_TRUE(nested->isRowHidden(1));
    EXPECT_FALSE(nested->isRowHidden(0));
    EXPECT_FALSE(lower->isVisible());
    EXPECT_EQ(nested->viewAt(1, 0), lower);
    EXPECT_EQ(window->activeView(), upper) << "the active pane moves out of the hidden row";
    // The last visible row stays: the window would go blank.
    EXPECT_FALSE(nested->hideRow(0));
    EXPECT_FALSE(nested->isRowHidden(0));
    EXPECT_TRUE(upper->isVisibleTo(window));
    EXPECT_EQ(window->activeView(), upper);

    nested->showRow(1);
    EXPECT_FALSE(nested->isRowHidden(1));
    EXPECT_EQ(nested->viewAt(1, 0), lower);
    EXPECT_TRUE(lower->isVisible());
    EXPECT_EQ(lower->objectName(), QStringLiteral("lower, with state"));
    EXPECT_FALSE(lower->isDetached());
}

TEST_F(ViewSplitterTest, TheLastVisibleColumnTakesWhatTheIdealSizesLeave) {
    PaneSplitter splitter(1, 2);
    ViewContext none;
    splitter.createView(0, 0, ViewFactory::of<CountingView>(), QSize(200, 100), &none);
    splitter.createView(0, 1, ViewFactory::of<CountingView>(), QSize(100, 100), &none);
    // With 200 of the 800 pixels going to column 0, about 600 remain for column 1; the bound of
    // 550 leaves room for the divider and frames.
    splitter.resize(800, 400);
    splitter.show();
    QApplication::processEvents();
    splitter.recalcLayout();
    EXPECT_EQ(splitter.columnWidth(0), 200);
    EXPECT_GT(splitter.columnWidth(1), 550);

    // The tree column toggled to nothing and back, as the budget window does it.
    splitter.setColumnInfo(0, 0, 0);
    splitter.recalcLayout();
    EXPECT_EQ(splitter.columnWidth(0), 0);
    splitter.setColumnInfo(0, 200, 0);
    splitter.recalcLayout();
    EXPECT_EQ(splitter.columnWidth(0), 200);

    QWidget* right = splitter.pane(0, 1);
    // The widths are read with no recalcLayout() in between, so hideColumn() has to lay out the
    // panes itself.
    EXPECT_TRUE(splitter.hideColumn(1));
    EXPECT_EQ(splitter.columnWidth(1), 0);
    EXPECT_GT(splitter.columnWidth(0), 750) << "the remaining column takes the room";
    EXPECT_FALSE(splitter.hideColumn(0)) << "the last visible column stays";
    EXPECT_FALSE(splitter.isColumnHidden(0));
    EXPECT_GT(splitter.columnWidth(0), 750);
    splitter.showColumn(1);
    EXPECT_EQ(splitter.pane(0, 1), right);
    // Column 0 filled the splitter while it was alone, yet its ideal width of 200 must survive
    // that and apply again.
    EXPECT_EQ(splitter.columnWidth(0), 200);
}

TEST_F(ViewSplitterTest, APaneIsFilledOnlyWhenEmpty) {
    ViewContext context{document};
    EXPECT_EQ(window->splitter->createView(0, 1, ViewFactory::of<OtherView>(), QSize(), &context), nullptr);
    EXPECT_EQ(window->splitter->createView(0, 2, ViewFactory::of<OtherView>(), QSize(), &context), nullptr);
    // The refused widget is a child of the window, which deletes it in the end.
    EXPECT_FALSE(window->splitter->setPane(0, 0, new QWidget(window)));
}

}  // namespace
}  // namespace fw::test
