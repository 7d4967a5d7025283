/*
 * Exercises LibrarySelection, which opens a norm, material or generation library and offers its
 * chapters as a tree and the rows of a node or of a search as a list. The tests open a library by
 * default code, by entry index or by name, then select nodes or search, and read the result back
 * through tree(), rows() and currentName(). Questions and failure messages both land in the
 * fixture's scripted questions, so their number and order can be checked along with their wording.
 * Node pointers handed to selectNode() come from the tree of the library shown, so a library has
 * to be open first.
 */
#include "project/LibrarySelection.h"

#include <gtest/gtest.h>

#include "model/NormRecords.h"
#include "project/tests/LibraryFixture.h"

namespace lumo::project {
namespace {

class LibrarySelectionTest : public test::LibraryFixture {
protected:
    // Flattens the tree depth first, a node before its children. Each level of recursion puts two
    // more spaces before the lines it gets from below, so a section is indented by two and its
    // sub-item by four.
    static std::vector<std::string> captions(const std::vector<LibraryNode>& nodes) {
        std::vector<std::string> out;
        for (const LibraryNode& n : nodes) {
            out.push_back(n.caption);
            for (const std::string& c : captions(n.children)) out.push_back("  " + c);
        }
        return out;
    }
    static std::vector<std::string> names(const LibrarySelection& s) {
        std::vector<std::string> out;
        for (const auto& r : s.rows()) out.push_back(r->demc);
        return out;
    }
    // Reads the library's own record through the tree and not the listed copies, so it tells which
    // library is in place. The tree is indexed with at(), so a missing chapter or section throws
    // instead of reading past the end.
    static std::string firstName(const LibrarySelection& s) {
        const LibraryNode& section = s.tree().at(0).children.at(0);
        return section.section->Ade.at(0)->demc;
    }

