// The timer that sends a command to every open document, the newest first (the
// auto-save tick). It is a timer of the user-interface thread; a tick is delivered only
// after the previous one has been handled. It ticks on while a message box, a file, font,
// colour or printer dialog, a print preview or a dialog run modally is up (the event loop of
// each runs it), and never during a run of work that lets events through (a print run: see
// fw/ModalStep.h) or while a worker works (see fw/Threads.h), which may have a document
// half-way through a change. An exception that leaves a tick is shown.
#pragma once

#include <QObject>

#include <functional>

namespace fw {

class DocumentTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DocumentTimer() override;

    // Every tick sends the command to the open documents (notifyAll).
    void start(int intervalMs, int commandId);
    // Every tick runs `tick` instead: the program's own list of documents can be walked
    // this way (the model keeps one that also holds documents without a window).
    void start(int intervalMs, std::function<void()> tick);
    void stop();
    bool isActive() const { return timerId_ != 0; }
    int commandId() const { return commandId_; }

    // Sends the command to every open document, the newest first, and returns how many
    // documents it reached. A document closed by an earlier one's handler is passed by.
    static int notifyAll(int commandId);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int timerId_ = 0;
    int commandId_ = 0;
    bool ticking_ = false;
    std::function<void()> tick_;
};

}  // namespace fw
