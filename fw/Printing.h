// Printing and print preview of a view.
//
// A view prints page by page on a PageCanvas whose unit is a tenth of a millimetre: the
// origin is the top left corner of the printable area, x grows to the right and y
// downwards, so a page's drawing is the same on every printer and in the preview.
//
// Printed text uses printingFont(): the PDF files the program writes keep every Chinese
// character as itself in their text layer, so they can be searched and copied from.
#pragma once

#include <QRect>
#include <QStringList>

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QString;
class QWidget;

namespace fw {

class ViewBase;

struct PrintInfo {
    static constexpr int kUnknownLength = 0xFFFF;

    int minPage = 1;
    int maxPage = kUnknownLength;  // a view that knows its page count sets it in onPreparePrinting
    int currentPage = 1;
    bool continuePrinting = true;  // a view clears it in onPrepareCanvas to end the job
    bool preview = false;
    bool direct = false;           // printing without the print dialog
    QPrinter* printer = nullptr;
};

class PageCanvas {
public:
    // The painter must be active on the device.
    PageCanvas(QPainter& painter, QPaintDevice& device);

    // The painter, set to tenths of a millimetre (setUnits() restores that after a view
    // changed the transformation).
    QPainter& painter() { return painter_; }
    void setUnits();

    // The printable area in tenths of a millimetre, from (0, 0).
    QRect pageRect() const { return pageRect_; }

    // Device pixels per tenth of a millimetre.
    double scale() const { return scale_; }

    // A font whose characters are `height` tenths of a millimetre high.
    static QFont font(const QString& family, int height, int weight);
    // The same in the printing family (printingFontFamily()).
    static QFont font(int height, int weight = 400);

private:
    QPainter& painter_;
    double scale_;
    QRect pageRect_;
};

// The family of the printed texts that ask for none (the view's pages) and of those whose
// family is neither installed nor one of the usual Chinese ones (printFamily). Qt's PDF
// writer names each glyph's character from the font's own character map, and a CJK font
// that draws 力, 工 or 页 with the glyph of the Kangxi radical ⼒, ⼯ or ⻚ gets the radical
// in the PDF's text layer, so that searching and copying fail. "Droid Sans Fallback"
// (Debian's fonts-droid-fallback, installed by the set-up scripts) keeps its ideographs
// apart and reads back exactly; without it the first CJK family installed is taken.
QString printingFontFamily();

// The installed family a text that asks for `family` is drawn in, on screen and on paper:
// the family itself when it is installed; for the usual Chinese families of Windows
// documents (宋体, 黑体, 仿宋, 楷体, under their Chinese and Latin names), which Linux
// lacks, the Noto CJK family of their kind (Debian's fonts-noto-cjk, installed by the
// set-up scripts), which has a bold face; else printingFontFamily().
QString printFamily(const QString& family);

// The usual Chinese families of Windows documents that printFamily draws, under their
// Chinese names, as a font list offers them: 宋体, 新宋体, 仿宋, 楷体, 黑体.
QStringList chineseFamilies();
// The Chinese name of the one of those that `family` names, under any of its names (宋体 for
// SimSun, 仿宋 for 仿宋_GB2312); empty for any other family.
QString chineseFamilyName(const QString& family);

// The families a text that asks for `family` is drawn in, in order: printFamily(family) and,
// where that family has no Chinese characters, the simplified-Chinese Noto CJK family of its
// kind for them: the serif one (that of 宋体) for a serif family, the sans serif one (that of
// 黑体) for a sans serif or fixed-pitch one, as its font tells or else its name, and the
// serif one where neither tells. Left to itself Qt would draw them in whatever CJK face the
// desktop's configuration puts first, a Japanese sans serif one among serif text. A face
// without an italic of its own, as the Noto CJK families are, is drawn slanted in an italic.
QStringList printFamilies(const QString& family);

// Draws the glyphs of CFF fonts (the Noto CJK families) as FreeType does by default, without
// darkening their stems. Qt darkens them and then blends every such glyph gamma-corrected,
// which makes a page of Chinese text several times slower to draw on screen and in the
// preview than in a TrueType font. It takes effect for the font sizes first drawn after it:
// the application calls it at its start, printFamily at its first use.
void drawCffGlyphsPlainly();

enum class PrintMode { Print, Direct, Preview };

// The whole print command of a view: preparation (with the print dialog for Print), then
// the pages, on the printer or in a preview window. Every job starts from the whole
// document: the pages chosen for one print are not kept for the next job on the shared
// printer.
void printView(ViewBase& view, PrintMode mode);

// Lets the person choose the printer and pages unless `info` is for a preview or a direct
// print; false when cancelled.
bool preparePrinter(PrintInfo& info, QWidget* parent);

// Paints the pages of a view on a device: begin printing, then for each page the canvas
// preparation and the page, then end printing. Returns the number of pages painted, or
// -1 when the device could not be opened.
int renderPages(ViewBase& view, QPagedPaintDevice& device, PrintInfo info);

}  // namespace fw
