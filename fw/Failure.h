// What becomes of an exception that reaches one of the framework's boundaries: a command
// handler, a timer tick, work posted to the user-interface thread, a worker thread, a
// dialog's OK, the reading and writing of a document. The model throws when a file is
// damaged, a write fails, an amount is too large to store or a transfer is refused; none of
// these may end the program with every open budget, so the boundary shows the message and
// the program goes on with the document as the failed step left it.
#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace fw {

// The text shown for a failure: "操作未完成：" followed by what the exception says.
QString failureMessage(std::exception_ptr error);
// Shows that text through the user-interface service (never throws).
void showFailure(std::exception_ptr error, QWidget* parent = nullptr);

// Runs `work`; an exception that leaves it is shown and swallowed. Returns false when one
// was caught.
template <class Work>
bool guarded(Work&& work, QWidget* parent = nullptr) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        showFailure(std::current_exception(), parent);
        return false;
    }
}

}  // namespace fw
