#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/AutoSaveCopies.h"
#include "model/AutoSaver.h"
#include "model/DocumentLock.h"
#include "model/FileRead.h"
#include "model/Password.h"
#include "model/ProgramFolder.h"
#include "model/RecordClasses.h"
#include "model/SafeFile.h"
#include "model/ScriptedPrompter.h"
#include "model/SettingsFile.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "model/tests/FifoWriter.h"
#include "model/tests/FileSizeLimit.h"
#include "model/tests/OtherProcess.h"
#include "model/tests/OtherUser.h"
#include "model/tests/ReadOnlyFile.h"
#include "model/tests/SampleBudget.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/StoppedSave.h"
#include "model/tests/TempFolder.h"
#include "model/tests/VordDocFixture.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;
using namespace vorddoc_tests;

// ---------------------------------------------------------------- the archive

// The benches' realistic budget is an estimator's budget at every size: its norm numbers are
// well formed and its prices positive up to the last row of 8x, and it calculates without a
// failure, each project's formula giving the sum of its unit projects.
TEST_F(VordDocTest, TheRealisticSampleBudgetIsValidAtEverySize) {
    using Text = testing::VariedNormText;
    for (int row : {0, 1, 99999, 271199, 271200, 399999, 799999, 1599999}) {
        const int n = Text::variety(row);
        EXPECT_GE(n, 0) << row;
        const std::string number = Text::number(n);
        const std::size_t dash = number.find('-');
        ASSERT_EQ(dash, 3u) << number;
        EXPECT_GE(parseInt(number.substr(dash + 1)), 1) << number;
    }

    CVordDoc doc;
    testing::fillSampleBudget(doc, {2000, 10, 6, true});
    ASSERT_EQ(doc.ZXMArray.count(), 2);
    const CalcFailures failures = doc.CalcBudget();
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures, the first: " << failures.front().message;
    doc.ZXMArray.forEach([](const zxm& project) {
        long long sum = 0;
        project.Axm.items.forEach([&sum](const xm& unit) {
            EXPECT_GT(unit.fy, 0) << unit.mc;
            sum += unit.fy;
        });
        EXPECT_EQ(project.hj, sum) << project.mc;
    });
}

TEST_F(VordDocTest, LoadThenSaveGivesTheSameBytesForEveryKindOfRecord) {
    CVordDoc doc;
    testing::fillSampleBudget(doc);
    // Arrays take any registered class: one of each, the older classes included.
    for (const RecordClass* cls : RecordRegistry::all()) doc.ZXMArray.addRaw(cls->create());
    doc.m_aTsf.addRaw(nullptr);
    std::string bytes = doc.StoreBytes();

    CVordDoc loaded;
    loaded.LoadBytes(bytes);
    EXPECT_EQ(loaded.StoreBytes(), bytes);
    ASSERT_EQ(loaded.ZXMArray.size(), doc.ZXMArray.size());
    for (std::size_t i = 0; i < doc.ZXMArray.size(); ++i)
        EXPECT_STREQ(loaded.ZXMArray.raw(i)->GetRuntimeClass().name, doc.ZXMArray.raw(i)->GetRuntimeClass().name);
    EXPECT_EQ(loaded.m_gridSets[19].Alayout.size(), 3u);

    // Through files, as open and save do.
    std::string path = files.file("roundtrip.lmo");
    writeFile(path, bytes);
    auto opened = newDoc();
    ASSERT_TRUE(opened->OnOpenDocument(path));
    std::string again = files.file("again.lmo");
    ASSERT_TRUE(opened->OnSaveDocument(again));
    EXPECT_EQ(readFile(again), bytes);
}

TEST_F(VordDocTest, HeaderFieldsAreStoredInTheirOrder) {
    CVordDoc doc;
    EXPECT_EQ(doc.m_nNextGtId, 1);
    EXPECT_EQ(doc.m_nBatchStartPage, 1);
    doc.m_nDocType = 0x02;
    doc.m_strDefaultNormLib = "a";
    doc.m_strPassword = "p";
    doc.m_nSpare1 = 0x11;
    doc.m_nNextGtId = 0x12;
    doc.m_nNextZcbId = 0x13;
    doc.m_nSpare3 = 0x14;
    doc.m_nSpare4 = 0x15;
    doc.m_nNextQfbId = 0x16;
    doc.m_nNextZxmId = 0x17;
    doc.m_nNextXmId = 0x18;
    doc.m_nNextDeId = 0x19;
    std::string expected("\x03" "1.0" "\x02\0\0\0" "\x01" "a" "\0\0\0\0\0" "\x01" "p" "\0"
                         "\x11\0\0\0" "\x12\0\0\0" "\x13\0\0\0" "\x14\0\0\0" "\x15\0\0\0"
                         "\x16\0\0\0" "\x17\0\0\0" "\x18\0\0\0" "\x19\0\0\0",
                         4 + 4 + 2 + 5 + 2 + 1 + 36);
    std::string bytes = doc.StoreBytes();
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);

    // The counters go on from their stored values.
    CVordDoc loaded;
    loaded.LoadBytes(bytes);
    EXPECT_EQ(loaded.m_nNextDeId, 0x19);
    EXPECT_EQ(loaded.m_nNextGtId, 0x12);
}

TEST_F(VordDocTest, TruncationAtEveryOffsetFailsAndChangesNothing) {
    // One record of each family, nested as a budget nests them.
    CVordDoc small;
    auto project = std::make_unique<zxm>();
    auto unit = std::make_unique<xm>(1, "基础");
    unit->Ade.add(std::make_unique<de>(1, "YX1-1", "运输"));
    unit->Axm.Add(std::make_unique<xm>(2, "子项"));
    project->Axm.Add(std::move(unit));
    small.ZXMArray.add(std::move(project));
    small.m_aQfb.add(std::make_unique<qfb>(1, "取费"));
    auto table = std::make_unique<Zcb>();
    table->Azc.add(std::make_unique<Zc>());
    table->Adj.add(std::make_unique<Dj>());
    small.m_aZcb.add(std::move(table));
    auto tower = std::make_unique<Gt>();
    tower->Ajc.add(std::make_unique<GtJc>());
    tower->Agtsl = {1.5f};
    small.m_gtList.Agt.add(std::move(tower));
    small.m_jjList.Ajj.add(std::make_unique<Jj>());
    small.m_aTsf.add(std::make_unique<Tsf>());
    small.m_aYsl.add(std::make_unique<Ysl>());
    small.m_aDxxs.add(std::make_unique<Dxxs>());
    small.m_aReports.add(std::make_unique<PrintList>());
    small.m_gridSets[0].Alayout.add(std::make_unique<GridLayout>("名称", "80,0,0,1,mc,textbox,0"));
    std::string bytes = small.StoreBytes();

    CVordDoc doc;
    doc.m_strNotes = "keep";
    doc.m_aDxxs.add(std::make_unique<Dxxs>());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(doc.LoadBytes(std::string_view(bytes).substr(0, n)), ArchiveError) << "length " << n;
        ASSERT_EQ(doc.m_strNotes, "keep");
        ASSERT_EQ(doc.m_aDxxs.size(), 1u);
        ASSERT_TRUE(doc.ZXMArray.empty());
    }
}

TEST_F(VordDocTest, ADamagedFileIsReportedAndOpensNothing) {
    std::string path = savedBudget("budget.lmo");
    std::string bytes = readFile(path);
    writeFile(path, bytes.substr(0, bytes.size() / 2));
    auto doc = newDoc();
    EXPECT_FALSE(doc->OnOpenDocument(path));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find(path), std::string::npos);
    EXPECT_TRUE(doc->ZXMArray.empty());
    EXPECT_EQ(doc->GetPathName(), "");

    EXPECT_FALSE(doc->OnOpenDocument(files.file("missing.lmo")));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_NE(prompter.shown[1].text.find("文件不存在"), std::string::npos) << prompter.shown[1].text;
}

