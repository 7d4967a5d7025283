#include "fw/DocumentTimer.h"

#include <QPointer>
#include <QTimerEvent>

#include <vector>

#include "fw/DocumentBase.h"
#include "fw/Failure.h"
#include "fw/ModalStep.h"
#include "fw/Threads.h"

namespace fw {

DocumentTimer::~DocumentTimer() { stop(); }

void DocumentTimer::start(int intervalMs, int commandId) {
    start(intervalMs, [commandId] { notifyAll(commandId); });
    commandId_ = commandId;
}

void DocumentTimer::start(int intervalMs, std::function<void()> tick) {
    stop();
    commandId_ = 0;
    tick_ = std::move(tick);
    timerId_ = startTimer(intervalMs, Qt::PreciseTimer);
}

void DocumentTimer::stop() {
    if (timerId_) killTimer(timerId_);
    timerId_ = 0;
}

int DocumentTimer::notifyAll(int commandId) {
    std::vector<QPointer<DocumentBase>> documents;
    for (DocumentBase* d : DocumentBase::openDocuments()) documents.emplace_back(d);
    int reached = 0;
    for (const auto& d : documents) {
        if (!d || d->isClosing()) continue;
        d->sendCommand(commandId);
        ++reached;
    }
    return reached;
}

void DocumentTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_ || !tick_) return;
    // A tick whose handler shows a message runs an event loop of its own, in which the
    // timer fires again; those ticks are skipped, so no document is re-entered. So are the
    // ticks during a run of work that lets events through (a print run) and while a worker
    // works: an auto-save must not write a document then. A question or a dialog only waits
    // for the person: the ticks go on while it is open, so that an hour spent in a dialog, or
    // before a question nobody answers, is auto-saved like any other.
    if (ticking_ || !ModalStep::documentsWhole() || WorkerThread::anyRunning()) return;
    ticking_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ticking_};
    guarded(tick_);
}

}  // namespace fw
