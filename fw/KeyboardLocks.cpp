#include "fw/KeyboardLocks.h"

#include <QGuiApplication>

#ifdef LUMO_HAVE_X11
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#endif

namespace fw {

#ifdef LUMO_HAVE_X11
namespace {

// Where the keyboard extension keeps the lamps of the three lock keys: the bit of each
// named indicator in the indicator state, -1 for a lamp the server does not name.
struct LampBits {
    int caps = -1;
    int num = -1;
    int scroll = -1;
};

int lampBit(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    int index = -1;
    if (atom == None || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr)) return -1;
    return index >= 0 && index < 32 ? index : -1;
}

const LampBits& lampBits(Display* display) {
    // Looked up once: the names and places of the lamps do not change while the program runs.
    static Display* known = nullptr;
    static LampBits bits;
    if (known != display) {
        known = display;
        bits = {lampBit(display, "Caps Lock"), lampBit(display, "Num Lock"), lampBit(display, "Scroll Lock")};
    }
    return bits;
}

}  // namespace
#endif

std::optional<KeyboardLocks> keyboardLocks() {
#ifdef LUMO_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    const LampBits& bits = lampBits(display);
    unsigned int state = 0;
    if ((bits.caps < 0 && bits.num < 0 && bits.scroll < 0) || XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;  // a server without the keyboard extension
    auto lit = [state](int bit) { return bit >= 0 && (state & (1u << bit)) != 0; };
    return KeyboardLocks{lit(bits.caps), lit(bits.num), lit(bits.scroll)};
#else
    return std::nullopt;
#endif
}

}  // namespace fw