// A name that holds no budget to read is refused at once and read not at all: a FIFO (whose
// open would wait for a writer for ever), a device, a folder, a file larger than any budget
// (sparse: it takes no disk). The message says what it is; nothing is opened.
TEST_F(VordDocTest, ANameThatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    testing::FifoWriter fifo(files.file("管道.lmo"));
    ASSERT_TRUE(fifo.made());
    const std::string huge = files.file("大.lmo");
    writeFile(huge, "x");
    fs::resize_file(huge, kMaxDocumentFileBytes + 1);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {fifo.path(), "这不是普通文件（是管道、设备或文件夹）。请选择一个LUMO预算文件。"},
        {"/dev/null", "这不是普通文件（是管道、设备或文件夹）。请选择一个LUMO预算文件。"},
        {files.path().string(), "这不是普通文件（是管道、设备或文件夹）。请选择一个LUMO预算文件。"},
        {huge, "文件太大（超过1 GB），不是LUMO预算文件。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        prompter.shown.clear();
        auto doc = newDoc();
        EXPECT_FALSE(doc->OnOpenDocument(c.path));
        ASSERT_EQ(prompter.shown.size(), 1u);
        // Once, as a warning: the file named once, then why.
        EXPECT_EQ(prompter.shown[0].text, "无法打开文件[" + c.path + "]!\n" + c.why);
        EXPECT_TRUE(prompter.shown[0].warning);
        EXPECT_EQ(doc->GetPathName(), "");
        EXPECT_TRUE(doc->ZXMArray.empty());
    }
}

// A budget whose name or folder holds GBK bytes (as a zip from a Windows machine leaves it)
// opens by those bytes, takes the name readably as its title, and is saved back to the same
// file; a message names it readably too.
TEST_F(VordDocTest, ABudgetNamedInGbkBytesOpensAndSavesUnderThoseBytes) {
    const std::string folder = files.file("\xb9\xa4\xb3\xcc");  // 工程
    fs::create_directory(folder);
    const std::string budget = savedBudget("budget.lmo");
    const std::string bytes = readFile(budget);
    for (const std::string& path : {files.file("\xc9\xee\xdb\xda.lmo"), folder + "/a.lmo"}) {  // 深圳.lmo
        SCOPED_TRACE(printableText(path));
        fs::copy_file(budget, path);
        auto doc = newDoc();
        ASSERT_TRUE(doc->OnOpenDocument(path)) << (prompter.shown.empty() ? "" : prompter.shown.back().text);
        EXPECT_EQ(doc->GetPathName(), path);
        EXPECT_FALSE(doc->ZXMArray.empty());
        doc->SetModifiedFlag();
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(readFile(path), bytes);
    }
    EXPECT_EQ(TempFolder::entriesOf(files.path()).size(), 3u);  // no file under another name
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(files.file("\xc9\xee\xdb\xda.lmo")));
    EXPECT_EQ(doc->GetTitle(), "深圳.lmo");
    prompter.shown.clear();
    EXPECT_FALSE(newDoc()->OnOpenDocument(folder + "/\xff.lmo"));  // a byte that is neither UTF-8 nor GBK
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text.rfind("无法打开文件[" + files.file("工程/\\xff.lmo") + "]!", 0), 0u) << prompter.shown[0].text;
}

