/*
 * Table-driven tests for the functions that turn user-entered names into file names and template
 * names. Rows pair inputs with the exact result or, for templates, with a fragment of the error
 * message. The file name helpers repair bad input by substituting underscores, whereas the
 * template check refuses it and reports why. That check also consults a list of names and a folder
 * on disk, so its test sets up both first.
 */
#include <string>

#include <gtest/gtest.h>

#include "model/DocumentNames.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

// The cost type counts only alongside a project: an empty project with "预" yields the bare title.
// The replace flag shows when all the texts are empty, giving ".lmo" if true and "" if false.
TEST(DocumentNamesTest, ProposedSaveName) {
    struct Case {
        const char* project;
        const char* costType;
        const char* title;
        bool replace;
        const char* proposal;
    } cases[] = {
        {"工程1", "预", "电力造价文件1", true, "工程1-预算"},
        {"A", "概", "", false, "A-概算"},
        {"A", "", "t", true, "A"},
        {"", "预", "电力造价文件1", true, "电力造价文件1"},
        {"", "", "", true, ".lmo"},
        {"", "", "", false, ""},
        {"110kV 线路 #3; (改)", "结", "", true, "110kV 线路 #3; (改)-结算"},  // not cut at unusual characters
        {"一期/二期", "", "", true, "一期_二期"},
        {"..", "", "", true, "__"},
        {"..", "概", "", true, "..-概算"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(proposeSaveName(c.project, c.costType, c.title, c.replace), c.proposal);
    }
}

// A record's name proposed as a file name names a file in the dialog's folder and nowhere else.
TEST(DocumentNamesTest, FileNameOfARecord) {
    // Outer whitespace is trimmed before substitution, so the trailing tab vanishes while the
    // inner newline becomes an underscore. In "../../etc/passwd" each ".." and each slash gives
    // one underscore, hence four in front of "etc".
    const struct {
        std::string name;
        std::string file;
    } cases[] = {
        {"35kV线路本体工程", "35kV线路本体工程"},
        {"  基础工程 ", "基础工程"},
        {"../../etc/passwd", "____etc_passwd"},
        {"a\\b/c", "a_b_c"},
        {"..", "_"},
        {".", "_"},
        {"第一\n第二\t", "第一_第二"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fileNameOf(c.name), c.file) << c.name;
    // A long name is cut at a whole character, with room for the extension.
    const std::string longName(300, 'x');
    EXPECT_EQ(fileNameOf(longName).size(), 200u);
    std::string chinese;
    for (int i = 0; i < 100; ++i) chinese += "线";  // 3 bytes each
    // 66 characters take 198 bytes; a 67th would end at 201, past the 200-byte limit.
    EXPECT_EQ(fileNameOf(chinese).size(), 198u);
}

TEST(DocumentNamesTest, TemplateNames) {
    testing::TempFolder templet;
    // This name is on disk but absent from the list below, so its row reaches the file clash
    // message rather than the name clash one.
    testing::writeFile(templet.file("旧模板.lmt"), "x");
    // "Line" against the entered "line" shows that the comparison ignores case.
    std::vector<std::string> existing = {"送电线路", "Line"};
    struct Case {
        std::string entered;
        std::string name;   // the name used
        const char* error;  // part of the message, empty when accepted
    } cases[] = {
        {"  新线路模板 ", "新线路模板", ""},
        {"35kV 架空线路(山区)", "35kV 架空线路(山区)", ""},
        {"v1.2", "v1.2", ""},
        {"", "", "不能为空"},
        {"   ", "", "不能为空"},
        {"a/b", "a/b", "“/”"},
        {"a\\b", "a\\b", "“/”"},
        {"..", "..", "“..”"},
        {"a..b", "a..b", "“..”"},
        {"a=b", "a=b", "“=”"},
        {"a;b", "a;b", "“;”"},
        {"a\nb", "a\nb", "控制字符"},
        {std::string("a\x01", 2), std::string("a\x01", 2), "控制字符"},
        {"模板\xF0\x9F\x98\x80", "模板\xF0\x9F\x98\x80", "无法保存"},
        {std::string(252, 'x'), "", "太长"},
        {"送电线路", "送电线路", "相同的模板名称已存在，请重新输入!"},
        {"line", "line", "相同的模板名称已存在，请重新输入!"},
        {" 旧模板", "旧模板", "相同的模板文件名已存在，请重新输入!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        TemplateNameCheck check = checkTemplateName(c.entered, existing, templet.path().string());
        // An empty expected name means the returned name is not compared, as in the 252-byte row.
        if (!c.name.empty()) {
            EXPECT_EQ(check.name, c.name);
        }
        if (*c.error) {
            EXPECT_NE(check.error.find(c.error), std::string::npos) << check.error;
        } else {
            EXPECT_TRUE(check.ok()) << check.error;
        }
    }
    // Together with the refused 252-byte row, this pins the longest accepted name at 251 bytes.
    EXPECT_TRUE(checkTemplateName(std::string(251, 'x'), {}, templet.path().string()).ok());
}

}  // namespace
}  // namespace lumo
