#include "fw/Threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <exception>
#include <utility>
#include <vector>

#include "fw/Failure.h"
#include "fw/ModalStep.h"

namespace fw {

namespace {

struct HeldWork {
    QPointer<QObject> context;
    std::function<void()> work;
};

// Work that arrived while a modal step ran; only the user-interface thread touches it.
// Workers started and not yet joined; started and joined on the user-interface thread.
std::atomic<int> g_workers{0};

std::vector<HeldWork>& held() {
    static std::vector<HeldWork> waiting;
    return waiting;
}

void deliver(QObject* context, std::function<void()> work);

void post(QObject* context, std::function<void()> work) {
    QMetaObject::invokeMethod(
        context, [context, work = std::move(work)]() mutable { deliver(context, std::move(work)); },
        Qt::QueuedConnection);
}

void deliver(QObject* context, std::function<void()> work) {
    if (!ModalStep::allows(context)) {
        held().push_back({QPointer<QObject>(context), std::move(work)});
        return;
    }
    guarded(work);
}

}  // namespace

void postToUiThread(QObject* context, std::function<void()> work) {
    QObject* target = context ? context : QCoreApplication::instance();
    if (!target) return;
    post(target, std::move(work));
}

void releaseHeldWork() {
    std::vector<HeldWork> waiting = std::move(held());
    held().clear();
    for (HeldWork& h : waiting)
        if (h.context) post(h.context, std::move(h.work));
}

void WorkerThread::start(std::function<void()> work, QObject* context, std::function<void()> failed) {
    join();
    thread_ = std::thread([work = std::move(work), context, failed = std::move(failed)] {
        try {
            work();
        } catch (...) {
            // The worker may not touch a window; the message goes to the user-interface
            // thread, and the thread ends here.
            postToUiThread(context, [error = std::current_exception(), failed] {
                showFailure(error);
                if (failed) failed();
            });
        }
    });
    ++g_workers;
}

void WorkerThread::join() {
    if (!thread_.joinable()) return;
    thread_.join();
    --g_workers;
}

bool WorkerThread::anyRunning() { return g_workers.load() > 0; }

}  // namespace fw