// Every message of a save, a recovery and an auto-save that names a file whose folder and
// name hold GBK bytes names it as it reads (工程/深圳.lmo), never as escaped bytes; so does the
// name of the copy that a save into the budget itself keeps.
TEST_F(VordDocTest, MessagesOfSavesRecoveriesAndAutoSavesNameAFileInGbkBytesAsItReads) {
    const std::string folder = files.file("\xb9\xa4\xb3\xcc");  // 工程
    fs::create_directory(folder);
    const std::string path = folder + "/\xc9\xee\xdb\xda.lmo";  // 深圳.lmo
    fs::copy_file(savedBudget("budget.lmo"), path);
    // A name as a person reads it, in brackets as the messages put it.
    const auto shown = [](std::string name) {
        for (const auto& [bytes, text] : {std::pair<std::string, std::string>{"\xb9\xa4\xb3\xcc", "工程"},
                                          std::pair<std::string, std::string>{"\xc9\xee\xdb\xda", "深圳"}})
            for (std::size_t at; (at = name.find(bytes)) != std::string::npos;) name.replace(at, bytes.size(), text);
        return "[" + name + "]";
    };
    LeftCopy gone;  // an auto-save copy left behind, gone meanwhile
    gone.path = folder + "/~xlabcdef.tmp";
    AutoSaver autoSave([](SafeFileWriter& copy) { copy.write("copy"); }, folder + "/AuSave");
    autoSave.setPrompter(&prompter);
    struct Case {
        const char* what;
        std::function<std::optional<std::string>()> message;  // none: it cannot be made here
        std::string name;
    };
    const std::vector<Case> cases = {
        {"a save that fails",
         [&] {
             ::chmod(path.c_str(), 0444);
             newDoc()->OnSaveDocument(path);
             ::chmod(path.c_str(), 0644);
             return std::optional(prompter.shown.back().text);
         },
         shown(path)},
        {"the question before saving over a file that has gone",
         [&] {
             auto doc = newDoc();
             doc->OnOpenDocument(path);
             doc->SetModifiedFlag();
             fs::rename(path, path + "~away");
             prompter.changedFileChoices = {ChangedFileChoice::Cancel};
             doc->DoFileSave();
             fs::rename(path + "~away", path);
             return std::optional(prompter.asked.back());
         },
         shown(path)},
        {"deleting an auto-save copy that has gone",
         [&] {
             std::string error;
             deleteLeftCopy(gone, error);
             return std::optional(error);
         },
         shown(gone.path)},
        {"opening an auto-save copy that has gone",
         [&] {
             newDoc()->OpenAutoSaveCopy(gone);
             return std::optional(prompter.shown.back().text);
         },
         shown(gone.path)},
        {"an auto-save with no folder to write in",
         [&]() -> std::optional<std::string> {
             ::chmod(folder.c_str(), 0555);
             const bool ran = testing::runWithFileReadOnly(folder, [&] { autoSave.save(); });
             ::chmod(folder.c_str(), 0755);
             if (!ran) return std::nullopt;
             return prompter.shown.back().text;
         },
         shown(folder + "/AuSave")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> message = c.message();
        if (!message) continue;
        EXPECT_NE(message->find(c.name), std::string::npos) << *message;
    }

    // A user who cannot give the budget its owner saves into it; the disk fills half way.
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the user whose save writes into the budget";
    ::chmod(files.path().c_str(), 0777);
    ::chmod(folder.c_str(), 0777);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const std::string old = readFile(path);
    CVordDoc newer;
    testing::fillSampleBudget(newer, {40, 3});
    const std::string saved = newer.StoreBytes();
    const std::optional<std::string> said = testing::runAsUser(
        1, 1, {1, 65534}, [&] { return testing::saveFillingTheDiskHalfWay(path, saved); });
    ASSERT_TRUE(said);
    std::string copy;
    for (const std::string& name : TempFolder::entriesOf(folder))
        if (name.find("~complete-") != std::string::npos) copy = folder + "/" + name;
    ASSERT_NE(copy, "") << *said;
    EXPECT_NE(said->find("保存文件" + shown(path)), std::string::npos) << *said;
    EXPECT_NE(said->find(shown(copy)), std::string::npos) << *said;
    // Opened while the budget is as it was: the message says where the copy is.
    writeFile(path, old);
    prompter.shown.clear();
    EXPECT_TRUE(newDoc()->OnOpenDocument(path));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_NE(prompter.shown[0].text.find("上次保存" + shown(path)), std::string::npos) << prompter.shown[0].text;
    EXPECT_NE(prompter.shown[0].text.find(shown(copy)), std::string::npos) << prompter.shown[0].text;
    // A folder in the budget's place: the copy cannot be written into it, and the message says why.
    fs::remove(path);
    fs::create_directory(path);
    prompter.shown.clear();
    EXPECT_FALSE(newDoc()->OnOpenDocument(path));
    ASSERT_FALSE(prompter.shown.empty());
    for (const std::string& name : {"上次保存" + shown(path), shown(copy), "恢复文件" + shown(path)})
        EXPECT_NE(prompter.shown[0].text.find(name), std::string::npos) << prompter.shown[0].text;
}

// A save that fails (here onto a FIFO) is told as a warning, and its sentences end.
TEST_F(VordDocTest, AFailedSaveIsAWarning) {
    testing::FifoWriter fifo(files.file("管道.lmo"));
    ASSERT_TRUE(fifo.made());
    auto doc = newDoc();
    EXPECT_FALSE(doc->OnSaveDocument(fifo.path()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].warning);
    EXPECT_EQ(prompter.shown[0].text,
              "保存文件[" + fifo.path() + "]时发生错误: 目标不是普通文件。请另选一个文件名。\n文件没有保存。");
}

TEST_F(VordDocTest, ALibraryIsReadByADocumentConstructedDirectly) {
    std::string path = savedBudget("library.lmo", makePasswordRecord("x"));
    CVordDoc library;  // no prompter, no window: a library asks nothing
    library.LoadFile(path);
    EXPECT_EQ(library.StoreBytes(), readFile(path));
    EXPECT_THROW(library.LoadFile(files.file("missing.lmo")), FileError);
}

// ---------------------------------------------------------------- new

TEST_F(VordDocTest, NewWithoutTemplateTakesGridDatAndTheTerrainRows) {
    auto doc = newDoc();
    prompter.newDocuments.push_back(choices());
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(prompter.shown.empty());

    ASSERT_EQ(doc->m_aDxxs.size(), 2u);
    const Dxxs* hills = doc->m_aDxxs.at(1);
    EXPECT_EQ(hills->mc, "丘陵");
    EXPECT_EQ(hills->id, 2);
    EXPECT_EQ(hills->xh, "2");
    EXPECT_EQ(std::vector<int>({hills->qlxs, hills->sdxs, hills->gsxs, hills->nzxs, hills->hwxs}),
              std::vector<int>({10, 20, 30, 40, 50}));

    const GridSet& towers = doc->m_gridSets[0];
    EXPECT_EQ(towers.mc, "杆塔");
    ASSERT_EQ(towers.Alayout.size(), 2u);
    EXPECT_EQ(towers.Alayout.at(0)->sjl, "gh");
    EXPECT_EQ(doc->m_gridSets[1].hgd, 20);
    EXPECT_EQ(doc->m_gridSets[1].id, 1);  // every grid has the id 1
    EXPECT_TRUE(doc->m_gridSets[2].Alayout.empty());

    EXPECT_EQ(doc->m_docInfo.gcmc, "新建电力概预算");
    EXPECT_EQ(doc->m_docInfo.jsbh, "JS-01");
    EXPECT_EQ(doc->m_docInfo.dydj, "35KV");
    EXPECT_EQ(doc->m_docInfo.zjlx, "预");
    EXPECT_EQ(doc->m_strDefaultNormLib, "DE2018");
    EXPECT_EQ(doc->m_strDefaultMaterialLib, "ZC2018");
    EXPECT_EQ(doc->m_nDocType, 1);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(VordDocTest, NewIsCancelledWithTheDialog) {
    auto doc = newDoc();
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_TRUE(doc->m_aDxxs.empty());
}

TEST_F(VordDocTest, GridDatThatCannotBeOpenedIsReported) {
    fs::remove(home.file("sysdata/Grid.dat"));
    fs::create_directory(home.file("sysdata/Grid.dat"));
    auto doc = newDoc();
    prompter.newDocuments.push_back(choices());
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(messages(), std::vector<std::string>{"can not open the Grid.dat"});
    EXPECT_EQ(doc->m_aDxxs.size(), 2u);
    EXPECT_TRUE(doc->m_gridSets[0].Alayout.empty());
}

TEST_F(VordDocTest, NewFromATemplateTakesItsRecordsAndTheDialogsChoices) {
    std::string path = savedBudget("template.lmt");
    auto doc = newDoc();
    prompter.newDocuments.push_back(choices(path));
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(doc->m_docInfo.gcmc, "新建电力概预算");  // the template's name is replaced
    EXPECT_EQ(doc->m_docInfo.bzdw, "某电力设计院");     // the rest is the template's
    EXPECT_EQ(doc->m_aDxxs.size(), 5u);                // its terrain rows, none added
    EXPECT_EQ(doc->m_gridSets[0].Alayout.size(), 3u);  // its grids, not Grid.dat's
    EXPECT_EQ(doc->ZXMArray.size(), 1u);
    EXPECT_EQ(doc->m_nDocType, 1);
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_FALSE(doc->IsModified());

    // A template without terrain rows gets the default ones.
    CVordDoc bare;
    ASSERT_TRUE(bare.OnSaveDocument(files.file("bare.lmt")));
    auto second = newDoc();
    prompter.newDocuments.push_back(choices(files.file("bare.lmt")));
    ASSERT_TRUE(second->OnNewDocument());
    EXPECT_EQ(second->m_aDxxs.size(), 2u);
    EXPECT_TRUE(second->m_gridSets[0].Alayout.empty());  // the template's grids, however bare
}

TEST_F(VordDocTest, AProtectedTemplateAsksForItsPasswordAndDoesNotPassItOn) {
    std::string path = savedBudget("protected.lmt", makePasswordRecord("模板"));
    auto doc = newDoc();
    prompter.newDocuments.push_back(choices(path));
    prompter.passwords = {"wrong", "模板"};
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(messages(), std::vector<std::string>{"你第1次密码输入错误!请重新输入!"});
    EXPECT_EQ(doc->m_strPassword, "");
    EXPECT_EQ(doc->ZXMArray.size(), 1u);

    auto refused = newDoc();
    prompter.newDocuments.push_back(choices(path));
    EXPECT_FALSE(refused->OnNewDocument());  // cancelled at the password
    EXPECT_TRUE(refused->ZXMArray.empty());
}

TEST_F(VordDocTest, AMissingOrDamagedTemplateFallsBackToTheNoTemplatePath) {
    auto doc = newDoc();
    prompter.newDocuments.push_back(choices(files.file("gone.lmt")));
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(messages(), std::vector<std::string>{"指定的模板文件[送电线路]不存在!\n系统自动建立空文档!"});
    EXPECT_EQ(doc->m_aDxxs.size(), 2u);
    EXPECT_EQ(doc->m_gridSets[0].Alayout.size(), 2u);
    EXPECT_EQ(doc->m_docInfo.gcmc, "新建电力概预算");

    std::string damaged = savedBudget("damaged.lmt");
    writeFile(damaged, readFile(damaged).substr(0, 100));
    auto second = newDoc();
    prompter.newDocuments.push_back(choices(damaged));
    ASSERT_TRUE(second->OnNewDocument());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text.rfind("模板文件[送电线路]无法读取，系统自动建立空文档!", 0), 0u);
    EXPECT_TRUE(second->ZXMArray.empty());  // nothing of the half-read template
    EXPECT_EQ(second->m_aDxxs.size(), 2u);
    EXPECT_EQ(second->m_gridSets[0].Alayout.size(), 2u);
}

// ---------------------------------------------------------------- open with a password

TEST_F(VordDocTest, PasswordPaths) {
    const std::string record = makePasswordRecord("正确");
    struct Case {
        const char* name;
        std::string stored;
        std::vector<std::optional<std::string>> answers;
        bool opens;
        std::size_t asked;
        std::vector<std::string> messages;
    } cases[] = {
        {"no password", "", {}, true, 0, {}},
        {"cancel", record, {std::nullopt}, false, 1, {}},
        {"right at once", record, {"正确"}, true, 1, {}},
        {"wrong, wrong, right", record, {"a", "b", "正确"}, true, 3,
         {"你第1次密码输入错误!请重新输入!", "你第2次密码输入错误!请重新输入!"}},
        {"three wrong", record, {"a", "b", "c", "正确"}, false, 3,
         {"你第1次密码输入错误!请重新输入!", "你第2次密码输入错误!请重新输入!"}},
        {"wrong then cancel", record, {"a", std::nullopt}, false, 2, {"你第1次密码输入错误!请重新输入!"}},
        {"clear text of an older document", "旧密码", {"旧密码"}, true, 1, {}},
        {"damaged record", "\x01$pbkdf2-sha256$i=1$bad", {"正确"}, false, 0, {"文档的密码记录已损坏，无法验证密码!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = savedBudget("protected.lmo", c.stored);
        ScriptedPrompter answers;
        answers.passwords.assign(c.answers.begin(), c.answers.end());
        CVordDoc doc;
        doc.setPrompter(&answers);
        EXPECT_EQ(doc.OnOpenDocument(path), c.opens);
        EXPECT_EQ(answers.asked.size(), c.asked);
        std::vector<std::string> shown;
        for (const auto& s : answers.shown) shown.push_back(s.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(doc.ZXMArray.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(doc.GetPathName(), c.opens ? path : "");
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(VordDocTest, AnOlderClearTextPasswordIsProtectedFromTheNextSave) {
    std::string path = savedBudget("old.lmo", "旧密码");
    auto doc = newDoc();
    prompter.passwords = {"旧密码"};
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_TRUE(isValidPasswordRecord(doc->m_strPassword));
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(readFile(path).find("旧密码"), std::string::npos);
    EXPECT_EQ(readFile(path).find(utf8ToGbk("旧密码")), std::string::npos);

    auto reopened = newDoc();
    prompter.passwords = {"旧密码"};
    EXPECT_TRUE(reopened->OnOpenDocument(path));
}

// ---------------------------------------------------------------- save

TEST_F(VordDocTest, SaveAsProposesANameFromTheProjectInformation) {
    auto doc = newDoc();
    doc->SetTitle("电力造价文件1");
    doc->m_docInfo.gcmc = "工程1";
    doc->m_docInfo.zjlx = "预";
    doc->SetModifiedFlag();
    std::string path = files.file("工程1-预算.lmo");
    prompter.saveFileNames = {path};
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(prompter.asked, std::vector<std::string>{"saveAs:工程1-预算"});
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), "工程1-预算.lmo");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(readFile(path), doc->StoreBytes());

    // A copy leaves the document's name alone; a cancelled dialog saves nothing.
    doc->m_docInfo.gcmc.clear();
    prompter.saveFileNames = {files.file("copy.lmo")};
    ASSERT_TRUE(doc->DoSave("", false));
    EXPECT_EQ(prompter.asked.back(), "saveCopy:工程1-预算.lmo");
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(doc->DoSave("", true));
    EXPECT_EQ(files.entries(), (std::vector<std::string>{"copy.lmo", "工程1-预算.lmo"}));
}

// Another copy of the program that has a budget open keeps it: save as or a copy onto it is
// refused with who has it, on which computer and since when, and another name is asked for;
// cancelled, nothing is saved. Opened here all the same, the budget is saved as usual.
TEST_F(VordDocTest, SaveAsOntoABudgetAnotherCopyHasOpenAsksForAnotherName) {
    const std::string theirs = savedBudget("他人.lmo");
    const std::string before = readFile(theirs);
    const ProcessOwner self = thisProcess();  // known before the other process is made
    localTimeText();
    testing::OtherProcess other([&theirs] { (new DocumentLock)->hold(theirs); });
    ASSERT_GT(other.pid(), 0);
    const std::optional<LockHolder> holder = otherLockHolder(theirs);
    ASSERT_TRUE(holder);

    auto doc = newDoc();
    doc->SetTitle("电力造价文件1");
    doc->m_docInfo.gcmc = "工程1";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "save as" : "copy");
        const std::string mine = files.file(replace ? "我的.lmo" : "副本.lmo");
        prompter.shown.clear();
        prompter.asked.clear();
        prompter.saveFileNames = {theirs, mine};
        ASSERT_TRUE(doc->DoSave("", replace));
        EXPECT_EQ(prompter.asked.size(), 2u);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "文件已打开");
        for (const std::string& part : {std::string("“他人.lmo”"), self.user, self.host, std::to_string(other.pid()), holder->since})
            EXPECT_NE(prompter.shown[0].text.find(part), std::string::npos) << part << "\n" << prompter.shown[0].text;
        EXPECT_EQ(readFile(mine), doc->StoreBytes());
        EXPECT_EQ(doc->GetPathName(), replace ? mine : "");
    }
    // Cancelled after the message, or named without a question: nothing is written.
    prompter.saveFileNames = {theirs, std::nullopt};
    EXPECT_FALSE(doc->DoSave("", true));
    EXPECT_FALSE(doc->DoSave(theirs, false));
    EXPECT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(readFile(theirs), before);
    ASSERT_TRUE(otherLockHolder(theirs));
    EXPECT_EQ(otherLockHolder(theirs)->owner.pid, other.pid());

    auto opened = newDoc();
    ASSERT_TRUE(opened->OnOpenDocument(theirs));
    opened->SetModifiedFlag();
    EXPECT_TRUE(opened->DoFileSave());
    EXPECT_EQ(prompter.shown.size(), 3u);
}

// Opening a budget removes the temporary file that a killed save of it left; that of a save
// still running in another process stays.
TEST_F(VordDocTest, OpeningABudgetRemovesTheTemporaryOfAKilledSave) {
    const std::string path = savedBudget("budget.lmo");
    auto saving = [&path] {
        return std::make_unique<testing::OtherProcess>([&path] { (new SafeFileWriter(path))->write("half"); });
    };
    const auto killed = saving();
    const auto running = saving();
    ASSERT_GT(killed->pid(), 0);
    ASSERT_GT(running->pid(), 0);
    killed->kill();
    ASSERT_EQ(files.entries().size(), 3u);
    const std::string runningStem = ".~lumo-budget.lmo~" + thisProcess().host + "-" + std::to_string(running->pid()) + ".";

    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    const std::vector<std::string> left = files.entries();
    ASSERT_EQ(left.size(), 2u) << ::testing::PrintToString(left);
    EXPECT_EQ(left[0].rfind(runningStem, 0), 0u) << left[0];
    EXPECT_EQ(left[1], "budget.lmo");
}

TEST_F(VordDocTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    std::string path = savedBudget("budget.lmo");
    std::string old = readFile(path);
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    testing::fillSampleBudget(*doc, {2000, 10});  // much more than the old file holds
    doc->SetModifiedFlag();

    // The disk fills up half way.
    bool saved = true;
    {
        testing::FileSizeLimit full(old.size() + 100);
        ASSERT_TRUE(full.set());
        saved = doc->DoFileSave();
    }

    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(files.entries(), std::vector<std::string>{"budget.lmo"});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find(path), std::string::npos);
    EXPECT_NE(prompter.shown[0].text.find("文件太大"), std::string::npos);

    // A folder that is a file: nothing is written, the message says why.
    EXPECT_FALSE(doc->OnSaveDocument(path + "/inside.lmo"));
    EXPECT_NE(prompter.shown.back().text.find("路径中有一项不是文件夹"), std::string::npos);
}

// An estimator who made a budget read-only expects it to stay as it is, though its folder
// would let a new file take its place; the tests run as root too, which nothing else stops.
TEST_F(VordDocTest, ASaveOverAReadOnlyBudgetIsRefused) {
    std::string path = savedBudget("budget.lmo");
    std::string old = readFile(path);
    ::chmod(path.c_str(), 0444);
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    testing::fillSampleBudget(*doc, {20, 2});
    doc->SetModifiedFlag();
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(files.entries(), std::vector<std::string>{"budget.lmo"});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("文件是只读的"), std::string::npos) << prompter.shown[0].text;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    // Saved under another name, the budget is written.
    EXPECT_TRUE(doc->OnSaveDocument(files.file("copy.lmo")));
}

