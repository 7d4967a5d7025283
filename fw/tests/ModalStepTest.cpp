#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/DocumentTimer.h"
#include "fw/ModalStep.h"
#include "fw/Threads.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

constexpr int kDeleteRow = 32818;

struct Row {
    std::string name = "导线";
};

// A view that shows the current row. Its delete handler frees the row, asks a question and
// only then clears its pointer, as handlers that confirm after the fact do; its update
// handler reads the current row.
class RowView : public WithCommands<RowView, CountingView> {
public:
    std::unique_ptr<Row> row = std::make_unique<Row>();
    Row* current = row.get();
    bool asking = false;
    int updatesWhileAsking = 0;
    int updatesAfter = 0;
    int postedWhileAsking = 0;
    int postedAfter = 0;

    void onDelete() {
        row.reset();
        // Work for the document, and an idle pass, both due while the question is up.
        postToUiThread(document(), [this] { ++(asking ? postedWhileAsking : postedAfter); });
        Application::instance()->mainFrame()->scheduleCommandUi();
        asking = true;
        messageBox(QStringLiteral("已删除，是否重新计算?"), QString(), Buttons::YesNo, Icon::Question);
        asking = false;
        current = nullptr;
    }
    void onUpdateDelete(CommandState& s) {
        ++(asking ? updatesWhileAsking : updatesAfter);
        s.enable(current && !current->name.empty());
    }
    static const CommandTable& commands() {
        static const CommandTable t = handlers().on(kDeleteRow, &RowView::onDelete).onUpdate(kDeleteRow, &RowView::onUpdateDelete);
        return t;
    }
};

