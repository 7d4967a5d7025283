// Small documents, views and windows for the framework's tests, and a fixture with an
// application, a scripted user-interface service and a main frame.
#pragma once

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/Application.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentTemplate.h"
#include "fw/DocumentWindow.h"
#include "fw/FileNames.h"
#include "fw/MainFrameBase.h"
#include "fw/PaneSplitter.h"
#include "fw/ScriptedUiService.h"
#include "fw/UiService.h"
#include "fw/ViewBase.h"
#include "fw/tests/QtTestEnvironment.h"

namespace fw::test {

// A document whose file is one line of text; a file that says "damaged" does not read.
class TextDocument : public DocumentBase {
public:
    std::string text = "new";
    int saves = 0;

    bool onOpenDocument(const QString& path) override {
        // By the name's bytes, as the program's documents open a name from a Windows machine.
        std::FILE* file = std::fopen(fileNameBytes(path).c_str(), "rb");
        QFile f;
        if (!file) return false;
        if (!f.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            std::fclose(file);
            return false;
        }
        const QByteArray bytes = f.readAll();
        if (bytes.startsWith("damaged")) {
            messageBox(QStringLiteral("文件已损坏"));
            return false;
        }
        text = bytes.toStdString();
        return true;
    }
    bool onSaveDocument(const QString& path) override {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(text.data(), qsizetype(text.size()));
        ++saves;
        return true;
    }
};

// A view that counts its updates.
class CountingView : public ViewBase {
public:
    int initialUpdates = 0;
    int updates = 0;
    void onInitialUpdate() override {
        ++initialUpdates;
        ViewBase::onInitialUpdate();
    }
    void onUpdate(ViewBase* sender, const lumo::ChangeHint& hint) override {
        ++updates;
        ViewBase::onUpdate(sender, hint);
    }
};

class OtherView : public CountingView {};

// A document window of two views side by side in a pane splitter, as a budget window holds
// its tree beside its content view.
template <class Left, class Right>
class SideBySideWindow : public DocumentWindow {
public:
    using DocumentWindow::DocumentWindow;
    PaneSplitter* splitter = nullptr;
    bool onCreateClient(const ViewContext& context, const ViewFactory&) override {
        splitter = new PaneSplitter(1, 2);
        setClient(splitter);
        return splitter->createView(0, 0, ViewFactory::of<Left>(), QSize(200, 100), &context) &&
               splitter->createView(0, 1, ViewFactory::of<Right>(), QSize(100, 100), &context);
    }
};

inline const char* kDocString = "\n电力造价文件\nLUMO\nLUMO电力造价文件 (*.lmo)\n.lmo\nLUMO.Document\nLUMO电力造价文件";

class FwTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<QTemporaryDir>();
        app_ = std::make_unique<Application>(
            QStringLiteral("LUMO"), 4,
            std::make_unique<QSettings>(dir_->filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
        scope_ = std::make_unique<UiScope>(ui);
    }
    void TearDown() override {
        frame_.reset();
        flushDeletes();
        app_.reset();
        flushDeletes();
        scope_.reset();
    }

    Application& app() { return *app_; }

    MainFrameBase& frame() {
        if (!frame_) {
            frame_ = std::make_unique<MainFrameBase>();
            frame_->setAppTitle(QStringLiteral("LUMO2006电力造价"));
            app_->setMainFrame(frame_.get());
            frame_->resize(800, 600);
            frame_->show();
        }
        return *frame_;
    }

    // A template of text documents in windows with one view of class V.
    template <class V = CountingView>
    DocumentTemplate& addTemplate(const MenuTable* menu = nullptr,
                                  DocumentTemplate::WindowMaker makeWindow = nullptr) {
        return app_->addDocumentTemplate(std::make_unique<DocumentTemplate>(
            999, QString::fromUtf8(kDocString), [] { return new TextDocument; }, std::move(makeWindow),
            ViewFactory::of<V>(), menu));
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    QString path(const QString& name) const { return dir_->filePath(name); }

    ScriptedUiService ui;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<UiScope> scope_;
    std::unique_ptr<MainFrameBase> frame_;
};

}  // namespace fw::test