// 保存 writes over the file the budget came from only while it is the one opened or last
// saved. Where another save replaced it, someone wrote into it, or it is gone (a share that
// dropped leaves its mount point as an empty folder), the person is told and chooses: 仍然保存,
// 另存为 or 取消. Once saved, the file is the one the next 保存 expects.
TEST_F(VordDocTest, SaveAsksWhenTheFileHasGoneOrChangedSinceItWasOpened) {
    enum class Change { None, Replaced, WrittenInto, Removed };
    struct Case {
        const char* what;
        Change change;
        ChangedFileChoice answer;
        const char* title;  // of the question; none where nothing is asked
    };
    const std::vector<Case> cases = {
        {"unchanged", Change::None, ChangedFileChoice::Cancel, nullptr},
        {"replaced by another save, cancelled", Change::Replaced, ChangedFileChoice::Cancel, "文件已被改动"},
        {"written into, saved anyway", Change::WrittenInto, ChangedFileChoice::SaveAnyway, "文件已被改动"},
        {"removed, saved anyway", Change::Removed, ChangedFileChoice::SaveAnyway, "文件不存在"},
        {"removed, saved as", Change::Removed, ChangedFileChoice::SaveAs, "文件不存在"},
    };
    // What the question says after the file's name.
    const auto said = [](Change change) {
        return change == Change::Removed
                   ? "]已经不在原来的位置：它可能被移走、改名或删除了，或者它所在的共享文件夹断开了。\n\n"
                     "仍然保存：在这个位置重新建立这个文件；另存为：另选一个文件名保存；取消：不保存。"
                   : "]在打开或上次保存之后被改动过，也许别人保存了它。\n\n"
                     "仍然保存：用这里的内容替换那个文件；另存为：另选一个文件名保存；取消：不保存。";
    };
    const std::string theirs = readFile(savedBudget("他人的预算.lmo"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = savedBudget("预算" + std::to_string(++n) + ".lmo");
        const std::string other = files.file("另存" + std::to_string(n) + ".lmo");
        auto doc = newDoc();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        doc->m_docInfo.gcmc = "这里的修改";
        doc->SetModifiedFlag();
        switch (c.change) {
        case Change::None: break;
        case Change::Replaced:
            writeFile(path + ".new", theirs);
            fs::rename(path + ".new", path);
            break;
        case Change::WrittenInto: {
            std::ofstream(path, std::ios::binary | std::ios::app) << "more";
            break;
        }
        case Change::Removed: fs::remove(path); break;
        }
        const std::string before = c.change == Change::Removed ? "" : readFile(path);
        prompter.asked.clear();
        prompter.changedFileChoices = {c.answer};
        prompter.saveFileNames = {other};

        const bool saved = doc->DoFileSave();
        std::vector<std::string> asked;
        for (const std::string& question : prompter.asked)
            if (question.rfind("changedFile:", 0) == 0) asked.push_back(question);
        if (!c.title) {
            EXPECT_TRUE(asked.empty()) << asked[0];
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], "changedFile:" + std::string(c.title) + ":文件[" + path + said(c.change));
        }
        EXPECT_EQ(saved, c.answer != ChangedFileChoice::Cancel || !c.title);
        EXPECT_EQ(doc->IsModified(), !saved);
        if (!saved) {
            EXPECT_EQ(readFile(path), before);
        } else if (c.title && c.answer == ChangedFileChoice::SaveAs) {
            EXPECT_EQ(prompter.asked.back().rfind("saveAs:", 0), 0u);
            EXPECT_EQ(readFile(other), doc->StoreBytes());
            EXPECT_EQ(doc->GetPathName(), other);
            EXPECT_FALSE(fs::exists(path));
        } else {
            EXPECT_EQ(readFile(path), doc->StoreBytes());
        }
        if (!saved) continue;
        // The file saved is the one the next 保存 expects.
        prompter.asked.clear();
        doc->SetModifiedFlag();
        EXPECT_TRUE(doc->DoFileSave());
        EXPECT_TRUE(prompter.asked.empty()) << prompter.asked[0];
    }

    // 另存为 to the same name asks nothing of the kind: the person chose that file.
    const std::string path = savedBudget("另存为.lmo");
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    fs::remove(path);
    prompter.asked.clear();
    prompter.saveFileNames = {path};
    EXPECT_TRUE(doc->DoSave("", true));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].rfind("saveAs:", 0), 0u);
    EXPECT_EQ(readFile(path), doc->StoreBytes());
}

