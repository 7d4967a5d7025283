#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/CommandRouter.h"
#include "fw/PendingInput.h"
#include "fw/tests/ShowFocused.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

std::vector<std::string> g_log;

// Each level of the route handles the commands 1 to N, fewer the earlier it stands, so a
// command's taker shows the order. 10-12 test update handlers.
class RouteApp : public WithCommands<RouteApp, Application> {
public:
    using WithCommands::WithCommands;
    void taken() { g_log.push_back("application"); }
    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(1, &RouteApp::taken)
                                          .on(2, &RouteApp::taken)
                                          .on(3, &RouteApp::taken)
                                          .on(4, &RouteApp::taken)
                                          .onUpdate(12, &RouteApp::disable);
        return t;
    }
    void disable(CommandState& s) { s.enable(false); }
};

class RouteFrame : public WithCommands<RouteFrame, MainFrameBase> {
public:
    void taken(int) { g_log.push_back("frame"); }
    static const CommandTable& commands() {
        static const CommandTable t =
            handlers().onRange(1, 5, &RouteFrame::taken).onRange(11, 12, &RouteFrame::taken);
        return t;
    }
};

class RouteWindow : public WithCommands<RouteWindow, DocumentWindow> {
public:
    using WithCommands::WithCommands;
    void taken() { g_log.push_back("window"); }
    void disable(CommandState& s) { s.enable(false); }
    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(1, &RouteWindow::taken)
                                          .on(2, &RouteWindow::taken)
                                          .on(3, &RouteWindow::taken)
                                          .onUpdate(10, &RouteWindow::disable);
        return t;
    }
};

class RouteDocument : public WithCommands<RouteDocument, TextDocument> {
public:
    void taken() { g_log.push_back("document"); }
    // Decides the tick and the text, but not whether the command is enabled.
    void decorate(CommandState& s) {
        s.setCheck(1);
        s.setText("已选");
    }
    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(1, &RouteDocument::taken)
                                          .on(2, &RouteDocument::taken)
                                          .onUpdate(11, &RouteDocument::decorate);
        return t;
    }
};

// A base view with a range handler, and a view that overrides one command of it.
class BaseRouteView : public WithCommands<BaseRouteView, ViewBase> {
public:
    void taken() { g_log.push_back("base view"); }
    void row(int id) { g_log.push_back("row " + std::to_string(id)); }
    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(1, &BaseRouteView::taken)
                                          .onRange(20, 29, &BaseRouteView::row);
        return t;
    }
};

class RouteView : public WithCommands<RouteView, BaseRouteView> {
public:
    void taken() { g_log.push_back("view"); }
    void passOn(CommandState& s) { s.continueRouting(); }
    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(1, &RouteView::taken)
                                          .on(10, &RouteView::taken)
                                          .onUpdate(12, &RouteView::passOn);
        return t;
    }
};

// A control of a view with commands of its own, as a grid has copy and paste.
class FocusControl : public QWidget, public WithCommands<FocusControl, CommandTarget> {
public:
    using QWidget::QWidget;
    void taken() { g_log.push_back("control"); }
    static const CommandTable& commands() {
        static const CommandTable t = handlers().on(1, &FocusControl::taken).on(30, &FocusControl::taken);
        return t;
    }
};

// A control holding typed input not stored yet, as a grid with its cell editor open. It
// stores it into the document when asked, or refuses it.
class PendingControl : public QWidget, public PendingInput {
public:
    using QWidget::QWidget;
    DocumentBase* document = nullptr;
    bool pending = true;
    bool refuse = false;
    bool commitPendingInput() override {
        if (!pending) return true;
        g_log.push_back(refuse ? "refused" : "stored");
        if (refuse) return false;
        pending = false;
        document->setModifiedFlag(true);
        return true;
    }
};

class CommandRouting : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        app = std::make_unique<RouteApp>(QStringLiteral("LUMO"), 4,
                                         std::make_unique<QSettings>(dir.filePath("p.ini"), QSettings::IniFormat));
        frame = std::make_unique<RouteFrame>();
        app->setMainFrame(frame.get());
        frame->show();
        app->addDocumentTemplate(std::make_unique<DocumentTemplate>(
            999, QString::fromUtf8(kDocString), [] { return new RouteDocument; },
            [](DocumentBase* d) { return new RouteWindow(d); }, ViewFactory::of<RouteView>()));
        ASSERT_NE(app->documentTemplates().front()->openDocumentFile(QString()), nullptr);
    }
    void TearDown() override {
        frame.reset();
        flushDeletes();
        app.reset();
        flushDeletes();
    }

    std::string takerOf(int id) {
        g_log.clear();
        frame->executeCommand(id);
        return g_log.empty() ? "nobody" : g_log.front();
    }

    ScriptedUiService ui;
    UiScope scope{ui};
    QTemporaryDir dir;
    std::unique_ptr<RouteApp> app;
    std::unique_ptr<RouteFrame> frame;
};