// Runs the event loop until what was due when it was called has had its turn: a zero timer
// (an idle pass), posted work and a tick of a timer of 2 ms started before, each witnessed by
// one of the same kind queued after it. A question kept up this long has seen each of them
// come and, if the step holds it back, wait.
void runWhatIsDue() {
    bool timer = false, posted = false;
    int ticks = 0;
    QTimer::singleShot(0, [&] { timer = true; });
    QMetaObject::invokeMethod(qApp, [&] { posted = true; }, Qt::QueuedConnection);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(2);
    while (!timer || !posted || ticks < 3) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until `done` (the suite's time-out catches a `done` that never comes).
template <class Done>
void runUntil(Done&& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

class ModalStepTest : public FwTest {
protected:
    void SetUp() override {
        FwTest::SetUp();
        frame().commandBars().addToolBar({"常用", {kDeleteRow}});
        addTemplate<RowView>();
        document = app().documentTemplates().front()->openDocumentFile(QString());
        ASSERT_NE(document, nullptr);
        view = static_cast<RowView*>(document->views().front());
        // The question stays up while timers tick and posted work comes due, as it does
        // while a person takes time to answer.
        ui.whileShown = [] { runWhatIsDue(); };
    }
    DocumentBase* document = nullptr;
    RowView* view = nullptr;
};

TEST_F(ModalStepTest, NoUpdateHandlerAndNoPostedWorkRunsInsideAHandlersQuestion) {
    runUntil([&] { return view->updatesAfter > 0; });  // the idle pass runs when nothing is modal
    ui.answer(IDNO);
    ASSERT_TRUE(frame().executeCommand(kDeleteRow));
    EXPECT_EQ(view->updatesWhileAsking, 0);
    EXPECT_EQ(view->postedWhileAsking, 0);
    // Both catch up once the question is gone.
    const int before = view->updatesAfter;
    runUntil([&] { return view->updatesAfter > before && view->postedAfter > 0; });
    runWhatIsDue();
    EXPECT_EQ(view->postedAfter, 1);
    EXPECT_FALSE(frame().commandBars().action(kDeleteRow)->isEnabled());
}

TEST_F(ModalStepTest, WorkForTheDialogInFrontRunsWhileOtherWorkWaits) {
    DialogBase dialog;
    int forDialog = 0, forDocument = 0;
    ui.answerDialog([&](DialogBase& d) {
        postToUiThread(&d, [&] { ++forDialog; });
        postToUiThread(document, [&] { ++forDocument; });
        runWhatIsDue();
        EXPECT_EQ(forDialog, 1) << "a worker's progress reaches the dialog that waits for it";
        EXPECT_EQ(forDocument, 0);
        return IDCANCEL;
    });
    ui.whileShown = nullptr;
    dialog.doModal();
    runUntil([&] { return forDocument > 0; });
    runWhatIsDue();
    EXPECT_EQ(forDocument, 1);
}

// An estimator may leave any question or dialog open for an hour (是否保存?, 字体, 打印): it
// only waits for the person, and the auto-save ticks go on in its event loop. A run of work
// that lets events through (a print run between its pages) and a worker may have a document
// half-way through a change: the ticks wait for their end.
TEST_F(ModalStepTest, TheDocumentTimerTicksOnInEveryQuestionAndDialogButNotInARunOrWhileAWorkerWorks) {
    const char* phase = "before";
    std::map<std::string, int> ticks;
    DocumentTimer timer;
    timer.start(2, [&] { ++ticks[phase]; });
    QPrinter printer;
    struct Case {
        const char* question;
        std::function<void()> ask;
    } questions[] = {
        {"message box",
         [] { messageBox(QStringLiteral("是否保存对 a.lmo 的更改?"), QString(), Buttons::YesNoCancel, Icon::Question); }},
        {"font dialog", [] {
             QFont font;
             fw::ui().chooseFont(font);
         }},
        {"colour dialog", [] {
             QColor colour(Qt::red);
             fw::ui().chooseColor(colour);
         }},
        {"print dialog", [&] { fw::ui().choosePrinter(printer, UiService::PrinterDialog::Print); }},
        {"page set-up", [&] { fw::ui().choosePrinter(printer, UiService::PrinterDialog::Setup); }},
        {"print preview", [&] { fw::ui().showPrintPreview(printer, [](QPrinter*) {}); }},
        {"open file dialog", [] {
             QString path;
             fw::ui().openFileName(FileRequest{}, path);
         }},
        {"save file dialog", [] {
             QString path;
             fw::ui().saveFileName(FileRequest{}, path);
         }},
        {"dialog", [] {
             DialogBase dialog;
             dialog.doModal();
         }},
        {"question in a dialog", [&] {
             phase = "dialog around the question";
             DialogBase dialog;
             dialog.doModal();
         }},
    };
    ui.answerDialog([](DialogBase&) { return IDCANCEL; });
    ui.answerDialog([&](DialogBase&) {
        phase = "question in a dialog";
        messageBox(QStringLiteral("是否保存?"), QString(), Buttons::YesNo, Icon::Question);
        return IDCANCEL;
    });
    for (const Case& c : questions) {
        phase = c.question;
        c.ask();
        phase = "between";
        EXPECT_GT(ticks[c.question], 0) << "the ticks stood still while the " << c.question << " was up";
    }

    // A run of work: it lets events through, as a print run does between its pages.
    phase = "run";
    {
        QObject progress;
        ModalStep run(&progress);
        runWhatIsDue();
    }
    std::atomic<bool> release{false};
    WorkerThread worker;
    phase = "worker";
    worker.start([&] {
        while (!release) std::this_thread::yield();
    });
    runWhatIsDue();
    release = true;
    worker.join();
    phase = "after";
    EXPECT_EQ(ticks["run"], 0);
    EXPECT_EQ(ticks["worker"], 0);
    runUntil([&] { return ticks["after"] > 0; });
}

// A document that asks for its password while it is read and whose save fails with a
// message; each time it notes whether the hourglass came back after its question.
class AskingDocument : public TextDocument {
public:
    bool waitCursorAfterQuestion = false;
    bool onOpenDocument(const QString& path) override {
        messageBox(QStringLiteral("请输入密码"), QString(), Buttons::OkCancel, Icon::Question);
        waitCursorAfterQuestion = QGuiApplication::overrideCursor() != nullptr;
        return TextDocument::onOpenDocument(path);
    }
    bool onSaveDocument(const QString&) override {
        messageBox(QStringLiteral("无法写入文件。"));
        return false;
    }
};

TEST_F(ModalStepTest, TheDocumentsOwnQuestionsShowTheNormalCursorOverTheMainFrame) {
    ui.whileShown = nullptr;
    app().addDocumentTemplate(std::make_unique<DocumentTemplate>(
        999, QString::fromUtf8(kDocString), [] { return new AskingDocument; }, nullptr, ViewFactory::of<CountingView>()));
    ui.answer(IDOK);
    auto* d = static_cast<AskingDocument*>(
        app().documentTemplates().back()->openDocumentFile(writeFile(QStringLiteral("a.lmo"), "budget")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->waitCursorAfterQuestion) << "the hourglass comes back for the rest of the read";
    d->setModifiedFlag();
    EXPECT_FALSE(d->doSave(path(QStringLiteral("b.lmo"))));
    // Closing asks whether to save: a question of the program's own, without a parent.
    ui.answer(IDCANCEL);
    d->onFileClose();

    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_EQ(ui.shown[2].text, QStringLiteral("是否保存对 %1 的更改?").arg(d->pathName()));
    for (const auto& shown : ui.shown) {
        EXPECT_FALSE(shown.waitCursor) << shown.text.toStdString();
        EXPECT_EQ(shown.parent, &frame()) << shown.text.toStdString();
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace fw::test