// A user who cannot give the new file the budget's owner (daemon saving nobody's budget, as
// a member of its group) saves into the budget itself, from a complete copy kept until the
// budget is written. Interrupted there (the disk full half way), the save says so and keeps
// the copy, which no sweep of temporaries removes. The next opening makes good what it left,
// and what it left at other moments: the budget, new, whole. A budget saved again after the
// copy was made (by a save that could not remove it) stays, and so does the copy.
TEST_F(VordDocTest, ASaveInterruptedWhileItWroteIntoTheBudgetIsMadeGoodAtTheNextOpening) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    ::chmod(files.path().c_str(), 0777);
    const std::string path = savedBudget("共享预算.lmo");
    const std::string old = readFile(path);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    CVordDoc newer;
    testing::fillSampleBudget(newer, {40, 3});
    newer.m_docInfo.gcmc = "新的预算";
    const std::string saved = newer.StoreBytes();

    const std::optional<std::string> said = testing::runAsUser(
        1, 1, {1, 65534}, [&] { return testing::saveFillingTheDiskHalfWay(path, saved); });
    ASSERT_TRUE(said);
    std::vector<std::string> copies;
    for (const std::string& name : files.entries())
        if (name.rfind(".~lumo-共享预算.lmo~", 0) == 0 && name.find("~complete-") != std::string::npos)
            copies.push_back(name);
    ASSERT_EQ(copies.size(), 1u) << ::testing::PrintToString(files.entries());
    const std::string copy = files.file(copies[0]);
    EXPECT_EQ(*said, "保存文件[" + path + "]时发生错误: 文件太大\n文件只写入了一部分。要保存的完整文件保留在[" + copy +
                         "]中，再保存一次或者下次打开这个文件时会用到它。");
    EXPECT_EQ(readFile(copy), saved);
    const std::string partial = readFile(path);
    ASSERT_NE(partial, old);
    ASSERT_NE(partial, saved);
    removeStaleTemporaries(path);
    { SafeFileWriter sweeping(path); }
    ASSERT_TRUE(fs::exists(copy));

    enum class Budget { Partial, Saved, Removed, SavedLater, WrittenOver };
    struct Moment {
        const char* what;
        Budget budget;            // what the crash left of the budget
        const char* opened;       // the project the opening shows
        const char* told;         // what it says, after the budget's name; none: nothing
        bool copyStays;
    };
    const std::vector<Moment> moments = {
        {"while the budget was written", Budget::Partial, "新的预算",
         "]时被中断了，文件没有写完。已经用那次保存写好的完整文件恢复了它。", false},
        {"after the budget was written", Budget::Saved, "新的预算", nullptr, false},
        {"after an older program's save wrote over the budget, before it cut it to length", Budget::WrittenOver,
         "新的预算", "]时被中断了，文件没有写完。已经用那次保存写好的完整文件恢复了它。", false},
        {"before another save that could not remove the copy", Budget::SavedLater, "110kV 示例线路工程",
         "]时被中断了，文件在那之后又被保存过，是完整的。那次保存写好的文件保留在[", true},
        {"after the budget was removed", Budget::Removed, "新的预算",
         "]时被中断了，文件没有写完。已经用那次保存写好的完整文件恢复了它。", false},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        if (!fs::exists(copy)) writeFile(copy, saved);
        switch (m.budget) {
        case Budget::Partial: writeFile(path, partial); break;
        case Budget::Saved: writeFile(path, saved); break;
        case Budget::Removed: fs::remove(path); break;
        case Budget::SavedLater:  // at a later tick of the file system's clock than the copy
            for (struct stat copied {}, written {}; ::stat(copy.c_str(), &copied) == 0;) {
                writeFile(path, old);
                ASSERT_EQ(::stat(path.c_str(), &written), 0);
                if (std::pair(written.st_ctim.tv_sec, written.st_ctim.tv_nsec) >
                    std::pair(copied.st_ctim.tv_sec, copied.st_ctim.tv_nsec))
                    break;
                ::usleep(2000);
            }
            break;
        case Budget::WrittenOver: writeFile(path, saved + "the rest of a longer budget"); break;
        }
        prompter.shown.clear();
        auto doc = newDoc();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_EQ(doc->m_docInfo.gcmc, m.opened);
        if (!m.told) {
            EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text;
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text.rfind("上次保存[" + path + m.told, 0), 0u) << prompter.shown[0].text;
        }
        EXPECT_EQ(fs::exists(copy), m.copyStays);
        EXPECT_EQ(readFile(path), m.budget == Budget::SavedLater ? old : saved);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        if (m.budget != Budget::Removed) {  // the budget itself, written into
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
            EXPECT_EQ(st.st_mode & 07777, 0660u);
        }
    }
    // A save that succeeds removes a copy that an interrupted one left.
    writeFile(copy, old);
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_TRUE(doc->OnSaveDocument(path));
    EXPECT_FALSE(fs::exists(copy));
}

