#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

#include "fw/Printing.h"
#include "model/Archive.h"
#include "model/tests/TempFolder.h"
#include "report/QtReportCanvas.h"
#include "report/ReportOutput.h"
#include "report/tests/CommandOutput.h"

namespace report {
namespace {

std::unique_ptr<Report> chineseReport(int rows) {
    auto r = std::make_unique<Report>();
    r->title.centre.text = "安装工程预算表";
    r->title.centre.fontSize = 18;
    r->brow.left.text = "第&[页码]页,共&[总页数]页";
    TableHeader* name = r->AddColumn(kRootColumnId);
    name->caption.text = "名称";
    name->widthUnits = 6;
    TableHeader* amount = r->AddColumn(kRootColumnId);
    amount->caption.text = "人工费";
    amount->widthUnits = 3;
    for (int i = 0; i < rows; ++i)
        r->dataRows.push_back({i == 0 ? "力工页" : i == 1 ? "N1-N5 35kV导线" : "杆塔组立" + std::to_string(i), "1,234"});
    return r;
}

TEST(ReportOutput, PdfTextLayerReadsBackExactly) {
    lumo::testing::TempFolder folder;
    auto r = chineseReport(60);
    const std::string path = folder.file("预算.pdf");
    std::string error;
    ASSERT_TRUE(exportPdf(*r, PageSizeMm{210, 297}, path, QStringLiteral("安装工程预算表"), error)) << error;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"预算.pdf"});
    const std::string text = testing::pdfText(path);
    const int pages = ReportPages(*r, PageSizeMm{210, 297}).pageCount();
    ASSERT_GE(pages, 2);
    const std::string last = "第" + std::to_string(pages) + "页,共" + std::to_string(pages) + "页";
    for (const std::string wanted : {"安装工程预算表", "名称", "人工费", "力工页", "N1-N5 35kV导线", "杆塔组立59", "1,234", last.c_str()})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text.substr(0, 400);
    // pdftotext ends every page with a form feed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), pages);
}

// A report drawn in a family without Chinese characters (DejaVu Sans) has its Chinese text
// drawn in a CJK family that Qt picks, whose radical glyphs read back as the characters too,
// also when it is the first report of the program: in a process of its own, where no CJK
// family has been drawn before.
TEST(ReportOutput, ChineseTextInAFamilyWithoutItReadsBackExactly) {
    const auto firstReport = [] {
        Report r;
        r.title.centre = PrintObject{"力工页 Tower", "DejaVu Sans", 28};
        TableHeader* name = r.AddColumn(kRootColumnId);
        name->caption = PrintObject{" ", "DejaVu Sans", 12};
        name->cellStyle.fontName = "DejaVu Sans";
        name->widthUnits = 6;
        lumo::testing::TempFolder folder;
        const std::string path = folder.file("first.pdf");
        std::string error;
        if (!exportPdf(r, PageSizeMm{210, 297}, path, QString(), error)) std::_Exit(1);
        std::fputs(testing::pdfText(path).c_str(), stderr);
        std::_Exit(0);  // without the leak check of a program's end
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the program run again for this test alone
    EXPECT_EXIT(firstReport(), ::testing::ExitedWithCode(0), "力工页 Tower");
}

// Every object of a PDF file is where its cross-reference table says: poppler finds a
// misplaced one and reads on without a word, other readers refuse the file.
void expectObjectsWhereTheTableSays(const std::string& path) {
    const std::string pdf = lumo::readFileBytes(path);
    const std::size_t at = pdf.rfind("startxref");
    ASSERT_NE(at, std::string::npos);
    const std::size_t table = std::stoul(pdf.substr(at + 9, 20));
    ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
    unsigned long first = 0, count = 0;
    int header = 0;
    ASSERT_EQ(std::sscanf(pdf.c_str() + table + 5, "%lu %lu\n%n", &first, &count, &header), 2);
    const std::size_t entries = table + 5 + static_cast<std::size_t>(header);
    ASSERT_GE(count, 3u);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string entry = pdf.substr(entries + i * 20, 20);
        if (entry[17] != 'n') continue;
        const std::string object = std::to_string(first + i) + " 0 obj";
        EXPECT_EQ(pdf.compare(std::stoul(entry.substr(0, 10)), object.size(), object), 0) << object;
    }
}

