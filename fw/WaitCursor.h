// The hourglass while something long runs on the user-interface thread. A question asked
// meanwhile (a password while a budget is read, a failed save) shows the normal cursor:
// every modal step takes the hourglass down and puts it back after (fw/ModalStep.h).
#pragma once

namespace fw {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Puts the normal cursor back before the guard ends (before a message box, say).
    void restore();

private:
    bool active_ = false;
};

}  // namespace fw