// A save into the budget itself (daemon saving nobody's budget), killed at each of its steps,
// leaves at the next opening the budget byte for byte the old one or the new one, and the
// opening says which, truly: nothing where the save had not kept its copy yet or had written
// the budget whole; that the budget is the one from before the save, and where the copy is,
// where the save had not begun to write it; that it was made good where the save had.
TEST_F(VordDocTest, ASaveIntoTheBudgetKilledAtAnyStepLeavesItOldOrNewAndTheOpeningSaysWhich) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    ::chmod(files.path().c_str(), 0777);
    // The new budget is shorter than the old one, and longer than a part of the write (1 MB).
    CVordDoc older, newer;
    testing::fillSampleBudget(older, {6000, 3});
    testing::fillSampleBudget(newer, {5000, 3});
    newer.m_docInfo.gcmc = "新的预算";
    const std::string old = older.StoreBytes(), saved = newer.StoreBytes();
    ASSERT_GT(saved.size(), 1u << 20);
    ASSERT_GT(old.size(), saved.size());
    const std::string path = files.file("共享预算.lmo");
    const char* const before = "]时被中断了，文件还是那次保存之前的内容。那次保存写好的文件保留在[";
    const char* const madeGood = "]时被中断了，文件没有写完。已经用那次保存写好的完整文件恢复了它。";
    const struct Kill {
        InPlaceStep step;
        const char* what;
        bool madeNew;     // the opening shows the budget saved, not the old one
        const char* told;  // what the opening says, after the budget's name; none: nothing
    } kills[] = {
        {InPlaceStep::CopySynced, "before the copy took its kept name", false, nullptr},
        {InPlaceStep::CopyKept, "after the copy took its kept name", false, before},
        {InPlaceStep::FileEmptied, "after the budget was emptied", true, madeGood},
        {InPlaceStep::PartWritten, "while the budget was written", true, madeGood},
        {InPlaceStep::FileWritten, "after the budget was written, before it was synced", true, nullptr},
        {InPlaceStep::FileSynced, "after the budget was synced, before the copy was removed", true, nullptr},
    };
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.what);
        writeFileSafely(path, old);  // removes what the last kill left
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
        {
            testing::StoppedSave save(1, 1, {1, 65534}, path, saved, k.step);
            ASSERT_TRUE(save.stopped());
            if (k.step == InPlaceStep::PartWritten) {
                ASSERT_EQ(fs::file_size(path), 1u << 20);
            }
            save.kill();
        }
        std::vector<std::string> copies;
        for (const std::string& name : files.entries())
            if (name.find("~complete-") != std::string::npos) copies.push_back(files.file(name));
        ASSERT_EQ(copies.size(), k.step == InPlaceStep::CopySynced ? 0u : 1u) << ::testing::PrintToString(files.entries());

        prompter.shown.clear();
        auto doc = newDoc();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_EQ(doc->m_docInfo.gcmc, k.madeNew ? "新的预算" : "110kV 示例线路工程");
        EXPECT_TRUE(readFile(path) == (k.madeNew ? saved : old));
        if (!k.told) {
            EXPECT_EQ(messages(), std::vector<std::string>());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text.rfind("上次保存[" + path + k.told, 0), 0u) << prompter.shown[0].text;
        }
        // The copy stays only where it is the one whole copy of the save; no temporary is left.
        const std::vector<std::string> left =
            k.told == before ? std::vector<std::string>{fs::path(copies[0]).filename().string(), "共享预算.lmo"}
                             : std::vector<std::string>{"共享预算.lmo"};
        EXPECT_EQ(files.entries(), left);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
    }
}

// Another user's save into the budget is under way (it emptied the budget, or wrote a part of
// it) when the budget is opened. The opening says that a save is writing the file, not that the
// file is damaged, and leaves the file and the save's copy alone; once the save is done, the
// budget opens as saved.
TEST_F(VordDocTest, ABudgetAnotherSaveIsWritingIntoIsNotCalledDamaged) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    ::chmod(files.path().c_str(), 0777);
    CVordDoc newer;
    testing::fillSampleBudget(newer, {5000, 3});
    newer.m_docInfo.gcmc = "新的预算";
    const std::string saved = newer.StoreBytes();
    ASSERT_GT(saved.size(), 1u << 20);  // longer than a part of the write
    const std::string path = files.file("共享预算.lmo");
    for (const InPlaceStep step : {InPlaceStep::FileEmptied, InPlaceStep::PartWritten}) {
        SCOPED_TRACE(static_cast<int>(step));
        writeFileSafely(path, readFile(savedBudget("旧预算.lmo")));
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
        testing::StoppedSave save(1, 1, {1, 65534}, path, saved, step);
        ASSERT_TRUE(save.stopped());
        const std::string written = readFile(path);
        const std::vector<std::string> beside = files.entries();

        prompter.shown.clear();
        auto doc = newDoc();
        EXPECT_FALSE(doc->OnOpenDocument(path));
        EXPECT_EQ(messages(), std::vector<std::string>{"无法打开文件[" + path + "]!\n另一次保存正在写入这个文件。请稍后再试。"});
        EXPECT_TRUE(readFile(path) == written);
        EXPECT_EQ(files.entries(), beside);

        EXPECT_EQ(save.finish(), "");
        prompter.shown.clear();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_EQ(doc->m_docInfo.gcmc, "新的预算");
        EXPECT_EQ(messages(), std::vector<std::string>());
    }
    // A budget cut short with no save under way is damaged, as before.
    writeFile(path, saved.substr(0, saved.size() / 2));
    prompter.shown.clear();
    EXPECT_FALSE(newDoc()->OnOpenDocument(path));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text.rfind("无法打开文件[" + path + "]!\n文件已损坏或不是LUMO预算文件: ", 0), 0u)
        << prompter.shown[0].text;
}

// Two saves into the budget (nobody's: daemon's and bin's each write into it): daemon's is
// killed after its copy took its kept name (the budget as it was, the copy beside it), bin's
// is held after it emptied the budget; or, the other way round, bin's is held first, and
// daemon's, waiting for its turn, is refused. The opening while bin's save writes judges no
// copy and writes nothing: it says that a save is writing the file. Once bin's save is done,
// the budget opens as bin saved it, nothing is said, and no copy is left.
TEST_F(VordDocTest, AnOpeningNeverRestoresOverASaveThatHasFinished) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    ::chmod(files.path().c_str(), 0777);
    CVordDoc cut, later;
    testing::fillSampleBudget(cut, {20, 3});
    testing::fillSampleBudget(later, {30, 3});
    cut.m_docInfo.gcmc = "被中断的保存";
    later.m_docInfo.gcmc = "后来的保存";
    const std::string path = files.file("共享预算.lmo"), saved = later.StoreBytes();
    for (const bool killedFirst : {true, false}) {
        SCOPED_TRACE(killedFirst ? "killed, then held" : "held, then refused");
        writeFileSafely(path, readFile(savedBudget("旧预算.lmo")));
        fs::remove(files.file("旧预算.lmo"));
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
        const auto daemonsSave = [&] {
            return std::make_unique<testing::StoppedSave>(1, 1, std::vector<gid_t>{1, 65534}, path, cut.StoreBytes(),
                                                          InPlaceStep::CopyKept);
        };
        if (killedFirst) {
            const auto killed = daemonsSave();
            ASSERT_TRUE(killed->stopped());
        }
        testing::StoppedSave held(2, 2, {2, 65534}, path, saved, InPlaceStep::FileEmptied);
        ASSERT_TRUE(held.stopped());
        if (!killedFirst) {
            EXPECT_FALSE(daemonsSave()->stopped());  // refused its turn
        }
        const std::vector<std::string> beside = files.entries();

        prompter.shown.clear();
        EXPECT_FALSE(newDoc()->OnOpenDocument(path));
        EXPECT_EQ(messages(), std::vector<std::string>{"无法打开文件[" + path + "]!\n另一次保存正在写入这个文件。请稍后再试。"});
        EXPECT_EQ(fs::file_size(path), 0u);
        EXPECT_EQ(files.entries(), beside);

        EXPECT_EQ(held.finish(), "");
        prompter.shown.clear();
        auto doc = newDoc();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_EQ(doc->m_docInfo.gcmc, "后来的保存");
        EXPECT_EQ(messages(), std::vector<std::string>());
        EXPECT_TRUE(readFile(path) == saved);
        EXPECT_EQ(files.entries(), std::vector<std::string>{"共享预算.lmo"});
    }
}