// Characters the CJK fonts draw with the glyphs of the Kangxi radicals U+2F00 to U+2F13, in
// that order: the PDF writer names them as one run of radicals, which reads back as the
// characters.
TEST(ReportOutput, ARunOfCharactersDrawnWithRadicalGlyphsReadsBackExactly) {
    lumo::testing::TempFolder folder;
    const std::string run = "一丨丶丿乙亅二亠人儿入八冂冖冫几凵刀力勹";
    for (const char* face : {"宋体", "黑体"}) {
        SCOPED_TRACE(face);
        Report r;
        r.title.centre = PrintObject{run, face, 18};
        TableHeader* name = r.AddColumn(kRootColumnId);
        name->caption.text = "名称";
        name->widthUnits = 6;
        const std::string path = folder.file("run.pdf");
        std::string error;
        ASSERT_TRUE(exportPdf(r, PageSizeMm{210, 297}, path, QString(), error)) << error;
        const std::string text = testing::pdfText(path);
        EXPECT_NE(text.find(run), std::string::npos) << text;
        expectObjectsWhereTheTableSays(path);
    }
}

// The dark pixels of the top fifth of a page, where the title is: of a grey image as
// pdftoppm writes it (PGM, 8 bits), and of a page image.
long titleInkOfPgm(const std::string& pgm) {
    int width = 0, height = 0, maximum = 0, header = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &header) != 3 || maximum != 255) return -1;
    const std::size_t start = static_cast<std::size_t>(header) + 1;
    if (pgm.size() < start + static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return -1;
    const auto first = pgm.begin() + static_cast<long>(start);
    return std::count_if(first, first + static_cast<long>(width) * (height / 5),
                         [](char c) { return static_cast<unsigned char>(c) < 128; });
}

