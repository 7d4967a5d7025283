// Windows that fit their screen: a window is never larger, nor allowed to be made larger, than
// the screen's available area (the screen less its panels), title bar and frame included. A
// layout's minimum (texts and controls at a large scale, on a dense or a small screen) may
// ask for more; the window then fits and its layout gives the controls less than they ask,
// rather than put part of the window, with its buttons, out of reach.
#pragma once

#include <QObject>

class QWidget;

namespace fw {

// Holds `window` to its screen's available area: its minimum size, its size and its place.
// Nothing changes for a window that fits.
void fitToScreen(QWidget* window);

// Fits every window and dialog to its screen as it is shown (the application installs one on
// the application object).
class ScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace fw
