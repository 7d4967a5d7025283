#include "fw/Printing.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QStringList>

#include <algorithm>
#include <memory>

#include <dlfcn.h>

#include "fw/Application.h"
#include "fw/UiService.h"
#include "fw/ViewBase.h"

namespace fw {

PageCanvas::PageCanvas(QPainter& painter, QPaintDevice& device)
    : painter_(painter), scale_(device.logicalDpiX() / 254.0) {
    const double scaleY = device.logicalDpiY() / 254.0;
    pageRect_ = QRect(0, 0, int(device.width() / scale_), int(device.height() / scaleY));
    setUnits();
}

void PageCanvas::setUnits() {
    QPaintDevice* device = painter_.device();
    painter_.resetTransform();
    painter_.scale(device->logicalDpiX() / 254.0, device->logicalDpiY() / 254.0);
}

QFont PageCanvas::font(const QString& family, int height, int weight) {
    QFont f(family);
    f.setPixelSize(std::max(1, height));
    f.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    return f;
}

QFont PageCanvas::font(int height, int weight) { return font(printingFontFamily(), height, weight); }

QString printingFontFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* wanted : {"Droid Sans Fallback", "Noto Sans CJK SC", "Noto Serif CJK SC"})
            if (installed.contains(QString::fromLatin1(wanted))) return QString::fromLatin1(wanted);
        return QFont().family();
    }();
    return family;
}

namespace {

// The usual Chinese families of Windows documents and the CJK family each is drawn in: the
// Song (宋体, with its fixed-pitch 新宋体), FangSong and Kai faces are serif faces, the Hei
// face a sans serif one. The older names with "_GB2312" are the same families.
struct ChineseFamily {
    const char* name;
    const char* drawnIn;
    const char* chineseName;  // the name a font list offers it under
};
constexpr const char* kSerifCjk = "Noto Serif CJK SC";
constexpr const char* kSansCjk = "Noto Sans CJK SC";
constexpr ChineseFamily kChineseFamilies[] = {
    {"宋体", kSerifCjk, "宋体"},          {"SimSun", kSerifCjk, "宋体"},
    {"新宋体", kSerifCjk, "新宋体"},      {"NSimSun", kSerifCjk, "新宋体"},
    {"仿宋", kSerifCjk, "仿宋"},          {"FangSong", kSerifCjk, "仿宋"},
    {"仿宋_GB2312", kSerifCjk, "仿宋"},   {"FangSong_GB2312", kSerifCjk, "仿宋"},
    {"楷体", kSerifCjk, "楷体"},          {"KaiTi", kSerifCjk, "楷体"},
    {"楷体_GB2312", kSerifCjk, "楷体"},   {"KaiTi_GB2312", kSerifCjk, "楷体"},
    {"黑体", kSansCjk, "黑体"},           {"SimHei", kSansCjk, "黑体"},
};

// The families installed, as Qt lists them ("URW Gothic [urw]") and without the maker that
// tells two of a name apart ("URW Gothic"), in lower case: a family's name is matched
// without regard to case.
const QSet<QString>& installedFamilies() {
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (const QString& listed : QFontDatabase::families()) {
            names.insert(listed.toLower());
            const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
            if (bracket > 0 && listed.endsWith(QLatin1Char(']'))) names.insert(listed.left(bracket).toLower());
        }
        return names;
    }();
    return installed;
}

}  // namespace

void drawCffGlyphsPlainly() {
    static const bool done = [] {
        // Qt's own FreeType library, which QtGui exports, and FreeType's property call, both
        // found in the libraries already loaded; without them nothing changes.
        using Library = void* (*)();
        using SetProperty = int (*)(void*, const char*, const char*, const void*);
        const auto library = reinterpret_cast<Library>(dlsym(RTLD_DEFAULT, "_Z14qt_getFreetypev"));
        const auto setProperty = reinterpret_cast<SetProperty>(dlsym(RTLD_DEFAULT, "FT_Property_Set"));
        if (!library || !setProperty) return false;
        const unsigned char noStemDarkening = 1;  // an FT_Bool
        return setProperty(library(), "cff", "no-stem-darkening", &noStemDarkening) == 0;
    }();
    (void)done;
}

QString printFamily(const QString& family) {
    drawCffGlyphsPlainly();
    // Every text of every page asks: the answers are kept.
    static QHash<QString, QString> known;
    if (const auto it = known.constFind(family); it != known.constEnd()) return *it;
    QString drawn = printingFontFamily();
    if (installedFamilies().contains(family.toLower())) {
        drawn = family;
    } else {
        for (const ChineseFamily& chinese : kChineseFamilies)
            if (family.compare(QString::fromUtf8(chinese.name), Qt::CaseInsensitive) == 0) {
                const QString cjk = QString::fromLatin1(chinese.drawnIn);
                if (installedFamilies().contains(cjk.toLower())) drawn = cjk;
                break;
            }
    }
    known.insert(family, drawn);
    return drawn;
}