    // Lives in the fixture, so it outlives the selections that the tests build on it. Its messages
    // add up over a test, which is why some tests clear it before the step they check.
    ScriptedWindowQuestions questions;
};

TEST_F(LibrarySelectionTest, TheTreeShowsChaptersAndSectionsWithTheirMarks) {
    LibrarySelection norms(LibraryKind::Norm, questions);
    ASSERT_TRUE(norms.openDefault("XL"));
    EXPECT_EQ(norms.currentName(), "线路定额");
    // Marks belong to single nodes: the second chapter has both × and [∑], its section has
    // neither, and the sub-item below has [∑] again.
    EXPECT_EQ(captions(norms.tree()),
              (std::vector<std::string>{"一、土石方工程", "  1 坑挖方", "× 二、[∑]基础工程", "  2 基础", "    2.1 [∑]浇制"}));
    EXPECT_TRUE(questions.shown.empty());

    // The generation dialog marks no chapter left out.
    LibrarySelection generation(LibraryKind::Generation, questions);
    ASSERT_TRUE(generation.loadEntry(0));
    EXPECT_EQ(captions(generation.tree()), (std::vector<std::string>{"一、架空线路", "  1 运输"}));
}

TEST_F(LibrarySelectionTest, ALibraryThatCannotBeReadChangesNothing) {
    struct Case {
        const char* name;  // the entry picked
        std::string message;
    };
    const std::string dek = home.file("dek/");
    // An entry without a path and a name that is not in the list get the same wording, with the
    // name asked for put between the brackets.
    const Case cases[] = {
        {"缺文件", "文件打开错误!\n定额库文件[" + dek + "missing.dek]无法打开!"},
        {"坏文件", "定额库文件[" + dek + "bad.dek]已损坏"},
        {"无路径", "定额库[无路径]的文件路径为空,故无法打开"},
        {"不在列表中", "定额库[不在列表中]的文件路径为空,故无法打开"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibrarySelection norms(LibraryKind::Norm, questions);
        ASSERT_TRUE(norms.openDefault("XL"));
        // The pointer is kept to show that a failed choice leaves the very same library object in
        // place, not a freshly read equal one.
        const CVordDoc* shown = norms.library();
        norms.selectNode(&norms.tree()[0].children[0]);
        questions.shown.clear();
        // Agrees to close the current library. Without this yes the choice would end at the
        // question and the file would not be tried.
        questions.answer(true);

        EXPECT_FALSE(norms.choose(c.name));

        // The first message is the question about closing the current library, the second is the
        // failure itself.
        ASSERT_EQ(questions.shown.size(), 2u);
        EXPECT_EQ(questions.shown[1].text.substr(0, c.message.size()), c.message);
        EXPECT_EQ(norms.currentName(), "线路定额");
        EXPECT_EQ(norms.library(), shown);
        // Goes through the tree again after the failure, so the nodes must still lead to the
        // records of the library that stayed.
        EXPECT_EQ(firstName(norms), "人工挖坑");
        EXPECT_EQ(norms.rows().size(), 2u) << "the list stays";
    }
}

TEST_F(LibrarySelectionTest, ChoosingAnotherLibraryAsksFirst) {
    LibrarySelection norms(LibraryKind::Norm, questions);
    EXPECT_TRUE(norms.choose("线路定额")) << "nothing shown yet: nothing to ask";
    EXPECT_TRUE(questions.shown.empty());
    EXPECT_FALSE(norms.choose("线路定额")) << "the library shown is not read again";
    EXPECT_TRUE(questions.shown.empty());

    // The answers are used in order: the first choice below is declined and changes nothing, the
    // second is accepted and loads the library.
    questions.answers({false, true});
    EXPECT_FALSE(norms.choose("第二定额"));
    EXPECT_EQ(questions.shown.at(0).text,
              "装载定额库：\n\n真的要关闭当前定额库[线路定额]\n\n而重新打开定额库[第二定额]吗？");
    EXPECT_EQ(questions.shown.at(0).title, "装载定额库");
    EXPECT_EQ(norms.currentName(), "线路定额");
    EXPECT_TRUE(norms.choose("第二定额"));
    EXPECT_EQ(norms.currentName(), "第二定额");
    EXPECT_EQ(firstName(norms), "机械挖坑");
    EXPECT_TRUE(norms.rows().empty());
}

TEST_F(LibrarySelectionTest, StartUpMessages) {
    struct Case {
        LibraryKind kind;
        const char* code;
        const char* message;  // the start of it; nullptr: none
        bool loaded;
    };
    // An empty code loads nothing and says nothing. An unknown code is reported with 缺省 where
    // choose() would put the name, and a code whose file cannot be opened is reported with the
    // file.
    const Case cases[] = {
        {LibraryKind::Norm, "", nullptr, false},
        {LibraryKind::Norm, "XL", nullptr, true},
        {LibraryKind::Norm, "未知", "缺省定额库的文件路径为空,故无法打开", false},
        {LibraryKind::Norm, "QW", "文件打开错误!\n定额库文件[", false},
        {LibraryKind::Material, "未知", "缺省装材库的文件路径为空,故无法打开", false},
        {LibraryKind::Material, "HZ", "装材库文件[", false},
        {LibraryKind::Material, "ZC", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        questions.shown.clear();
        LibrarySelection s(c.kind, questions);
        EXPECT_EQ(s.openDefault(c.code), c.loaded);
        ASSERT_EQ(questions.shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            // rfind with position 0 matches at the very start or not at all, so this checks a
            // prefix; the rest of a file message depends on the fixture's directory.
            EXPECT_EQ(questions.shown[0].text.rfind(c.message, 0), 0u) << questions.shown[0].text;
        }
        // choose() turns down the name already shown, so a name left behind by a failed load would
        // block a second try.
        EXPECT_EQ(s.currentName().empty(), !c.loaded) << "a library that did not load can be picked again";
    }
}

TEST_F(LibrarySelectionTest, GenerationLibraryMessages) {
    LibrarySelection s(LibraryKind::Generation, questions);
    EXPECT_FALSE(s.loadEntry(2));
    EXPECT_FALSE(s.loadEntry(1));
    EXPECT_FALSE(s.loadEntry(9));
    // Three failures give two messages: entry 2 reports an empty file name, entry 1 a file
    // problem, and entry 9 fails silently.
    ASSERT_EQ(questions.shown.size(), 2u);
    EXPECT_EQ(questions.shown[0].text, "file name is empty!");
    EXPECT_EQ(questions.shown[1].text.rfind("预算生成库文件[", 0), 0u);
    EXPECT_EQ(s.library(), nullptr);
}

TEST_F(LibrarySelectionTest, ANodeListsCopiesOfItsRows) {
    LibrarySelection norms(LibraryKind::Norm, questions);
    ASSERT_TRUE(norms.openDefault("XL"));
    const LibraryNode& chapter = norms.tree()[0];
    norms.selectNode(&chapter.children[0]);
    EXPECT_EQ(norms.description(), "坑挖方节说明");
    EXPECT_EQ(names(norms), (std::vector<std::string>{"人工挖坑", "人工挖沟"}));
    const de* copy = norms.row(0);
    const de* original = chapter.children[0].section->Ade.at(0);
    // The listed row is a separate object, yet it carries the id and both Arcj records of the
    // original.
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->id, 501);
    EXPECT_EQ(copy->Arcj.count(), 2);
    // Two rows are listed, so index 2 is the first one past the end and gives null.
    EXPECT_EQ(norms.row(2), nullptr);

    norms.selectNode(nullptr);
    EXPECT_EQ(norms.rows().size(), 2u) << "no node: nothing changes";
    // A chapter lists no rows even though its section has two: rows are not gathered from the
    // nodes below.
    norms.selectNode(&chapter);
    EXPECT_EQ(norms.description(), "土石方章说明");
    EXPECT_TRUE(norms.rows().empty());
    norms.selectNode(&norms.tree()[1].children[0]);
    EXPECT_TRUE(norms.rows().empty()) << "a section without rows of its own";
}

TEST_F(LibrarySelectionTest, ListTexts) {
    g_ysdata_AdjustOptionKeys = {"不调整", "调整"};
    g_ysdata_AdjustOptionValues = {"0", "1"};
    g_vord_TransportClassKeys = {"金具", "设备"};
    g_vord_TransportClassField1 = {"440", "-1"};
    LibrarySelection norms(LibraryKind::Norm, questions);
    ASSERT_TRUE(norms.openDefault("XL"));
    norms.selectNode(&norms.tree()[0].children[0]);
    CVordDoc budget;
    // The ids 3 and 7 differ from the positions 0 and 1. The second terrain row is expected as
    // “(1)山地”, where the number matches its zero-based index and not its id.
    for (int id : {3, 7}) {
        auto t = std::make_unique<Dxxs>();
        t->id = id;
        t->mc = id == 7 ? "山地" : "平地";
        budget.m_aDxxs.add(std::move(t));
    }
    EXPECT_EQ(normListTexts(*norms.row(0), &budget),
              (std::vector<std::string>{"YX1-1", "人工挖坑", "m3", "12.750", "10.500", "2.000", "0.250", "(1)山地", "调整",
                                        "不调整", "不调整", "坑深超过3米乘1.1"}));
    EXPECT_EQ(normListTexts(*norms.row(1), &budget)[7], "") << "no terrain reference";
    de beyond(9, "YX9", "超出");
    beyond.dxtzlx = 3;
    EXPECT_EQ(normListTexts(beyond, &budget)[7], "") << "a position past the terrain rows";
    EXPECT_EQ(normListTexts(*norms.row(0), nullptr)[7], "");
    // Headings and texts are matched by position, so a column added to one must be added to the
    // other.
    EXPECT_EQ(kNormListColumns.size(), normListTexts(*norms.row(0), nullptr).size());

    de material(1, "ZC-1", "螺栓");
    material.zc = 1.5;
    // The value -1 is looked up among the transport class values and shown as its key, 设备. The
    // fields left unset come out as empty texts.
    material.yslb = -1;
    EXPECT_EQ(materialListTexts(material),
              (std::vector<std::string>{"ZC-1", "螺栓", "", "", "", "1.500", "", "设备"}));
    EXPECT_EQ(kMaterialListColumns.size(), materialListTexts(material).size());
}

TEST_F(LibrarySelectionTest, SearchMatchesTheTextAsTypedInUpperOrLowerCase) {
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    // Names are not folded to one case. The results fit a search for the text as typed, all in
    // lower case and all in upper case: “abc” misses “Abc垫片”, while “Abc” finds it along with the
    // other three.
    const Case cases[] = {
        {"abc", {"abc螺栓", "ABC线夹", "abcd导线"}},
        {"ABC", {"abc螺栓", "ABC线夹", "abcd导线"}},
        {"Abc", {"abc螺栓", "ABC线夹", "Abc垫片", "abcd导线"}},
        {"线", {"ABC线夹", "abcd导线"}},
        {"没有", {}},
    };
    LibrarySelection materials(LibraryKind::Material, questions);
    ASSERT_TRUE(materials.openDefault("ZC"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        materials.search(c.text, false);
        EXPECT_EQ(names(materials), c.found);
    }
    EXPECT_FALSE(materialNameMatches("Abc垫片", "abc"));
}

TEST_F(LibrarySelectionTest, SearchWithinTheShownRowsNarrowsThem) {
    LibrarySelection materials(LibraryKind::Material, questions);
    materials.search("abc", false);
    EXPECT_TRUE(materials.rows().empty()) << "without a library nothing is found";
    ASSERT_TRUE(materials.openDefault("ZC"));
    materials.search("abc", false);
    // With true the search runs over the rows now shown: of the three found for “abc”, two contain
    // “线”.
    materials.search("线", true);
    EXPECT_EQ(names(materials), (std::vector<std::string>{"ABC线夹", "abcd导线"}));
    materials.search("", false);
    EXPECT_EQ(materials.rows().size(), 2u) << "an empty text does nothing";
    // The library does have a 螺栓 row, but the narrowed list no longer does, so the result is
    // empty. The same text with false goes back to the whole library and finds it.
    materials.search("螺栓", true);
    EXPECT_TRUE(materials.rows().empty());
    materials.search("螺栓", false);
    EXPECT_EQ(names(materials), (std::vector<std::string>{"abc螺栓"}));
    // The sub-item's rows follow its parent's.
    materials.search("", false);
    materials.selectNode(&materials.tree()[0].children[0].children[0]);
    EXPECT_EQ(materials.row(0)->sbmc, "在线监测装置");
}

}  // namespace
}  // namespace lumo::project
