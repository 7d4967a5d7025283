/*
 * Pins down the byte layout of a stored fee schedule and the rules for moving one between a file
 * and a document. Two tests compare the encoder and decoder with bytes assembled by hand. The
 * others go through real files in a temporary folder and check which ids an import assigns, which
 * input is refused without touching the document, how an export replaces or fails, and how a file
 * name is proposed. The shared fixture supplies one filled schedule, an empty document and the
 * folder.
 */
#include "project/QfbExchange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "line/ZcbExchange.h"
#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

// GoogleTest builds a new fixture object for each test, so changes to schedule or doc never carry
// over to the next one.
class QfbFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes whole.
        folder = std::filesystem::temp_directory_path() / ("lumo-qfb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        schedule.id = 7;
        schedule.mc = "35kV线路";
        schedule.bz = "备";
        // The six percentages all differ, so two fields swapped in the encoding change the bytes.
        schedule.rgtz = 1.5;
        schedule.cltz = 2;
        schedule.jxtz = 3;
        schedule.spare1 = 4;
        schedule.spare2 = 5;
        schedule.dqrgtz = 6;
        auto coefficient = std::make_unique<tzxs>();
        coefficient->str1 = "系数";
        schedule.Atzxs.add(std::move(coefficient));
        // Two fees are the minimum that shows both forms of class tag: the first row spells out
        // the class name and the second refers back to it.
        for (const char* name : {"直接费", "间接费"}) {
            auto fee = std::make_unique<qf>();
            fee->qfmc = name;
            fee->azfl = 1.235;
            schedule.Aqf.add(std::move(fee));
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    qfb schedule;
    CVordDoc doc;
};

// Little-endian bytes of a 4-byte integer and of an 8-byte double.
std::string int32(int v) {
    std::string s(4, '\0');
    // The cast to unsigned keeps the shift well defined for negative values. For example, 7
    // becomes 07 00 00 00.
    for (int i = 0; i < 4; ++i) s[std::size_t(i)] = char((unsigned(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string float64(double v) {
    std::string s(8, '\0');
    // Copies the host's own representation, so the result is little-endian only on a little-endian
    // machine.
    std::memcpy(s.data(), &v, 8);
    return s;
}

TEST_F(QfbFiles, TheFileIsTheScheduleFieldsWithoutHeaderCoefficientsBeforeFees) {
    const std::string bytes = encodeQfb(schedule);
    // id, name and remarks (GBK, 1-byte length), the six percentages in stored order.
    std::string head = int32(7) + "\x08" + "35kV\xCF\xDF\xC2\xB7" + "\x02" + "\xB1\xB8";
    for (double v : {1.5, 2.0, 3.0, 4.0, 5.0, 6.0}) head += float64(v);
    // One coefficient (a 2-byte count), then its new class tag: schema 0 and the class name.
    head += std::string("\x01\x00\xFF\xFF\x00\x00\x04\x00", 8) + "tzxs";
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    const std::size_t tzxsTag = bytes.find("tzxs");
    // The search starts after the known head, so it finds the tag of the first fee row.
    const std::size_t qfTag = bytes.find("qf", head.size());
    ASSERT_NE(tzxsTag, std::string::npos);
    ASSERT_NE(qfTag, std::string::npos);
    EXPECT_LT(tzxsTag, qfTag);
    EXPECT_EQ(bytes.find("qf", qfTag + 2), std::string::npos) << "the second fee row takes a class index";

    std::string error;
    std::unique_ptr<qfb> read = decodeQfb(bytes, &error);
    ASSERT_TRUE(read) << error;
    // Encoding the decoded schedule again compares all stored fields at once, without listing
    // them.
    EXPECT_EQ(encodeQfb(*read), bytes);
    EXPECT_EQ(read->Aqf.at(1)->qfmc, "间接费");
    EXPECT_EQ(read->Atzxs.at(0)->str1, "系数");
}

TEST_F(QfbFiles, AFileLaidOutByHandIsReadFieldByField) {
    auto str = [](const std::string& gbk) { return std::string(1, char(gbk.size())) + gbk; };
    // Braces make a string of exactly these two characters, low byte first; parentheses would
    // select the constructor taking a count and a fill character.
    auto word = [](int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    std::string file = int32(3) + str("\xB7\xD1") + str("");  // 费
    for (double v : {1.5, 2.0, 3.0, 0.0, 0.0, 4.25}) file += float64(v);
    // Each list starts with a row count of 1, followed by the new-class marker 0xFFFF, schema 0
    // and the length of the class name.
    file += word(1) + word(0xFFFF) + word(0) + word(4) + "tzxs";
    file += str("") + float64(1.1) + str("") + int32(1) + str("");
    file += word(1) + word(0xFFFF) + word(0) + word(2) + "qf";
    // The strings and numbers follow the stored order of a fee row, so RGF must arrive in gs as
    // the fourth string and 12.5 in azfl as the first double.
    file += str("") + str("\xB7\xD1") + str("") + str("RGF") + float64(12.5) + float64(0) + str("") + int32(0);
    file += str("ZJF") + int32(0) + int32(0) + int32(1) + int32(0) + int32(1);
    std::string error;
    std::unique_ptr<qfb> read = decodeQfb(file, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->id, 3);
    EXPECT_EQ(read->mc, "费");
    EXPECT_DOUBLE_EQ(read->dqrgtz, 4.25);
    ASSERT_EQ(read->Aqf.count(), 1);
    const qf& fee = *read->Aqf.at(0);
    EXPECT_EQ(fee.gs, "RGF");
    EXPECT_EQ(fee.bm, "ZJF");
    EXPECT_DOUBLE_EQ(fee.azfl, 12.5);
    EXPECT_EQ(fee.hjx, 1);
    EXPECT_EQ(fee.glbj, 1);
    // The input did not come from the encoder, so equality here shows that encoder and decoder
    // agree with the layout itself and not merely with each other.
    EXPECT_EQ(encodeQfb(*read), file);
}

TEST_F(QfbFiles, EachImportAppendsTheScheduleUnderTheNextIdAndTheStoredIdNeverArrives) {
    doc.m_aQfb.add(std::make_unique<qfb>(7, "已有"));
    doc.m_nNextQfbId = 3;  // behind the ids in use: still a fresh id
    std::string error;
    ASSERT_TRUE(exportQfbFile(schedule, path("a.qfb"), &error)) << error;
    qfb* first = importQfbFile(doc, path("a.qfb"), &error);
    qfb* second = importQfbFile(doc, path("a.qfb"), &error);
    ASSERT_TRUE(first && second) << error;
    // Id 7 is taken and the counter says 3, so the import moves past the highest id in use: 8,
    // then 9, leaving the counter at 10. The 7 stored in the file is ignored.
    EXPECT_EQ(first->id, 8);
    EXPECT_EQ(second->id, 9);
    EXPECT_EQ(doc.m_nNextQfbId, 10);
    EXPECT_EQ(first->mc, "35kV线路");
    EXPECT_EQ(second->mc, "35kV线路");
    EXPECT_EQ(doc.m_aQfb.count(), 3);
    // The returned pointer is the row held by the document, not a separate copy.
    EXPECT_EQ(doc.m_aQfb.at(2), second);
    EXPECT_TRUE(doc.IsModified());

    // Exporting over a file replaces its whole content.
    std::ofstream(path("a.qfb"), std::ios::binary) << std::string(10000, 'x');
    ASSERT_TRUE(exportQfbFile(schedule, path("a.qfb"), &error)) << error;
    // The old content was 10000 bytes, so a leftover tail would show up in the file size.
    EXPECT_EQ(std::filesystem::file_size(path("a.qfb")), encodeQfb(schedule).size());
}

TEST_F(QfbFiles, TruncatedForeignAndOddFilesAreRefusedAndChangeNothing) {
    const std::string bytes = encodeQfb(schedule);
    Zcb table;
    table.mc = "装材";
    // The 10-byte cut ends inside the name: 4 bytes of id, 1 of length and 5 of the 8 name bytes.
    // Dropping the last 3 bytes leaves 1 byte of the final 4-byte integer. The junk case requires
    // the decoder to consume its input exactly.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", bytes.substr(0, 10)},
        {"cut in the fee rows", bytes.substr(0, bytes.size() - 3)},
        {"junk after the schedule", bytes + "junk"},
        {"a material table file", line::encodeZcb(table)},
        {"a text file", "[电压]\r\n10=10\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path("x.qfb"), std::ios::binary) << c.bytes;
        std::string error;
        // All cases import into the same doc, so the checks at the end of the test cover every
        // refusal together.
        EXPECT_EQ(importQfbFile(doc, path("x.qfb"), &error), nullptr);
        EXPECT_NE(error.find("这不是取费表文件"), std::string::npos) << error;
    }
    // Every cut of the file is refused, not only the ones above.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(decodeQfb(bytes.substr(0, n), nullptr), nullptr) << n;
    std::string error;
    EXPECT_EQ(importQfbFile(doc, path("missing.qfb"), &error), nullptr);
    EXPECT_FALSE(error.empty());
    // On POSIX systems a directory can often be opened for reading and fails only at the first
    // read, so a successful open alone does not prove there is a file.
    EXPECT_EQ(importQfbFile(doc, folder.string(), &error), nullptr);  // a folder
    EXPECT_EQ(doc.m_aQfb.count(), 0);
    EXPECT_EQ(doc.m_nNextQfbId, 1);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(QfbFiles, AFailedExportSaysWhyAndKeepsTheOldFile) {
    std::ofstream(path("old.qfb"), std::ios::binary) << "old";
    std::string error;
    // The parent folder does not exist and the export is expected to report that, not create it.
    EXPECT_FALSE(exportQfbFile(schedule, (folder / "no-such-folder" / "a.qfb").string(), &error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(path("old.qfb"), std::ios::binary);
    // The empty braces form the end-of-stream iterator, so the whole file is read byte for byte.
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "old");
}

TEST_F(QfbFiles, TheProposedNameLosesPathSeparators) {
    // Outer spaces are trimmed and no extension is added. In the second case each ".." and each
    // slash becomes one underscore, so "../../" turns into four, while the single dot in cron.d
    // stays. The last case cuts 70 letters to 64.
    struct Case {
        std::string name;
        std::string proposed;
    } cases[] = {
        {"  35kV取费 ", "35kV取费"},
        {"../../etc/cron.d/x", "____etc_cron.d_x"},
        {"a\\b/c", "a_b_c"},
        {std::string(70, 'a'), std::string(64, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(proposedQfbFileName(c.name), c.proposed) << c.name;
}

}  // namespace
}  // namespace lumo::project
