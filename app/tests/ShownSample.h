// What the tests of the whole program by the keyboard share: the program started with a copy
// of the shipped sample budget, its windows and commands registered as the program has them, its main frame shown and active; keys
// pressed as the person presses them.
#pragma once

#include <QApplication>
#include <QTest>

#include "app/ProgramParts.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::test {

class ShownSample : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        openSample([] { app::registerProgramParts(); });
        if (HasFatalFailure()) return;
        fw::MainFrameBase* main = app->frame();
        main->resize(1280, 900);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([main] { return main->isActiveWindow(); }));
    }

    // A key as the person presses it, to the control that has the focus, once the idle
    // update has brought the shortcuts up to date.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        app->frame()->updateCommandUi();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the focus is nowhere";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    static QWidget* focus() { return QApplication::focusWidget(); }

    // A second copy of the sample budget opened in a window of its own, which comes in front
    // (null, and the test failed, when it cannot be opened).
    fw::DocumentWindow* openSecond() {
        const QString second = sampleCopy(QStringLiteral("第二.lmo"));
        if (second.isEmpty()) return nullptr;
        app->openDocumentFile(second);
        fw::DocumentWindow* other = app->frame()->activeDocumentWindow();
        EXPECT_NE(other, frame);
        return other != frame ? other : nullptr;
    }
};

}  // namespace lumo::test
