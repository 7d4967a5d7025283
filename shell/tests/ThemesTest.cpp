/*
 * Checks how a colour theme is looked up and how the chosen one is stored. The lookups between
 * name, number and menu command must agree in both directions. The stored choice is read from the
 * user's settings file first, then from the installed one, then from a default, and storing writes
 * to the user's folder alone. Two temporary folders stand in for the installation and the user's
 * data.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "model/ProgramFolder.h"
#include "model/SettingsFile.h"
#include "model/tests/TempFolder.h"
#include "res/CommandIds.h"
#include "shell/Themes.h"

namespace lumo::shell {
namespace {

namespace fs = std::filesystem;
using lumo::testing::TempFolder;
using lumo::testing::writeFile;

TEST(ThemesTest, NamesNumbersAndCommands) {
    struct Case {
        const char* name;
        int number;
        int command;
    };
    const Case cases[] = {{"OfficeXP", 0, ID_THEME_OFFICEXP},
                          {"Office2000", 1, ID_THEME_OFFICE2000},
                          {"Office2003", 2, ID_THEME_OFFICE2003},
                          {"NativeWinXP", 3, ID_THEME_NATIVEXP}};
    for (const Case& c : cases) {
        EXPECT_EQ(themeFromName(c.name), c.number) << c.name;
        EXPECT_STREQ(themeInfo(c.number).name, c.name);
        EXPECT_EQ(themeFromCommand(c.command), c.number) << c.name;
        EXPECT_EQ(themeInfo(c.number).commandId, c.command);
    }
    // Names are stored exactly; anything else is no theme, so nothing changes.
    for (const char* unknown : {"", "officexp", "Office 2003", "Luna", "OfficeXP "})
        EXPECT_FALSE(themeFromName(unknown).has_value()) << unknown;
    // A command id that belongs to no theme gives an empty result, not a default theme.
    EXPECT_FALSE(themeFromCommand(32881).has_value());
}

class StoredThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied before setenv runs, because the pointer getenv returns may no longer
        // be valid afterwards.
        if (const char* old = std::getenv("LUMO_HOME")) oldHome_ = old;
        ::setenv("LUMO_HOME", program.path().c_str(), 1);
        fs::create_directories(program.path() / "sysdata");
        SetUserDataDir(user.path().string());
    }
    void TearDown() override {
        SetUserDataDir({});
        // An empty oldHome_ means there was nothing to restore, so the variable is removed and
        // later tests do not see this test's folder.
        if (oldHome_.empty())
            ::unsetenv("LUMO_HOME");
        else
            ::setenv("LUMO_HOME", oldHome_.c_str(), 1);
    }
    TempFolder program;
    TempFolder user;
    std::string oldHome_;
};

TEST_F(StoredThemeTest, TheUsersChoiceWinsAndTheInstallationIsNotWritten) {
    EXPECT_EQ(readStoredThemeName(), "OfficeXP");  // no file at all
    // The steps build on each other: default, then the installed file, then the user's own choice
    // over it.
    writeFile(program.file("sysdata/sysset.dat"), "[interface]\r\nmain=Office2000\r\n");
    EXPECT_EQ(readStoredThemeName(), "Office2000");

    storeTheme(kThemeOffice2003);
    EXPECT_EQ(readStoredThemeName(), "Office2003");
    CSettingsFile installed;
    ASSERT_EQ(installed.Open(program.file("sysdata/sysset.dat"), false), 1);
    EXPECT_EQ(installed.GetValue("interface", "main", ""), "Office2000");
    EXPECT_TRUE(fs::is_regular_file(user.path() / "sysdata" / "sysset.dat"));
}

}  // namespace
}  // namespace lumo::shell
