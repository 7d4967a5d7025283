// A modal dialog as a person meets one: shown over the active window, it takes the focus
// and the activation, as a file dialog does, and is closed by the person once it has them.
// For tests of what the window behind it has afterwards.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace fw::test {

inline void runRealDialog() {
    QDialog dialog(QApplication::activeWindow());
    auto* edit = new QLineEdit(&dialog);
    dialog.resize(300, 80);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), edit);
        dialog.accept();
    });
    dialog.exec();
}

}  // namespace fw::test
