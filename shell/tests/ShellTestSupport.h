// What the shell's window tests share: a started program (the application with its main
// frame, the shipped system data and a user's data folder of its own) and a few helpers.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "fw/DialogBase.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/QtTestEnvironment.h"
#include "model/Password.h"
#include "model/ProgramFolder.h"
#include "model/SystemData.h"
#include "shell/VordApp.h"

namespace lumo::shell::test {

class StartedProgram : public ::testing::Test {
protected:
    // A password strength the sanitizer build can afford.
    void SetUp() override { setPasswordIterationsForTesting(1000); }
    void TearDown() override {
        setPasswordIterationsForTesting(kPasswordIterations);
        app.reset();
        fw::test::flushDeletes();
        SetUserDataDir({});
        ClearSystemData();
    }

    // Starts the program as main() does, without the welcome picture, opening `files`.
    void start(const QStringList& files = {}) {
        app = std::make_unique<CVordApp>(std::make_unique<QSettings>(dir.filePath("profile.ini"), QSettings::IniFormat));
        CVordApp::Options options;
        options.userDataDir = dir.filePath("user");
        options.welcomeMs = 0;
        options.showMaximized = false;
        ASSERT_TRUE(app->initInstance(files, options));
    }

    QString userFile(const QString& relative) const { return dir.filePath("user/" + relative); }

    QTemporaryDir dir;
    fw::ScriptedUiService ui;
    fw::UiScope scope{ui};
    std::unique_ptr<CVordApp> app;
};

}  // namespace lumo::shell::test
