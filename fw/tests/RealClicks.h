// Clicks as a person makes them, for window tests on a real X server: delivered to the
// top-level window at a point, as the X server delivers them, so they reach whatever is
// there (a hidden or covered control gets nothing).
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

#include "fw/tests/QtTestEnvironment.h"

namespace fw::test {

// A left click on `control`, at `at` in its coordinates (else its middle).
inline void clickOn(QWidget* control, std::optional<QPoint> at = {}) {
    QWidget* top = control->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(top, at.value_or(control->rect().center())));
}

// A click on `button` once its command has made it enabled, within `ms` milliseconds; false
// when it stays disabled (and nothing is clicked).
inline bool clickWhenEnabled(QWidget* button, int ms = 3000) {
    QElapsedTimer waited;
    waited.start();
    while (!button->isEnabled() && waited.elapsed() < ms) spinEventLoop(20);
    if (!button->isEnabled()) return false;
    clickOn(button);
    return true;
}

}  // namespace fw::test
