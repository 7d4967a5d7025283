/*
 * Checks that an exception thrown in program code called by the framework ends as one message to
 * the user, with the program still usable. The toy view, document and dialog raise whatever
 * g_throw holds at that moment, so a test fills g_throw first and then triggers the command, read,
 * save or OK. The messages land in the scripted user interface, where the tests compare them
 * whole. The worker and update-handler tests throw without g_throw, from the worker's own function
 * and from judgeFails.
 */
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/DocumentTimer.h"
#include "fw/FormView.h"
#include "fw/Threads.h"
#include "fw/tests/Toys.h"
#include "model/Amounts.h"
#include "model/Archive.h"
#include "model/RecordTransfer.h"

namespace fw::test {
namespace {

constexpr int kFails = 32901;
constexpr int kWorks = 32902;
constexpr int kJudgeFails = 32903;

// What the model throws, as a handler meets it.
std::function<void()> g_throw;

class ThrowingView : public WithCommands<ThrowingView, FormView> {
public:
    int worked = 0;
    ThrowingView() {
        auto* layout = new QVBoxLayout(this);
        // Made without a parent: adding it to the layout already installed on the view gives it to
        // the view, which then deletes it.
        auto* button = new QPushButton(QStringLiteral("生成"));
        layout->addWidget(button);
        addControl(kFails, button);
    }
    void fails() { g_throw(); }
    void works() { ++worked; }
    void judgeFails(CommandState&) { throw std::runtime_error("状态无法判断"); }
    static const CommandTable& commands() {
        // kJudgeFails runs the counting handler, so if the command ran in spite of its throwing
        // update handler, worked would show it.
        static const CommandTable t = handlers()
                                          .on(kFails, &ThrowingView::fails)
                                          .on(kWorks, &ThrowingView::works)
                                          .on(kJudgeFails, &ThrowingView::works)
                                          .onUpdate(kJudgeFails, &ThrowingView::judgeFails);
        return t;
    }
};

// A document whose reading and writing throw what g_throw throws.
class ThrowingDocument : public TextDocument {
public:
    // The return is reached only when g_throw comes back without throwing; the tests here that
    // read or save through this class always make it throw.
    bool onOpenDocument(const QString&) override {
        g_throw();
        return true;
    }
    bool onSaveDocument(const QString&) override {
        g_throw();
        return true;
    }
};

class NameDialog : public DialogBase {
public:
    QString name = QStringLiteral("线路");
    NameDialog() {
        addControl(1010, new QLineEdit(this));
        createOkCancel();
    }
    void exchangeData(DataExchange& dx) override {
        dx.text(1010, name);
        // Only the saving direction throws, so filling the field from name still works when the
        // dialog opens.
        if (dx.saving()) g_throw();  // a conversion of the model, after the name was stored
    }
};

class FailureTest : public FwTest {
protected:
    // Each test starts with one open document showing a ThrowingView. The main frame is asked for
    // first, and front() relies on the template just added being the first one. Both pointers are
    // borrowed, not owned.
    void SetUp() override {
        FwTest::SetUp();
        frame();
        addTemplate<ThrowingView>();
        document = app().documentTemplates().front()->openDocumentFile(QString());
        ASSERT_NE(document, nullptr);
        view = static_cast<ThrowingView*>(document->views().front());
    }
    DocumentBase* document = nullptr;
    ThrowingView* view = nullptr;
};

TEST_F(FailureTest, AnExceptionAtEachBoundaryIsShownAndTheProgramGoesOn) {
    // Each row pairs an exception with the place it is thrown from and the full text expected.
    // Standard exceptions of the model show their own text after the prefix; the thrown int and
    // bad_alloc have fixed texts.
    const struct {
        const char* boundary;
        std::function<void()> thrower;
        const char* message;
        std::function<void()> trigger;
    } cases[] = {
        {"command handler", [] { throw lumo::ArchiveError(lumo::ArchiveError::Kind::EndOfFile, "数据在记录结束之前中断了。"); },
         "操作未完成：数据在记录结束之前中断了。", [this] { EXPECT_TRUE(frame().executeCommand(kFails)); }},
        {"form button", [] { throw lumo::AmountOverflow("单位工程“基础”的DERG", 3000000000LL); },
         "操作未完成：单位工程“基础”的DERG为3000000000，超出了可以保存的范围。",
         [this] { view->clickButton(kFails); }},
        {"timer tick", [] { throw lumo::FileError("无法读取文件a.lmo。"); }, "操作未完成：无法读取文件a.lmo。",
         [this] {
             DocumentTimer timer;
             timer.start(1, [&timer] {
                 // One tick: the scripted message returns at once, so a 1 ms timer could
                 // tick again before the loop below looks.
                 timer.stop();
                 g_throw();
             });
             QElapsedTimer clock;
             // The loop ends at the first message and gives up after 5 seconds, so a tick that
             // never comes fails the comparison below instead of hanging the test.
             clock.start();
             while (ui.shown.empty() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
         }},
        {"posted work", [] { throw lumo::TransferError("拖放的数据不是工程。"); }, "操作未完成：拖放的数据不是工程。",
         [this] {
             // The function runs only when events are processed, so the exception leaves it inside
             // the event loop, not inside this call.
             postToUiThread(view, [] { g_throw(); });
             QCoreApplication::processEvents();
         }},
        {"not a standard exception", [] { throw 42; }, "操作未完成：出现了意外的错误。",
         [this] { frame().executeCommand(kFails); }},
        {"out of memory", [] { throw std::bad_alloc(); }, "操作未完成：内存不足。",
         [this] { frame().executeCommand(kFails); }},
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        // Set before the trigger, because the handlers look up g_throw only when they run.
        g_throw = c.thrower;
        c.trigger();
        EXPECT_EQ(ui.messages(), QStringList{QString::fromUtf8(c.message)}) << c.boundary;
        // The program, its window and the document are still there and take commands.
        const int worked = view->worked;
        // The cases share one view, so the count is compared with its value just before: the first
        // case takes worked from 0 to 1, the sixth from 5 to 6.
        EXPECT_TRUE(frame().executeCommand(kWorks)) << c.boundary;
        EXPECT_EQ(view->worked, worked + 1) << c.boundary;
        EXPECT_EQ(app().documents(), std::vector<DocumentBase*>{document}) << c.boundary;
    }
}

TEST_F(FailureTest, AWorkerThatThrowsReportsOnTheUserInterfaceThread) {
    bool failedRan = false;
    {
        WorkerThread worker;
        worker.start([] { throw lumo::ArchiveError(lumo::ArchiveError::Kind::BadClass, "数据中的记录类名太长。"); }, view,
                     [&] { failedRan = true; });
        // After the join the worker has already thrown, yet nothing may be shown: the report waits
        // for this thread to process its events. failedRan is declared outside the block because
        // the callback holds a reference to it.
        worker.join();
        EXPECT_TRUE(ui.shown.empty()) << "not on the worker";
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("操作未完成：数据中的记录类名太长。")});
    EXPECT_TRUE(failedRan);
    EXPECT_TRUE(frame().executeCommand(kWorks));
}

TEST_F(FailureTest, AnUpdateHandlerThatThrowsDisablesItsCommandQuietly) {
    // The query and the execution each have to cope with the exception from judgeFails; the
    // command counts as disabled and no message appears.
    EXPECT_FALSE(frame().router().query(kJudgeFails).isEnabled());
    EXPECT_FALSE(frame().executeCommand(kJudgeFails));
    EXPECT_EQ(view->worked, 0);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(FailureTest, AReadOrWriteThatThrowsLeavesNoDocumentAndNoChangedFile) {
    g_throw = [] { throw lumo::ArchiveError(lumo::ArchiveError::Kind::BadSchema, "数据中的记录版本无法读取。"); };
    app().addDocumentTemplate(std::make_unique<DocumentTemplate>(
        999, QString::fromUtf8(kDocString), [] { return new ThrowingDocument; }, nullptr, ViewFactory::of<CountingView>()));
    DocumentTemplate& throwing = *app().documentTemplates().back();
    const QString file = writeFile(QStringLiteral("a.lmo"), "the last good copy");
    EXPECT_EQ(throwing.openDocumentFile(file), nullptr);
    // Carries out pending deletions first, so the list compared next would not still hold a
    // document merely waiting to be deleted.
    flushDeletes();
    EXPECT_EQ(app().documents(), std::vector<DocumentBase*>{document}) << "nothing of the failed read is left";
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("操作未完成：数据中的记录版本无法读取。")});

