// The hourglass while something long runs on the user-interface thread.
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
