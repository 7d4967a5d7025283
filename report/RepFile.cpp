/*
 * Turns the stored part of a report into a flat byte stream and back. Each store function has a
 * load twin that visits the same fields in the same order; the stream carries no field names, so
 * that order is the format and both twins must change together. Writing goes from writeRepFile
 * through repFileBytes to storeReport; reading goes from readRepFile to readRepBytes, which fills
 * a new Report and gives up by exception at the first thing that does not fit.
 */
#include "report/RepFile.h"

#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/SafeFile.h"

namespace report {

namespace {

constexpr std::string_view kColumnClass = "TableHeader";
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTagBit = 0x8000;
// The smallest stored column: a class tag, eight ints, three empty strings and two
// styled texts of two empty strings and five ints each.
constexpr std::uint64_t kMinColumnBytes = 2 + 8 * 4 + 1 + 2 * (2 + 5 * 4);

void storeText(lumo::Archive& ar, const PrintObject& o) {
    ar.writeString(o.text);
    ar.writeString(o.fontName);
    // The size is a double in memory but an int in the file, so a fraction of a point does not
    // survive a save and reload.
    ar.writeInt(lumo::roundToInt(o.fontSize));
    ar.writeInt(o.bold);
    ar.writeInt(o.italic);
    ar.writeInt(o.underline);
    ar.writeInt(o.colour);
}

void loadText(lumo::Archive& ar, PrintObject& o) {
    o.text = ar.readString();
    o.fontName = ar.readString();
    o.fontSize = ar.readInt();
    o.bold = ar.readInt();
    o.italic = ar.readInt();
    o.underline = ar.readInt();
    o.colour = ar.readInt();
}

// Only the three texts are stored. The boxes in `placed` are not written, so a band read back has
// none.
void storeBand(lumo::Archive& ar, const Band& b) {
    storeText(ar, b.left);
    storeText(ar, b.centre);
    storeText(ar, b.right);
}

void loadBand(lumo::Archive& ar, Band& b) {
    loadText(ar, b.left);
    loadText(ar, b.centre);
    loadText(ar, b.right);
}

void storeColumn(lumo::Archive& ar, const TableHeader& c) {
    ar.writeInt(c.id);
    ar.writeInt(c.parentId);
    ar.writeInt(c.headerBackground);
    ar.writeInt(c.bodyBackground);
    ar.writeInt(c.widthUnits);
    ar.writeInt(c.hasChildren);
    ar.writeString(c.spareText);
    // The body alignment comes before the header alignment here, the reverse of their order in
    // TableHeader; loadColumn relies on it.
    ar.writeInt(c.bodyAlignment);
    ar.writeInt(c.headerAlignment);
    storeText(ar, c.caption);
    storeText(ar, c.cellStyle);
}

void loadColumn(lumo::Archive& ar, TableHeader& c) {
    c.id = ar.readInt();
    c.parentId = ar.readInt();
    c.headerBackground = ar.readInt();
    c.bodyBackground = ar.readInt();
    c.widthUnits = ar.readInt();
    c.hasChildren = ar.readInt();
    c.spareText = ar.readString();
    c.bodyAlignment = ar.readInt();
    c.headerAlignment = ar.readInt();
    loadText(ar, c.caption);
    loadText(ar, c.cellStyle);
}

[[noreturn]] void damaged(const std::string& why) {
    throw lumo::ArchiveError(lumo::ArchiveError::Kind::BadClass, "报表格式文件已损坏或不是报表格式文件：" + why);
}

// The class tag in front of a column. The file knows one class, so its tag must be the
// new-class tag of "TableHeader" (schema 0) on the first column and the index of that
// class (1) on the others. Nulls and back references are refused: no writer produces
// them, and a column owned twice would be deleted twice.
void readColumnTag(lumo::Archive& ar, bool first) {
    const std::uint16_t tag = ar.readWord();
    if (first) {
        if (tag != kNewClassTag) damaged("第一列前没有列的类名。");
        if (ar.readWord() != 0) damaged("列的版本不对。");
        const std::uint16_t length = ar.readWord();
        // The length is compared before the name is read, so the buffer is 11 bytes whatever the
        // file claims.
        if (length != kColumnClass.size()) damaged("列的类名不对。");
        std::string name(length, '\0');
        ar.readBytes(name.data(), length);
        if (name != kColumnClass) damaged("列的类名不对。");
        return;
    }
    if (tag != (kClassTagBit | 1)) damaged("列的类标记不对。");
}

}  // namespace

// `ar` must be a storing archive and every entry of `columns` non-null. With no columns the count
// 0 is followed directly by the footer, and no class name is written.
void storeReport(lumo::Archive& ar, const Report& report) {
    ar.writeInt(report.reserved);
    ar.writeInt(report.titleSpacing);
    ar.writeInt(report.browSpacing);
    ar.writeInt(report.headerSpacing);
    ar.writeInt(report.footerSpacing);
    ar.writeInt(report.bottomReserve);
    ar.writeInt(report.bodyRowHeight);
    storeBand(ar, report.title);
    storeBand(ar, report.brow);
    ar.writeCount(static_cast<std::uint32_t>(report.columns.size()));
    bool first = true;
    for (const auto& c : report.columns) {
        if (first) {
            ar.writeWord(kNewClassTag);
            ar.writeWord(0);
            ar.writeWord(static_cast<std::uint16_t>(kColumnClass.size()));
            ar.writeBytes(kColumnClass.data(), kColumnClass.size());
            first = false;
        } else {
            // Gives 0x8001, the value readColumnTag demands of every column after the first.
            ar.writeWord(kClassTagBit | 1);
        }
        storeColumn(ar, *c);
    }
    storeBand(ar, report.footer);
}

std::string repFileBytes(const Report& report) {
    lumo::Archive ar = lumo::Archive::forStoring();
    storeReport(ar, report);
    return ar.takeBytes();
}

std::unique_ptr<Report> readRepBytes(std::string_view bytes) {
    lumo::Archive ar = lumo::Archive::forLoading(bytes);
    auto report = std::make_unique<Report>();
    // The read must stay although its value is dropped: it moves the archive on to the title
    // spacing.
    ar.readInt();  // reserved: no meaning
    report->titleSpacing = ar.readInt();
    report->browSpacing = ar.readInt();
    report->headerSpacing = ar.readInt();
    report->footerSpacing = ar.readInt();
    report->bottomReserve = ar.readInt();
    report->bodyRowHeight = ar.readInt();
    loadBand(ar, report->title);
    loadBand(ar, report->brow);
    const std::uint32_t count = ar.readCount();
    if (count > kMaxRepColumns) damaged("列太多。");
    // Checked before reserve(), so a false count cannot cause a large allocation: 1000 columns
    // need at least 79000 bytes left. The product is taken in 64 bits, so it cannot wrap.
    if (static_cast<std::uint64_t>(count) * kMinColumnBytes > ar.remaining())
        throw lumo::ArchiveError(lumo::ArchiveError::Kind::EndOfFile, "报表格式文件在列表结束之前中断了。");
    report->columns.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        readColumnTag(ar, i == 0);
        auto column = std::make_unique<TableHeader>();
        loadColumn(ar, *column);
        report->columns.push_back(std::move(column));
    }
    // Bytes after the report are not read, as the file's own reader never did.
    loadBand(ar, report->footer);
    return report;
}

std::unique_ptr<Report> readRepFile(const std::string& path) {
    return readRepBytes(lumo::readPickedFile(path, kMaxRepFileBytes));
}

// The bytes are complete before the writer is called, so an exception while encoding leaves the
// file at `path` untouched.
void writeRepFile(const std::string& path, const Report& report) { lumo::writeFileSafely(path, repFileBytes(report)); }

}  // namespace report