TEST_F(CommandRouting, TheFirstTargetOnTheRouteTakesTheCommand) {
    const struct {
        int id;
        const char* taker;
    } cases[] = {
        {1, "view"},         // everybody handles 1: the active view is asked first
        {2, "document"},     // then the view's document
        {3, "window"},       // then the budget window
        {4, "application"},  // then the application
        {5, "frame"},        // the main frame last
        {6, "nobody"},
        {25, "row 25"},      // a range handler of the view's base class gets the id
    };
    for (const auto& c : cases) EXPECT_EQ(takerOf(c.id), c.taker) << "command " << c.id;
}

TEST_F(CommandRouting, ACommandNobodyHandlesIsDisabledAndDoesNotRun) {
    EXPECT_FALSE(frame->router().query(6).isEnabled());
    EXPECT_FALSE(frame->executeCommand(6));
    EXPECT_TRUE(frame->router().query(5).isEnabled());
}

TEST_F(CommandRouting, TheFirstUpdateHandlerDecidesEvenAgainstAnEarlierCommandHandler) {
    // The view runs 10, but the window's update handler disables it: it stays disabled and
    // executing it does nothing.
    EXPECT_FALSE(frame->router().query(10).isEnabled());
    EXPECT_FALSE(frame->executeCommand(10));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(CommandRouting, AnUpdateHandlerThatLeavesEnablingOpenIsEnabledByAHandlerOnTheRoute) {
    const CommandState s = frame->router().query(11);
    EXPECT_TRUE(s.isEnabled());  // the frame handles 11
    EXPECT_EQ(s.check(), 1);
    EXPECT_EQ(s.text().value_or(""), "已选");
}

TEST_F(CommandRouting, AnUpdateHandlerCanLetTheNextTargetDecide) {
    EXPECT_FALSE(frame->router().query(12).isEnabled());  // the view passes, the application disables
}

TEST_F(CommandRouting, WithoutADocumentWindowTheApplicationAndFrameRemain) {
    for (DocumentBase* d : app->documents()) d->onCloseDocument();
    flushDeletes();
    EXPECT_EQ(takerOf(1), "application");
    EXPECT_EQ(takerOf(5), "frame");
    EXPECT_FALSE(frame->router().query(ID_FILE_SAVE).isEnabled());
}

// The menu's copy and paste reach the grid that has the focus: a control of the active
// view that handles commands is asked first while it has the focus, and only then.
TEST_F(CommandRouting, TheFocusedControlOfTheActiveViewIsAskedBeforeTheView) {
    ViewBase* view = frame->activeDocumentWindow()->activeView();
    ASSERT_NE(view, nullptr);
    auto* inside = new FocusControl(view);
    auto* outside = new FocusControl(frame.get());
    for (FocusControl* c : {inside, outside}) {
        c->setFocusPolicy(Qt::StrongFocus);
        c->show();
    }
    ASSERT_TRUE(showFocused(*frame, inside));
    ASSERT_EQ(QApplication::focusWidget(), inside);
    EXPECT_EQ(takerOf(1), "control");
    EXPECT_EQ(takerOf(2), "document");  // what the control does not handle goes on
    EXPECT_TRUE(frame->router().query(30).isEnabled());
    outside->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), outside);
    EXPECT_EQ(takerOf(1), "view");  // a control outside the view is not on the route
    EXPECT_FALSE(frame->router().query(30).isEnabled());
    delete inside;
    EXPECT_EQ(takerOf(1), "view");
}

// A quantity typed into a cell whose editor is still open is stored before a command runs
// and before the question on closing: a save writes it, a close asks about it. A value the
// owner refuses stops the command and keeps the document open.
TEST_F(CommandRouting, InputPendingInTheFocusedControlIsStoredBeforeACommandAndBeforeClosing) {
    ViewBase* view = frame->activeDocumentWindow()->activeView();
    DocumentBase* document = view->document();
    auto* cell = new PendingControl(view);
    cell->document = document;
    cell->setFocusPolicy(Qt::StrongFocus);
    cell->show();
    ASSERT_TRUE(showFocused(*frame, cell));
    ASSERT_EQ(QApplication::focusWidget(), cell);

    cell->refuse = true;
    g_log.clear();
    EXPECT_FALSE(frame->executeCommand(1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"refused"}));  // the command did not run
    EXPECT_FALSE(document->saveModified());                   // nor does the document close
    EXPECT_TRUE(ui.shown.empty());
    g_log.clear();
    EXPECT_TRUE(frame->executeCommand(IDCANCEL));  // Cancel drops the input instead
    EXPECT_EQ(g_log, (std::vector<std::string>{"document"}));

    cell->refuse = false;
    g_log.clear();
    EXPECT_TRUE(frame->executeCommand(1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"stored", "view"}));
    document->setModifiedFlag(false);

    cell->pending = true;
    ui.answer(IDNO);
    EXPECT_TRUE(document->saveModified());
    ASSERT_EQ(ui.messages().size(), 1);  // the stored value made the document modified
    delete cell;
}

}  // namespace
}  // namespace fw::test
