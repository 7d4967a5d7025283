// A window shown and given the focus as the window system gives it, for tests of what the
// focused control does.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace fw::test {

// Shows `window`, waits until the window system has made it the active window, and gives
// `focus` the keyboard focus; with no `focus`, the keyboard stays where the window puts it,
// for a test that gives it to its controls itself (with the reason it wants). On an X server
// the activation comes after show(), and a window that went before may still take it away:
// forcing Qt's idea of the active window is not enough there, the window system's own word
// is awaited.
inline ::testing::AssertionResult showFocused(QWidget& window, QWidget* focus) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return ::testing::AssertionFailure() << "the window never became active";
    if (!focus) {
        QApplication::processEvents();
        return ::testing::AssertionSuccess();
    }
    focus->setFocus();
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }))
        return ::testing::AssertionFailure() << "the focus never came to the control";
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

}  // namespace fw::test
