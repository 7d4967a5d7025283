// The fixtures of the budget document's tests (VordDocTest.cpp, VordDocShareTest.cpp): a program
// folder of its own, budgets in a test folder, the person's answers scripted; and budgets on a
// share.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Password.h"
#include "model/RecordClasses.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/TempFolder.h"

namespace lumo::vorddoc_tests {

using testing::TempFolder;
using testing::writeFile;

inline std::string gbkLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += utf8ToGbk(line) + "\r\n";
    return text;
}

// A program folder of its own for each test: sysdata/Grid.dat with two grids, a Templet
// folder, the terrain rows of vord.dat in the lookup lists, and a password strength the
// sanitizer build can afford.
class VordDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("LUMO_HOME")) oldHome_ = old;
        ::setenv("LUMO_HOME", home.path().c_str(), 1);
        setPasswordIterationsForTesting(1000);
        ClearSystemData();
        g_vord_TerrainKeys = {"平地", "丘陵"};
        g_vord_TerrainValues = {"1,1,0,0,0,0,0", "2,2,10,20,30,40,50"};
        std::filesystem::create_directories(home.path() / "sysdata");
        std::filesystem::create_directories(home.path() / "Templet");
        writeFile(home.file("sysdata/Grid.dat"),
                  gbkLines({"[表格]", "1=65,26,18,0,1,1,1,0,0,0,255,255,255,杆塔", "2=65,30,20,1,2,2,1,0,0,0,255,255,255,杆塔基础",
                            "[杆塔Grid]", "杆号=80,0,0,1,gh,textbox,0", "名称=120,0,0,1,mc,textbox,0,0,0,0,255,255,255",
                            "[杆塔基础Grid]", "基础型式=100,0,0,1,jcmc,listbox,0"}));
    }
    void TearDown() override {
        ClearSystemData();
        setPasswordIterationsForTesting(kPasswordIterations);
        if (oldHome_.empty())
            ::unsetenv("LUMO_HOME");
        else
            ::setenv("LUMO_HOME", oldHome_.c_str(), 1);
    }

    std::unique_ptr<CVordDoc> newDoc() {
        auto doc = std::make_unique<CVordDoc>();
        doc->setPrompter(&prompter);
        return doc;
    }

    // A saved budget at `name` in the test folder, with the sample records and `password`.
    std::string savedBudget(const std::string& name, const std::string& password = {}) {
        CVordDoc doc;
        testing::fillSampleBudget(doc, {20, 3});
        doc.m_strPassword = password;
        std::string path = files.file(name);
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : prompter.shown) texts.push_back(shown.text);
        return texts;
    }

    NewDocumentChoices choices(const std::string& templatePath = {}) {
        NewDocumentChoices c;
        c.projectName = "新建电力概预算";
        c.searchNumber = "JS-01";
        c.voltageLevel = "35KV";
        c.costType = "预";
        c.templatePath = templatePath;
        c.templateText = templatePath.empty() ? "" : "送电线路";
        c.normLibrary = "DE2018";
        c.materialLibrary = "ZC2018";
        c.docType = 1;
        return c;
    }

    TempFolder home;   // the program folder
    TempFolder files;  // where the tests keep their budgets
    ScriptedPrompter prompter;

private:
    std::string oldHome_;
};

// Budgets in a folder that sshfs mounts, as a share of another computer is (SshfsShare.h):
// `served` is the folder on the server, mounted at points of the test folder.
// Budgets in a folder that sshfs mounts, as a share of another computer is (SshfsShare.h):
// `served` is the folder on the server, mounted at points of the test folder.
class VordDocShareTest : public VordDocTest {
protected:
    void SetUp() override {
        VordDocTest::SetUp();
        if (!testing::SshfsShare::available())
            GTEST_SKIP() << testing::kNoSshfs;
        std::filesystem::create_directory(served);
    }

    // The served folder mounted at the test folder's `point`.
    std::unique_ptr<testing::SshfsShare> mount(const std::string& point) {
        return std::make_unique<testing::SshfsShare>(files, served, files.file(point));
    }

    // The questions 保存 asked, without the file dialog's.
    std::vector<std::string> saveQuestions() const {
        std::vector<std::string> asked;
        for (const std::string& question : prompter.asked)
            if (question.rfind("saveAs:", 0) != 0) asked.push_back(question);
        return asked;
    }

    const std::string served = files.file("served");
};

}  // namespace lumo::vorddoc_tests
