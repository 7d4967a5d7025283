// What the shell's window tests share: a started program (the application with its main
// frame, the shipped system data and a user's data folder of its own) and a few helpers.
#pragma once

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "fw/DialogBase.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/QtTestEnvironment.h"
#include "model/Password.h"
#include "model/ProgramFolder.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/NodeViews.h"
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

    // A writable copy of the shipped sample budget in the test's folder, so a save harms
    // nothing that ships; empty (and the test failed) when it cannot be made.
    QString sampleCopy(const QString& name = QStringLiteral("示例.lmo")) const {
        const QString sample = QString::fromStdString(appPath("examples/35kV示例线路工程.lmo"));
        const QString copy = dir.filePath(name);
        if (!QFile::copy(sample, copy)) {
            ADD_FAILURE() << "cannot copy " << sample.toStdString();
            return {};
        }
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }
    // What the file at `path` holds (empty when it cannot be read).
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    fw::ScriptedUiService ui;
    fw::UiScope scope{ui};
    std::unique_ptr<CVordApp> app;
};

// The program started with a copy of the shipped sample budget open in a budget window, the
// test's own views registered first.
class SampleBudgetWindow : public StartedProgram {
protected:
    void openSample(const std::function<void()>& registerViews) {
        StartedProgram::SetUp();
        registerViews();
        const QString copy = sampleCopy();
        ASSERT_FALSE(copy.isEmpty());
        start();
        app->openDocumentFile(copy);
        frame = qobject_cast<CChildFrame*>(app->frame()->activeDocumentWindow());
        ASSERT_NE(frame, nullptr) << ui.messages().join('\n').toStdString();
        frame->resize(1000, 700);
        doc = &frame->budget()->vordDoc();
    }
    void TearDown() override {
        resetNodeViews();
        StartedProgram::TearDown();
    }

    HTreeView* tree() const { return frame->GetTreeView(); }
    bool modified() const { return frame->budget()->isModified(); }

    // The first item node under the estimate, depth first, whose item passes `wanted`.
    TreeNode* findItem(const std::function<bool(const xm&)>& wanted, TreeNode* node = nullptr) const {
        if (!node) node = tree()->estimateNode();
        for (int i = 0; i < node->childCount(); ++i) {
            TreeNode* child = node->child(i);
            if (const xm* item = child->recordAs<xm>(); item && wanted(*item)) return child;
            if (TreeNode* found = findItem(wanted, child)) return found;
        }
        return nullptr;
    }

    CChildFrame* frame = nullptr;
    CVordDoc* doc = nullptr;
};

}  // namespace lumo::shell::test
