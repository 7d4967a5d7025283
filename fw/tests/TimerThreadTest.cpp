/*
 * Checks how timer ticks and posted work reach their receivers through Qt's event loop. Ticks go
 * either to the open documents, as a command looked up in their table, or to a plain callback. The
 * timer tests run a local loop until enough ticks have come, with a five-second limit so that a
 * silent timer fails instead of hanging. The thread tests hold work back until processEvents() and
 * look at the state before and after it. The last test follows the application's override cursor
 * through nested guards.
 */
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "fw/DocumentTimer.h"
#include "fw/Threads.h"
#include "fw/WaitCursor.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

constexpr int kTick = 87;

// Shared by all ticking documents, so it shows the order between them; SetUp empties it for each
// test.
std::vector<std::string> g_ticks;

class TickingDocument : public WithCommands<TickingDocument, TextDocument> {
public:
    explicit TickingDocument(std::string name) : name(std::move(name)) {}
    std::string name;
    int ticks = 0;
    // Lets a tick close another document in the middle of notifyAll's walk.
    DocumentBase* closeOnTick = nullptr;
    void onTick() {
        ++ticks;
        g_ticks.push_back(name);
        if (closeOnTick) closeOnTick->onCloseDocument();
    }
    static const CommandTable& commands() {
        static const CommandTable t = handlers().on(kTick, &TickingDocument::onTick);
        return t;
    }
};

class DocumentTimerTest : public ::testing::Test {
protected:
    void SetUp() override { g_ticks.clear(); }
    void TearDown() override { flushDeletes(); }
};

TEST_F(DocumentTimerTest, ATickReachesEveryDocumentNewestFirst) {
    auto* first = new TickingDocument("first");
    auto* second = new TickingDocument("second");
    auto* third = new TickingDocument("third");
    EXPECT_EQ(DocumentTimer::notifyAll(kTick), 3);
    EXPECT_EQ(g_ticks, (std::vector<std::string>{"third", "second", "first"}));

    // A closed document is passed by at once, also when an earlier one closes it.
    g_ticks.clear();
    second->onCloseDocument();
    EXPECT_EQ(DocumentTimer::notifyAll(kTick), 2);
    EXPECT_EQ(g_ticks, (std::vector<std::string>{"third", "first"}));
    g_ticks.clear();
    // The newest document ticks first and closes the oldest before the walk gets there, so the
    // count is 1 although two were open at the start.
    third->closeOnTick = first;
    EXPECT_EQ(DocumentTimer::notifyAll(kTick), 1);
    EXPECT_EQ(g_ticks, (std::vector<std::string>{"third"}));
    third->onCloseDocument();
    flushDeletes();
    EXPECT_TRUE(DocumentBase::openDocuments().empty());
}

TEST_F(DocumentTimerTest, TheTimerTicksInsideAModalLoop) {
    auto* document = new TickingDocument("budget");
    DocumentTimer timer;
    timer.start(5, kTick);
    // A modal dialog or message box runs its own event loop; the ticks go on inside it.
    QEventLoop modal;
    QTimer quit;
    QObject::connect(&quit, &QTimer::timeout, &modal, [&] {
        // Polled beside the ticks, so more than three may have come before the loop ends; hence
        // the check for at least three.
        if (document->ticks >= 3) modal.quit();
    });
    quit.start(1);
    QTimer::singleShot(5000, &modal, &QEventLoop::quit);  // a guard, never reached when it works
    modal.exec();
    EXPECT_GE(document->ticks, 3);
    timer.stop();
    const int ticks = document->ticks;
    // A tick still waiting after stop() would be delivered here and raise the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(document->ticks, ticks);
    document->onCloseDocument();
}

TEST_F(DocumentTimerTest, TheTimerCanWalkAnotherList) {
    int ticks = 0;
    DocumentTimer timer;
    // No document is open here: the callback alone receives the ticks.
    timer.start(1, [&] { ++ticks; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ticks >= 2) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(ticks, 2);
}

TEST_F(DocumentTimerTest, ATickIsNotDeliveredWhileThePreviousOneRuns) {
    int depth = 0, deepest = 0, ticks = 0;
    DocumentTimer timer;
    QEventLoop outer;
    timer.start(1, [&] {
        ++ticks;
        // Counts the ticks in progress: one that came inside another would raise depth to 2, and
        // deepest would keep that after the return.
        deepest = std::max(deepest, ++depth);
        if (ticks == 1) {
            // The first tick shows a message: its modal loop runs for a while.
            QEventLoop message;
            // Thirty milliseconds against an interval of one: the timer falls due many times while
            // the first tick is still inside its loop.
            QTimer::singleShot(30, &message, &QEventLoop::quit);
            message.exec();
        }
        --depth;
        if (ticks == 3) outer.quit();
    });
    QTimer::singleShot(5000, &outer, &QEventLoop::quit);
    outer.exec();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(deepest, 1);
}

TEST(Threads, WorkPostedFromAWorkerRunsOnTheUserInterfaceThread) {
    const std::thread::id uiThread = std::this_thread::get_id();
    // Atomic because the worker writes it; ranOn and done are plain since the posted work sets
    // them on this thread.
    std::atomic<int> progress{0};
    std::thread::id ranOn;
    bool done = false;
    {
        WorkerThread worker;
        QObject context;
        worker.start([&] {
            for (int i = 0; i < 10; ++i) progress = i + 1;
            postToUiThread(&context, [&] {
                ranOn = std::this_thread::get_id();
                done = true;
            });
        });
        // Waits for the worker without handling events, so the posted work is still queued at the
        // next check.
        worker.join();
        EXPECT_FALSE(done) << "not before the event loop runs";
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_EQ(progress, 10);
}

TEST(Threads, WorkForAContextThatIsGoneIsDropped) {
    bool ran = false;
    {
        QObject context;
        // Posted from the user interface thread itself and still queued, not run at once; the
        // context dies before the loop gets to it.
        postToUiThread(&context, [&] { ran = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(WaitCursorTest, TheCursorComesBackWhenTheGuardEnds) {
    // The override cursor belongs to the whole application: one left over from an earlier test
    // would spoil the checks below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner;
            inner.restore();
            // After the inner guard's restore() the wait cursor must still show, for the outer
            // guard is alive.
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace fw::test
