#include "fw/Threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace fw {

void postToUiThread(QObject* context, std::function<void()> work) {
    QObject* target = context ? context : QCoreApplication::instance();
    if (!target) return;
    QMetaObject::invokeMethod(target, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void WorkerThread::start(std::function<void()> work) {
    join();
    thread_ = std::thread(std::move(work));
}

void WorkerThread::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace fw
