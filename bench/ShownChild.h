// What a program started by startup_bench shares: waiting until its window shows, and the
// line that tells the bench so.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace lumo::bench {

inline constexpr const char* kShownLine = "shown\n";

// Lets the window system show the window and the event queue run dry.
inline void waitUntilShown(QWidget& window) {
    for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// Tells the bench on standard output that the window shows, and ends the process at once:
// what it would do after that is not part of the start.
[[noreturn]] inline void sayShown() {
    const ssize_t written = write(STDOUT_FILENO, kShownLine, std::strlen(kShownLine));
    std::_Exit(written > 0 ? 0 : 1);
}

}  // namespace lumo::bench