// ---------------------------------------------------------------- auto-save

TEST_F(VordDocTest, AutoSaveWritesTheModifiedDocumentOncePerSixtyTicks) {
    auto modified = newDoc();
    auto unmodified = newDoc();
    modified->SetModifiedFlag();
    for (int tick = 0; tick < 59; ++tick) DocTimerList::global().NotifyAll(ID_AUTOSAVE_TICK);
    EXPECT_FALSE(fs::exists(home.file("AuSave")));
    DocTimerList::global().NotifyAll(ID_AUTOSAVE_TICK);

    std::string copy = modified->GetAutoSavePath();
    EXPECT_EQ(fs::path(copy).parent_path(), home.path() / "AuSave");
    EXPECT_EQ(readFile(copy), modified->StoreBytes());
    const std::string leaf = fs::path(copy).filename().string();
    EXPECT_EQ(testing::TempFolder::entriesOf(home.path() / "AuSave"),
              (std::vector<std::string>{leaf, leaf + ".info"}));  // none for the other
    EXPECT_TRUE(modified->IsModified());
    EXPECT_EQ(modified->GetPathName(), "");

    modified.reset();
    EXPECT_EQ(testing::TempFolder::entriesOf(home.path() / "AuSave"), std::vector<std::string>{});
}

// Ticks keep coming while a question is up, as the timer's do in the question's event loop;
// each question notes whether the budget's copy was written meanwhile.
struct TickingPrompter : ScriptedPrompter {
    CVordDoc* doc = nullptr;
    std::vector<std::string> reached;       // the questions asked while `doc` was set
    std::vector<std::string> copiedDuring;  // those up while a copy was written

    void tick(const std::string& question) {
        if (!doc) return;
        reached.push_back(question);
        for (int i = 0; i < 120; ++i) DocTimerList::global().NotifyAll(ID_AUTOSAVE_TICK);
        const std::string copy = doc->autoSaver().currentPath();
        if (!copy.empty() && readFile(copy) == doc->StoreBytes()) copiedDuring.push_back(question);
    }
    void warning(std::string_view text, std::string_view title) override {
        ScriptedPrompter::warning(text, title);
        tick("warning");
    }
    std::optional<std::string> askNewPassword() override {
        tick("newPassword");
        return ScriptedPrompter::askNewPassword();
    }
    std::optional<DefaultLibraries> askDefaultLibraries(const DefaultLibraries& current) override {
        tick("defaultLibraries");
        return ScriptedPrompter::askDefaultLibraries(current);
    }
    std::optional<std::string> askTemplateName() override {
        tick("templateName");
        return ScriptedPrompter::askTemplateName();
    }
    ChangedFileChoice askSaveOverChangedFile(std::string_view text, std::string_view title) override {
        tick("changedFile");
        return ScriptedPrompter::askSaveOverChangedFile(text, title);
    }
    std::optional<std::string> askSaveFileName(std::string_view proposal, bool replace) override {
        tick("saveFileName");
        return ScriptedPrompter::askSaveFileName(proposal, replace);
    }
    bool askSaveAsInstead(std::string_view text, std::string_view title) override {
        tick("saveAsInstead");
        return ScriptedPrompter::askSaveAsInstead(text, title);
    }
};