namespace {

// Whether the font of an installed family is a sans serif one: as the serif style of its
// PANOSE classification says, for a family of text faces that has one; else as its name
// says (a Gothic or a fixed-pitch face is taken as sans serif, as the CJK families have
// their fixed-pitch face in the sans serif one); false where neither tells.
bool isSansSerif(const QString& family) {
    const QByteArray os2 = QRawFont::fromFont(QFont(family)).fontTable("OS/2");
    // PANOSE starts at byte 32: the kind of family (2: Latin text), then its serif style.
    if (os2.size() > 33 && os2[32] == 2) {
        const int serifStyle = static_cast<unsigned char>(os2[33]);
        if (serifStyle >= 11 && serifStyle <= 15) return true;  // the sans serif styles
        if (serifStyle >= 2 && serifStyle <= 10) return false;
    }
    const QString name = family.toLower();
    for (const char* word : {"sans", "gothic", "mono"})
        if (name.contains(QLatin1String(word))) return true;
    return false;
}

}  // namespace

QStringList printFamilies(const QString& family) {
    static QHash<QString, QStringList> known;
    if (const auto it = known.constFind(family); it != known.constEnd()) return *it;
    const QString drawn = printFamily(family);
    QStringList families{drawn};
    if (!QRawFont::fromFont(QFont(drawn)).supportsCharacter(QChar(0x5DE5))) {  // 工
        const QString chinese = QString::fromLatin1(isSansSerif(drawn) ? kSansCjk : kSerifCjk);
        if (installedFamilies().contains(chinese.toLower())) families << chinese;
    }
    known.insert(family, families);
    return families;
}

QStringList chineseFamilies() {
    QStringList names;
    for (const ChineseFamily& chinese : kChineseFamilies)
        if (!names.contains(QString::fromUtf8(chinese.chineseName))) names << QString::fromUtf8(chinese.chineseName);
    return names;
}

QString chineseFamilyName(const QString& family) {
    for (const ChineseFamily& chinese : kChineseFamilies)
        if (family.compare(QString::fromUtf8(chinese.name), Qt::CaseInsensitive) == 0) return QString::fromUtf8(chinese.chineseName);
    return {};
}

bool preparePrinter(PrintInfo& info, QWidget* parent) {
    if (info.preview || info.direct || !info.printer) return true;
    if (!ui().choosePrinter(*info.printer, UiService::PrinterDialog::Print, parent)) return false;
    return true;
}

int renderPages(ViewBase& view, QPagedPaintDevice& device, PrintInfo info) {
    QPainter painter;
    if (!painter.begin(&device)) return -1;
    PageCanvas canvas(painter, device);
    view.onBeginPrinting(canvas, info);
    int first = info.minPage;
    int last = info.maxPage;
    if (auto* printer = dynamic_cast<QPrinter*>(&device);
        printer && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = std::max(first, printer->fromPage());
        last = std::min(last, printer->toPage());
    }
    int painted = 0;
    for (int page = first; page <= last; ++page) {
        info.currentPage = page;
        info.continuePrinting = true;
        canvas.setUnits();
        view.onPrepareCanvas(canvas, info);
        if (!info.continuePrinting) break;
        if (painted > 0) device.newPage();
        painter.save();
        view.onPrint(canvas, info);
        painter.restore();
        ++painted;
    }
    view.onEndPrinting(canvas, info);
    painter.end();
    return painted;
}

void printView(ViewBase& view, PrintMode mode) {
    QPrinter* printer = Application::instance() ? &Application::instance()->printer() : nullptr;
    std::unique_ptr<QPrinter> own;
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    // The printer is shared by every job; the pages one print chose are not the next
    // job's.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setFromTo(0, 0);
    PrintInfo info;
    info.preview = mode == PrintMode::Preview;
    info.direct = mode == PrintMode::Direct;
    info.printer = printer;
    if (!view.onPreparePrinting(info)) return;
    if (info.preview) {
        ui().showPrintPreview(*printer, [&view, info](QPrinter* p) { renderPages(view, *p, info); }, &view);
        return;
    }
    if (renderPages(view, *printer, info) < 0)
        messageBox(QStringLiteral("无法开始打印：打印机不可用。"), QString(), Buttons::Ok, Icon::Warning, &view);
}

}  // namespace fw