long titleInkOfImage(const QImage& image) {
    long ink = 0;
    for (int y = 0; y < image.height() / 5; ++y)
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

// 粗 is drawn with the bold face of the family the report asks for, or of the CJK family
// that stands for it: the PDF names that face (pdffonts), and its text takes clearly more
// ink than the regular one, on the PDF's page as poppler draws it and in the preview.
TEST(ReportOutput, BoldTextIsDrawnInTheBoldFaceOfItsFamily) {
    lumo::testing::TempFolder folder;
    struct Case {
        const char* face;
        const char* regular;  // the fonts pdffonts names
        const char* bold;
    };
    const Case cases[] = {
        {"黑体", "NotoSansCJKsc-Regular", "NotoSansCJKsc-Bold"},
        {"SimHei", "NotoSansCJKsc-Regular", "NotoSansCJKsc-Bold"},
        {"simhei", "NotoSansCJKsc-Regular", "NotoSansCJKsc-Bold"},  // a family's name in any case
        {"宋体", "NotoSerifCJKsc-Regular", "NotoSerifCJKsc-Bold"},
        {"仿宋_GB2312", "NotoSerifCJKsc-Regular", "NotoSerifCJKsc-Bold"},
        {"Noto Sans CJK SC", "NotoSansCJKsc-Regular", "NotoSansCJKsc-Bold"},
        {"DejaVu Serif", "DejaVuSerif", "DejaVuSerif-Bold"},
        {"URW Gothic", "URWGothic-Book", "URWGothic-Demi"},  // installed by two makers, named without one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        long pdfInk[2] = {0, 0}, previewInk[2] = {0, 0};
        for (const bool bold : {false, true}) {
            Report r;
            r.title.centre = PrintObject{"电力线路工程 Tower 35kV", c.face, 28, bold ? 1 : 0};
            TableHeader* name = r.AddColumn(kRootColumnId);
            name->caption.text = " ";
            name->widthUnits = 6;
            const std::string path = folder.file(std::string(bold ? "bold" : "regular") + ".pdf");
            std::string error;
            ASSERT_TRUE(exportPdf(r, PageSizeMm{210, 297}, path, QString(), error)) << error;
            const std::string fonts = testing::commandOutput("pdffonts '" + path + "' 2>&1");
            EXPECT_NE(fonts.find(std::string("\n") + (bold ? c.bold : c.regular) + " "), std::string::npos) << fonts;
            pdfInk[bold] = titleInkOfPgm(testing::commandOutput("pdftoppm -gray -r 60 -f 1 -l 1 -singlefile '" + path + "'"));
            previewInk[bold] = titleInkOfImage(ReportPages(r, PageSizeMm{210, 297}).pageImage(1, 60));
        }
        EXPECT_GT(pdfInk[0], 200) << "the PDF's page was not drawn (poppler-utils, which test.sh installs)";
        EXPECT_GT(pdfInk[1], pdfInk[0] * 6 / 5) << pdfInk[1] << " against " << pdfInk[0];
        EXPECT_GT(previewInk[0], 200);
        EXPECT_GT(previewInk[1], previewInk[0] * 6 / 5) << previewInk[1] << " against " << previewInk[0];
    }
}

// Chinese text in a family without Chinese characters is drawn in the simplified-Chinese face
// of the family's kind, upright and italic, as the PDF names its fonts (pdffonts): never a
// Japanese, Korean or traditional one.
TEST(ReportOutput, ChineseTextIsDrawnInTheSimplifiedChineseFaceOfItsFamilysKind) {
    lumo::testing::TempFolder folder;
    const struct {
        const char* face;
        const char* chinese;  // the face pdffonts names for the Chinese text
    } cases[] = {
        {"DejaVu Serif", "NotoSerifCJKsc-Regular"},  // its font says it is a serif one
        {"DejaVu Sans", "NotoSansCJKsc-Regular"},
        {"DejaVu Sans Mono", "NotoSansCJKsc-Regular"},
        {"Nimbus Roman", "NotoSerifCJKsc-Regular"},  // its font does not tell, its name does
        {"URW Gothic", "NotoSansCJKsc-Regular"},
        {"C059", "NotoSerifCJKsc-Regular"},  // neither tells
    };
    for (const auto& c : cases) {
        for (const bool italic : {false, true}) {
            SCOPED_TRACE(std::string(c.face) + (italic ? " italic" : ""));
            Report r;
            r.title.centre = PrintObject{"电力线路工程 Tower 35kV", c.face, 28, 0, italic ? 1 : 0};
            TableHeader* name = r.AddColumn(kRootColumnId);
            name->caption = PrintObject{"名称", c.face, 12, 0, italic ? 1 : 0};
            name->widthUnits = 6;
            const std::string path = folder.file("fallback.pdf");
            std::string error;
            ASSERT_TRUE(exportPdf(r, PageSizeMm{210, 297}, path, QString(), error)) << error;
            const std::string fonts = testing::commandOutput("pdffonts '" + path + "' 2>&1");
            EXPECT_NE(fonts.find(std::string("\n") + c.chinese + " "), std::string::npos) << fonts;
            for (const char* other : {"CJKjp", "CJKkr", "CJKtc", "CJKhk"}) EXPECT_EQ(fonts.find(other), std::string::npos) << fonts;
            EXPECT_NE(testing::pdfText(path).find("电力线路工程 Tower 35kV"), std::string::npos);
        }
    }
}

// How far the ink of the top half of a title's rows lies to the right of that of its bottom
// half, in pixels: about 0 for an upright "丨", a good part of its height for a slanted one.
double titleSlant(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::pair<double, long>> rows;  // the sum of the ink's x and its count, of each row with ink
    for (int y = 0; y < grey.height() / 5; ++y) {
        double sum = 0;
        long count = 0;
        for (int x = 0; x < grey.width(); ++x)
            if (qGray(grey.pixel(x, y)) < 128) sum += x, ++count;
        if (count > 0) rows.emplace_back(sum, count);
    }
    if (rows.size() < 10) return -1;
    const auto meanX = [](auto first, auto last) {
        double sum = 0;
        long count = 0;
        for (auto it = first; it != last; ++it) sum += it->first, count += it->second;
        return sum / static_cast<double>(count);
    };
    const auto middle = rows.begin() + static_cast<long>(rows.size() / 2);
    return meanX(rows.begin(), middle) - meanX(middle, rows.end());
}

// An italic of a Chinese family, which has no italic face of its own, is drawn slanted, as
// desktop programs draw such a face: on the PDF's page as poppler draws it and in the preview.
TEST(ReportOutput, AnItalicOfAChineseFamilyIsDrawnSlanted) {
    lumo::testing::TempFolder folder;
    for (const char* face : {"宋体", "黑体", "DejaVu Serif"}) {
        for (const bool italic : {false, true}) {
            SCOPED_TRACE(std::string(face) + (italic ? " italic" : ""));
            Report r;
            r.title.centre = PrintObject{"丨", face, 72, 0, italic ? 1 : 0};
            TableHeader* name = r.AddColumn(kRootColumnId);
            name->caption.text = " ";
            name->widthUnits = 6;
            const std::string path = folder.file("slant.pdf");
            std::string error;
            ASSERT_TRUE(exportPdf(r, PageSizeMm{210, 297}, path, QString(), error)) << error;
            const std::string pgm = testing::commandOutput("pdftoppm -gray -r 100 -f 1 -l 1 -singlefile '" + path + "'");
            const double pdf = titleSlant(QImage::fromData(QByteArray::fromStdString(pgm), "PGM"));
            const double preview = titleSlant(ReportPages(r, PageSizeMm{210, 297}).pageImage(1, 100));
            if (italic) {
                EXPECT_GT(pdf, 5) << "the PDF's page";
                EXPECT_GT(preview, 5) << "the preview";
            } else {
                EXPECT_NEAR(pdf, 0, 2) << "the PDF's page";
                EXPECT_NEAR(preview, 0, 2) << "the preview";
            }
        }
    }
}

// A glyph of the CJK families that stand for 宋体 and 黑体 (CFF fonts) is blended onto the page
// as a glyph of a TrueType font is: each pixel takes the ink its coverage gives. (Qt draws
// the glyphs of CFF fonts with darkened stems and blends them gamma-corrected, which made a
// page of Chinese text several times slower to draw in the preview.)
TEST(ReportOutput, TheGlyphsOfTheCjkFamiliesAreBlendedAsTrueTypeGlyphsAre) {
    const struct {
        const char* face;
        const char* text;
    } cases[] = {{"DejaVu Sans", "H"}, {"宋体", "工"}, {"黑体", "工"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        DeviceFont device;
        device.face = c.face;
        device.height = 61;  // a size no other test draws, so that its glyphs are made here
        const QFont font = QtReportCanvas::qtFont(device);
        const QString text = QString::fromUtf8(c.text);
        const QRawFont raw = QRawFont::fromFont(font);
        const QImage coverage = raw.alphaMapForGlyph(raw.glyphIndexesForString(text).value(0), QRawFont::PixelAntialiasing);
        ASSERT_EQ(coverage.format(), QImage::Format_Alpha8);
        QImage page(200, 200, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(50, 120), text);
        }
        // The ink of every pixel, drawn and as the coverage gives it, sorted.
        std::vector<int> covered, drawn;
        for (int y = 0; y < coverage.height(); ++y)
            for (int x = 0; x < coverage.width(); ++x)
                if (const int ink = coverage.constScanLine(y)[x]; ink > 0) covered.push_back(ink);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (const int ink = 255 - qGray(page.pixel(x, y)); ink > 0) drawn.push_back(ink);
        std::sort(covered.begin(), covered.end());
        std::sort(drawn.begin(), drawn.end());
        ASSERT_GT(covered.size(), 100u);
        EXPECT_TRUE(drawn == covered) << "ink drawn " << std::accumulate(drawn.begin(), drawn.end(), 0L) << " of "
                                      << std::accumulate(covered.begin(), covered.end(), 0L);
    }
}

TEST(ReportOutput, PdfFailureLeavesTheOldFile) {
    lumo::testing::TempFolder folder;
    auto r = chineseReport(1);
    std::string error;
    EXPECT_FALSE(exportPdf(*r, PageSizeMm{}, folder.file("无此文件夹/a.pdf"), QString(), error));
    EXPECT_FALSE(error.empty());
}

TEST(ReportOutput, PagesAreDrawnOnDemandWithTheFrameWhereTheLayoutPutsIt) {
    auto r = chineseReport(100);
    ReportPages pages(*r, PageSizeMm{210, 297});
    EXPECT_GE(pages.pageCount(), 3);
    // At 254 dots per inch a millimetre is ten dots: the frame's left edge lies on the left
    // margin (200), and the page is white outside the margins.
    const QImage image = pages.pageImage(2, 254);
    EXPECT_EQ(image.size(), QSize(2100, 2970));
    EXPECT_EQ(image.pixelColor(100, 1000), QColor(Qt::white));
    EXPECT_LT(image.pixelColor(200, 1500).lightness(), 240);  // a thin line, antialiased
    EXPECT_EQ(image.pixelColor(1000, 2900), QColor(Qt::white));
}

// The rows of a long report, every seventh of them long enough to take several lines; they
// count how far the report has read them.
class CountedRows : public CellSource {
public:
    std::size_t rows = 0;
    mutable std::size_t furthest = 0;  // one past the last row read
    std::size_t rowCount() const override { return rows; }
    std::string cellText(std::size_t row, std::size_t column) const override {
        furthest = std::max(furthest, row + 1);
        if (column != 0) return "1,234";
        return row % 7 == 3 ? std::string(120, 'w') : "杆塔组立" + std::to_string(row);
    }
    bool mayWrap(std::size_t row, std::size_t column) const override {
        furthest = std::max(furthest, row + 1);
        return column == 0;
    }
};

// The first page of a long report is drawn having read little more than its own rows; the
// page count follows a slice at a time, and the pages come out as those of the report broken
// whole before its first page.
TEST(ReportOutput, TheFirstPageOfALongReportIsDrawnBeforeTheRestIsBroken) {
    CountedRows rows;
    rows.rows = 30000;
    auto r = chineseReport(0);
    r->setCellSource(&rows);
    ReportPages pages(*r, PageSizeMm{210, 297});
    EXPECT_FALSE(pages.pageImage(1, 30).isNull());
    EXPECT_LT(rows.furthest, 2000u) << "rows read before the first page showed";
    EXPECT_FALSE(pages.countKnown());
    int slices = 0;
    while (!pages.breakMore(997)) ++slices;
    EXPECT_GT(slices, 20);

    auto whole = chineseReport(0);
    whole->setCellSource(&rows);
    QtReportCanvas measuring(nullptr, pages.widthUnits(), pages.heightUnits());
    PrintInfo info;
    whole->BeginPrinting(measuring, info);
    EXPECT_EQ(pages.pageCount(), info.maxPage);
    EXPECT_EQ(r->PageStarts(), whole->PageStarts());
}

TEST(ReportOutput, PrintingFontIsFoundAndMeasuresChineseText) {
    QtReportCanvas canvas(nullptr, 1000, 1000);
    DeviceFont f;
    f.height = 100;
    const TextExtent one = canvas.measure(f, "工");
    const TextExtent three = canvas.measure(f, "力工页");
    EXPECT_GT(one.cx, 50);
    EXPECT_NEAR(three.cx, 3 * one.cx, 3);
    EXPECT_FALSE(fw::printingFontFamily().isEmpty());
}

}  // namespace
}  // namespace report