    ui.shown.clear();
    g_throw = [] { throw lumo::FileError("无法写入文件。"); };
    // An empty name makes a new document without reading, so this succeeds although g_throw would
    // throw from onOpenDocument.
    DocumentBase* d = throwing.openDocumentFile(QString());
    ASSERT_NE(d, nullptr);
    // Marked as changed beforehand so that the check after the failed save can tell whether the
    // flag survived.
    d->setModifiedFlag();
    EXPECT_FALSE(d->doSave(file));
    EXPECT_TRUE(d->isModified());
    EXPECT_TRUE(d->pathName().isEmpty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("操作未完成：无法写入文件。")});
    // onSaveDocument throws before writing a byte, so any difference here would come from what
    // doSave does to the target around that call.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the last good copy"));
}

TEST_F(FailureTest, ADialogWhoseOkThrowsStaysOpenWithItsMembersAsTheyWere) {
    g_throw = [] { throw lumo::AmountOverflow("合计", 5000000000LL); };
    NameDialog dialog;
    ui.answerDialog([](DialogBase& d) {
        d.controlAs<QLineEdit>(1010)->setText(QStringLiteral("改过的名字"));
        // OK copies the edited text into name and then throws, so finding the old name afterwards
        // means the dialog restored it.
        d.clickButton(IDOK);
        EXPECT_FALSE(d.hasEnded());
        EXPECT_EQ(static_cast<NameDialog&>(d).name, QStringLiteral("线路")) << "put back";
        // The refused OK leaves the dialog running, so Cancel has to end it and supply the result
        // doModal returns.
        d.clickButton(IDCANCEL);
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(dialog.name, QStringLiteral("线路"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("操作未完成：合计为5000000000，超出了可以保存的范围。")});
}

}  // namespace
}  // namespace fw::test
