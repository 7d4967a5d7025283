// The state of the keyboard's lock keys (Caps Lock, Num Lock, Scroll Lock), for the status
// bar's indicators.
#pragma once

#include <optional>

namespace fw {

struct KeyboardLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The lamps of the lock keys as the window system shows them: on X11 the keyboard
// extension's named indicators. Nothing where the platform cannot tell (Wayland, the
// offscreen platform, a server without the extension).
std::optional<KeyboardLocks> keyboardLocks();

}  // namespace fw
