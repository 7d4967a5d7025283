// One QApplication for the whole test program, and helpers shared by the tests.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "fw/ScriptedUiService.h"
#include "fw/UiService.h"

// Failed expectations print texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace fw::test {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Offscreen, unless the run names a platform: the test script runs the program once
        // more on an X server, where windows are mapped, activated and parented as on a
        // desktop.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fw_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("LUMO"));
        // Under every test's own script: a question no test expected is answered with
        // Cancel instead of opening a window that waits for a click.
        setUi(&fallback_);
    }
    void TearDown() override {
        setUi(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

private:
    ScriptedUiService fallback_;
    std::unique_ptr<QApplication> app_;
};

// Deletes what was handed to deleteLater, as the event loop would.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs the event loop for `ms` milliseconds, as the loop of a window that stays up that long
// would (timers fire, posted work and idle passes are due).
inline void spinEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace fw::test