// An estimator may leave a question about the budget open for an hour (设置密码, 另存为's file
// name, 文件已被改动): the budget is whole while it waits, and auto-saves on. Only a save of
// the document holds the auto-save back, also while its failure is shown.
TEST_F(VordDocTest, AutoSavesWhileAQuestionAboutTheDocumentIsUpButNotInItsSave) {
    const std::string changed = savedBudget("changed.lmo");
    struct Case {
        const char* question;
        std::function<void(CVordDoc&)> ask;
        bool copied;
    } cases[] = {
        {"newPassword", [](CVordDoc& d) { d.OnDocPassword(); }, true},
        {"defaultLibraries", [](CVordDoc& d) { d.OnDocDefaultLibs(); }, true},
        {"templateName", [](CVordDoc& d) { d.OnDocSaveTemplate(); }, true},
        {"saveFileName", [](CVordDoc& d) { EXPECT_FALSE(d.DoSave("", true)); }, true},
        {"changedFile",
         [&](CVordDoc& d) {
             ASSERT_TRUE(d.OnOpenDocument(changed));
             d.SetModifiedFlag();
             writeFile(changed, "saved meanwhile by someone else");
             EXPECT_FALSE(d.DoFileSave());
         },
         true},
        {"warning", [&](CVordDoc& d) { EXPECT_FALSE(d.OnSaveDocument(files.file("no folder/a.lmo"))); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        TickingPrompter ticking;
        CVordDoc doc;
        doc.setPrompter(&ticking);
        doc.SetModifiedFlag();
        ticking.doc = &doc;
        c.ask(doc);
        ticking.doc = nullptr;
        ASSERT_EQ(ticking.reached, std::vector<std::string>{c.question});
        EXPECT_EQ(ticking.copiedDuring, c.copied ? std::vector<std::string>{c.question} : std::vector<std::string>{});
    }
}

// So also while 保存 says that the share the budget is on is not connected, and asks whether
// to save it elsewhere.
TEST_F(VordDocShareTest, AutoSavesWhileTheQuestionOfAShareNotConnectedIsUp) {
    auto share = mount("share");
    if (!share->mounted()) GTEST_SKIP() << testing::kNoMount;
    savedBudget("served/预算.lmo");
    TickingPrompter ticking;
    CVordDoc doc;
    doc.setPrompter(&ticking);
    ASSERT_TRUE(doc.OnOpenDocument(files.file("share/预算.lmo")));
    doc.SetModifiedFlag();
    share.reset();
    ticking.doc = &doc;
    EXPECT_FALSE(doc.DoFileSave());
    ticking.doc = nullptr;
    ASSERT_EQ(ticking.reached, std::vector<std::string>{"saveAsInstead"});
    EXPECT_EQ(ticking.copiedDuring, std::vector<std::string>{"saveAsInstead"});
}

// A budget another copy of the program auto-saved before it was killed opens as an unsaved
// budget that keeps the copy as its own; a protected budget's copy asks for the password.
TEST_F(VordDocTest, ACopyLeftBehindOpensAsAnUnsavedBudget) {
    const std::string record = makePasswordRecord("正确");
    for (const std::string& password : {std::string(), record}) {
        SCOPED_TRACE(password.empty() ? "open" : "protected");
        testing::OtherProcess other([&] {
            auto* doc = new CVordDoc;
            testing::fillSampleBudget(*doc, {20, 2});
            doc->m_strPassword = password;
            doc->SetPathName("/预算/线路.lmo");
            doc->SetModifiedFlag();
            if (!doc->AutoSave()) throw std::runtime_error("no copy");
        });
        ASSERT_GT(other.pid(), 0);
        other.kill();
        std::vector<LeftCopy> copies = copiesLeftBehind(autoSaveFolder());
        ASSERT_EQ(copies.size(), 1u);
        const LeftCopy copy = copies[0];
        EXPECT_EQ(copy.origin.budgetFile, "/预算/线路.lmo");
        const std::string bytes = readFile(copy.path);

        prompter.passwords = {std::nullopt};
        if (!password.empty()) {
            auto refused = newDoc();
            EXPECT_FALSE(refused->OpenAutoSaveCopy(copy));
            EXPECT_EQ(prompter.asked, std::vector<std::string>{"password"});
            EXPECT_EQ(copiesLeftBehind(autoSaveFolder()).size(), 1u);
            prompter.passwords = {"正确"};
        }
        {
            auto doc = newDoc();
            ASSERT_TRUE(doc->OpenAutoSaveCopy(copy));
            EXPECT_EQ(doc->StoreBytes(), bytes);
            EXPECT_EQ(doc->m_docInfo.gcmc, copy.origin.projectName);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->GetPathName(), "");
            EXPECT_EQ(doc->autoSaver().currentPath(), copy.path);
            EXPECT_EQ(copiesLeftBehind(autoSaveFolder()).size(), 0u);
            auto again = newDoc();
            EXPECT_FALSE(again->OpenAutoSaveCopy(copy));
        }
        EXPECT_FALSE(fs::exists(copy.path));
        prompter.asked.clear();
    }
}

// ---------------------------------------------------------------- commands

TEST_F(VordDocTest, PasswordCommand) {
    auto doc = newDoc();
    EXPECT_TRUE(doc->OnCmdMsg(ID_DOC_PASSWORD));  // cancelled
    EXPECT_EQ(doc->m_strPassword, "");
    EXPECT_FALSE(doc->IsModified());

    prompter.newPasswords = {"新密码"};
    doc->OnDocPassword();
    EXPECT_TRUE(isValidPasswordRecord(doc->m_strPassword));
    EXPECT_EQ(checkPassword(doc->m_strPassword, "新密码"), PasswordCheck::Match);
    EXPECT_TRUE(doc->IsModified());

    doc->SetModifiedFlag(false);
    prompter.newPasswords = {""};  // 清除
    doc->OnDocPassword();
    EXPECT_EQ(doc->m_strPassword, "");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(VordDocTest, DefaultLibrariesCommand) {
    auto doc = newDoc();
    doc->m_strDefaultNormLib = "DE1";
    doc->m_strDefaultMaterialLib = "ZC1";
    doc->m_strDefaultEquipLib = "送电线路";

    prompter.defaultLibraries = {DefaultLibraries{"DE1", "ZC1", "电气安装"}};
    EXPECT_TRUE(doc->OnCmdMsg(ID_DOC_DEFAULT_LIBS));
    EXPECT_EQ(prompter.offeredLibraries.equipment, "送电线路");
    EXPECT_EQ(doc->m_strDefaultEquipLib, "送电线路");  // no dialog changes it
    EXPECT_FALSE(doc->IsModified());                    // nothing changed

    prompter.defaultLibraries = {DefaultLibraries{"DE2", "ZC1", ""}};
    doc->OnDocDefaultLibs();
    EXPECT_EQ(doc->m_strDefaultNormLib, "DE2");
    EXPECT_TRUE(doc->IsModified());  // a changed library is saved like any change

    doc->OnDocDefaultLibs();  // cancelled
    EXPECT_EQ(doc->m_strDefaultNormLib, "DE2");
}

TEST_F(VordDocTest, SaveAsTemplateWritesTheFileThenTheLists) {
    writeFile(home.file("sysdata/filek.dat"), gbkLines({"[Templet]", "送电线路=送电线路.lmt", "[dek]", "x=1,2"}));
    g_filek_TempletKeys = {"送电线路"};
    g_filek_TempletValues = {"送电线路.lmt"};
    std::vector<std::string> recent;
    auto doc = newDoc();
    doc->addToRecentFiles = [&](const std::string& p) { recent.push_back(p); };
    testing::fillSampleBudget(*doc, {5, 1});
    doc->SetModifiedFlag();

    prompter.templateNames = {" 山区线路 "};
    EXPECT_TRUE(doc->OnCmdMsg(ID_DOC_SAVE_TEMPLATE));
    std::string path = home.file("Templet/山区线路.lmt");
    EXPECT_EQ(readFile(path), doc->StoreBytes());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(recent, std::vector<std::string>{path});
    EXPECT_EQ(g_filek_TempletKeys, (std::vector<std::string>{"送电线路", "山区线路"}));
    EXPECT_EQ(g_filek_TempletValues, (std::vector<std::string>{"送电线路.lmt", "山区线路.lmt"}));
    CVordDoc template_;
    template_.LoadFile(path);
    CSettingsFile filek;
    ASSERT_EQ(filek.Open(home.file("sysdata/filek.dat")), 1);
    EXPECT_EQ(filek.GetValue("Templet", "山区线路", ""), "山区线路.lmt");
    EXPECT_EQ(filek.GetValue("dek", "x", ""), "1,2");
    EXPECT_TRUE(prompter.shown.empty());

    // The template written is the file the next 保存 expects: changed since, it is not
    // written over without a word.
    std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    doc->SetModifiedFlag();
    prompter.asked.clear();
    prompter.changedFileChoices = {ChangedFileChoice::Cancel};
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].rfind("changedFile:文件已被改动:文件[" + path + "]", 0), 0u) << prompter.asked[0];
}

TEST_F(VordDocTest, ARefusedOrFailedTemplateChangesNoList) {
    writeFile(home.file("sysdata/filek.dat"), gbkLines({"[Templet]", "送电线路=送电线路.lmt"}));
    std::string filek = readFile(home.file("sysdata/filek.dat"));
    g_filek_TempletKeys = {"送电线路"};
    g_filek_TempletValues = {"送电线路.lmt"};
    auto doc = newDoc();
    doc->SetModifiedFlag();

    prompter.templateNames = {"送电线路", "../outside", ""};
    doc->OnDocSaveTemplate();
    doc->OnDocSaveTemplate();
    doc->OnDocSaveTemplate();
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[0].text, "相同的模板名称已存在，请重新输入!");

    fs::remove_all(home.file("Templet"));  // the save itself fails
    prompter.templateNames = {"新模板"};
    doc->OnDocSaveTemplate();
    EXPECT_EQ(prompter.shown.size(), 4u);
    EXPECT_NE(prompter.shown[3].text.find("文件夹不存在"), std::string::npos);

    EXPECT_EQ(g_filek_TempletKeys, std::vector<std::string>{"送电线路"});
    EXPECT_EQ(readFile(home.file("sysdata/filek.dat")), filek);
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(fs::exists(home.path().parent_path() / "outside.lmt"));
}

TEST_F(VordDocTest, AnInstalledProgramSavesTemplatesInTheUsersFolder) {
    writeFile(home.file("sysdata/filek.dat"), gbkLines({"[Templet]", "送电线路=送电线路.lmt"}));
    const std::string installed = readFile(home.file("sysdata/filek.dat"));
    g_filek_TempletKeys = {"送电线路"};
    g_filek_TempletValues = {"送电线路.lmt"};
    TempFolder user;
    SetUserDataDir(user.path().string());
    struct Reset {
        ~Reset() { SetUserDataDir({}); }
    } reset;
    auto doc = newDoc();

    prompter.templateNames = {"山区线路"};
    doc->OnDocSaveTemplate();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(fs::is_regular_file(user.path() / "Templet" / "山区线路.lmt"));
    EXPECT_FALSE(fs::exists(home.path() / "Templet" / "山区线路.lmt"));
    EXPECT_EQ(readFile(home.file("sysdata/filek.dat")), installed);
    EXPECT_EQ(dataReadPath("Templet/山区线路.lmt"), (user.path() / "Templet" / "山区线路.lmt").string());
    EXPECT_EQ(dataReadPath("Templet/送电线路.lmt"), home.file("Templet/送电线路.lmt"));

    // The next start lists the program's templates, then the user's.
    ScriptedPrompter loading;
    LoadSystemData(home.path().string(), user.path().string(), loading);
    EXPECT_EQ(g_filek_TempletKeys, (std::vector<std::string>{"送电线路", "山区线路"}));
}

}  // namespace
}  // namespace lumo
