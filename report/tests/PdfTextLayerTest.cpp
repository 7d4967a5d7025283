// The text layer's rewrite on small files laid out as Qt's PDF writer lays them out: the
// characters of the ToUnicode maps are read otherwise, the objects after them move and the
// cross-reference table follows; a file laid out otherwise is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/PdfTextLayer.h"

namespace report {
namespace {

// A file of numbered objects (from 1) with its cross-reference table, as Qt writes one.
std::string pdfOf(const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<<\n/Size " + std::to_string(objects.size() + 1) + "\n/Root 1 0 R\n>>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string streamOf(const std::string& data, const std::string& dictionary = {}) {
    return "<< /Length " + std::to_string(data.size()) + dictionary + " >>\nstream\n" + data + "\nendstream";
}

std::string cmapOf(const std::string& mappings) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\n"
           "endcodespacerange\n" +
           mappings + "endcmap\nend\nend\n";
}

const std::unordered_map<char32_t, char32_t> kReadings = {{0x2F12, U'力'}, {0x2F2F, U'工'}, {0x2EDA, U'页'}};

// Where the table says each object is, and where startxref says the table is; of a file of
// many objects, the first that is elsewhere and how many are.
void expectObjectsWhereTheTableSays(const std::string& pdf, std::size_t objects) {
    const std::size_t table = std::stoul(pdf.substr(pdf.rfind("startxref") + 9, 20));
    ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
    const std::size_t entries = pdf.find("65535 f \n", table) + 9;
    std::size_t elsewhere = 0, first = 0;
    for (std::size_t n = 1; n <= objects; ++n) {
        const std::string object = std::to_string(n) + " 0 obj";
        if (pdf.compare(std::stoul(pdf.substr(entries + (n - 1) * 20, 10)), object.size(), object) == 0) continue;
        if (elsewhere++ == 0) first = n;
    }
    EXPECT_EQ(elsewhere, 0u) << "object " << first << " is not where the table says, nor " << elsewhere - 1 << " others";
}

// Whether a file is byte for byte the one expected. A file of a megabyte that differs is told
// by its size and the first place it differs, with a few bytes around it: the framework's own
// comparison would print the difference of the whole files, line by line, and take gigabytes
// to do so.
::testing::AssertionResult sameBytes(const std::string& file, const std::string& expected) {
    const auto [in, _] = std::mismatch(file.begin(), file.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(in - file.begin());
    if (at == file.size() && file.size() == expected.size()) return ::testing::AssertionSuccess();
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::AssertionFailure() << "the file has " << file.size() << " bytes, " << expected.size()
                                         << " expected; the first that differs is at " << at << ":\n  "
                                         << ::testing::PrintToString(file.substr(from, 80)) << "\nexpected\n  "
                                         << ::testing::PrintToString(expected.substr(from, 80));
}

TEST(PdfTextLayer, TheMapsCharactersAreReadOtherwiseAndTheObjectsAfterThemMove) {
    const std::string before = cmapOf(
        "1 beginbfchar\n<0003> <2EDA>\nendbfchar\n"
        "3 beginbfrange\n<0004> <0006> [<2F2F> <0041> <2F12> ]\n<0010> <0012> <2F11>\n<0020> <0021> <0030>\nendbfrange\n");
    const std::string after = cmapOf(
        "1 beginbfchar\n<0003> <9875>\nendbfchar\n"
        "3 beginbfrange\n<0004> <0006> [<5DE5> <0041> <529B> ]\n<0010> <0012> [<2F11> <529B> <2F13> ]\n"
        "<0020> <0021> <0030>\nendbfrange\n");
    const std::vector<std::string> objects = {
        "<< /Type /Catalog >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /NotoSansCJKsc-Regular /ToUnicode 3 0 R >>",
        streamOf(before),
        streamOf("BT /F1 12 Tf ET"),
    };
    std::string pdf = pdfOf(objects);
    ASSERT_TRUE(rewriteTextLayer(pdf, kReadings));
    std::vector<std::string> rewritten = objects;
    rewritten[2] = streamOf(after);
    EXPECT_EQ(pdf, pdfOf(rewritten));
    expectObjectsWhereTheTableSays(pdf, objects.size());
}

// A long report's file: many objects, with maps among them at its start, in its middle and
// near its end, one map read otherwise in a run that becomes a list. The rewrite is made in
// the file's own bytes (a long report's PDF is not held twice), and every object is where
// the table says.
TEST(PdfTextLayer, AFileOfManyObjectsIsRewrittenInItsOwnBytes) {
    const std::string map = streamOf(cmapOf("1 beginbfchar\n<0003> <2EDA>\nendbfchar\n"
                                            "1 beginbfrange\n<0010> <0012> <2F11>\nendbfrange\n"));
    const std::string read = streamOf(cmapOf("1 beginbfchar\n<0003> <9875>\nendbfchar\n"
                                             "1 beginbfrange\n<0010> <0012> [<2F11> <529B> <2F13> ]\nendbfrange\n"));
    const std::size_t count = 20000;
    std::vector<std::string> objects = {"<< /Type /Catalog >>"}, rewritten = objects;
    for (std::size_t n = 2; n <= count; ++n) {
        if (n == 2 || n == count / 2 || n == count - 3) {
            const std::string font = "<< /Type /Font /ToUnicode " + std::to_string(n + 1) + " 0 R >>";
            objects.insert(objects.end(), {font, map});
            rewritten.insert(rewritten.end(), {font, read});
            ++n;
        } else {
            const std::string page = streamOf("BT /F1 12 Tf (" + std::to_string(n) + ") Tj ET");
            objects.push_back(page);
            rewritten.push_back(page);
        }
    }
    std::string pdf = pdfOf(objects);
    pdf.reserve(pdf.size() + 4096);
    const char* bytes = pdf.data();
    ASSERT_TRUE(rewriteTextLayer(pdf, kReadings));
    EXPECT_EQ(pdf.data(), bytes) << "the file was copied";
    EXPECT_TRUE(sameBytes(pdf, pdfOf(rewritten)));
    expectObjectsWhereTheTableSays(pdf, objects.size());
}

TEST(PdfTextLayer, AFileLaidOutOtherwiseIsLeftAsItIs) {
    const std::string map = streamOf(cmapOf("1 beginbfchar\n<0003> <2EDA>\nendbfchar\n"));
    const std::string font = "<< /Type /Font /ToUnicode 2 0 R >>";
    std::string wrongObject = pdfOf({font, map});
    wrongObject.replace(wrongObject.find("2 0 obj"), 7, "9 0 obj");
    std::string longStream = pdfOf({font, map});
    longStream.replace(longStream.find("/Length "), 12, "/Length 9999");
    std::string farTable = pdfOf({font, map});
    farTable.replace(farTable.rfind("startxref\n") + 10, 1, "99");
    std::string manyEntries = pdfOf({font, map});
    manyEntries.replace(manyEntries.find("xref\n0 ") + 7, 1, "9999");
    // The map's dictionary left open: the first ">>" and "stream" after it are in the trailer.
    std::string streamAfterTable = pdfOf({font, "<< /Length 40"});
    streamAfterTable.replace(streamAfterTable.find("/Root 1 0 R"), 11, "/Root 1 0 R /Info (>>\nstream\n<2F12>)");
    const struct {
        const char* name;
        std::string pdf;
        bool read;  // what the rewrite returns
    } cases[] = {
        {"empty", "", false},
        {"no cross-reference table", "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n", false},
        {"a table beyond the file", farTable, false},
        {"more entries than the file holds", manyEntries, false},
        {"a map that is not where the table says", wrongObject, false},
        {"a map longer than the file", longStream, false},
        {"a map whose stream lies after the table", streamAfterTable, false},
        {"a compressed map", pdfOf({font, streamOf("x\x9c", " /Filter /FlateDecode")}), true},
        {"no character read otherwise", pdfOf({font, streamOf(cmapOf("1 beginbfchar\n<0003> <0041>\nendbfchar\n"))}), true},
        {"no map", pdfOf({"<< /Type /Catalog >>"}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pdf = c.pdf;
        EXPECT_EQ(rewriteTextLayer(pdf, kReadings), c.read);
        EXPECT_EQ(pdf, c.pdf);
    }
}

}  // namespace
}  // namespace report
