/*
 * Turns the library lists into entries, loads one library file at a time and keeps its chapter
 * tree, the rows on show and their description. The load functions find an entry and pass its name
 * and file to load(), which replaces the current library only after the new file has been read.
 * Selecting a node or searching then fills the row list with copies, while the tree nodes point
 * straight into the loaded library. The free functions build the captions and cell texts and match
 * names.
 */
#include "project/LibrarySelection.h"

#include <algorithm>
#include <exception>

#include "model/Archive.h"
#include "model/LineRecords.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace lumo::project {

namespace {

constexpr const char* kReloadTitle = "装载定额库";

// The lists are read in parallel by position; one that is shorter than the others gives an empty
// text here instead of a read past its end.
std::string field(const StringList& list, std::size_t i) { return i < list.size() ? list[i] : std::string(); }

// The number comes first, then the mark for a section whose gs is filled, then the name: xh "1.2",
// a filled gs and mc "A" give "1.2 [∑]A"; without xh the result is "[∑]A".
std::string sectionCaption(const xm& item) {
    const std::string mark = item.gs.empty() ? "" : "[∑]";
    return item.xh.empty() ? mark + item.mc : item.xh + " " + mark + item.mc;
}

// Recurses through the nested sections in their stored order. Each node keeps the address of its
// item, not a copy, so the nodes may be used only while the library that owns the items is alive.
void addSections(LibraryNode& parent, const xms& items) {
    items.items.forEach([&](const xm& item) {
        LibraryNode node;
        node.caption = sectionCaption(item);
        node.section = &item;
        addSections(node, item.Axm);
        parent.children.push_back(std::move(node));
    });
}

std::string priceText(double value) { return formatFixed(value, 3); }
// Zero gives an empty cell, so the material list shows 0.000 nowhere; the norm list uses priceText
// and does show it.
std::string priceOrEmpty(double value) { return value == 0 ? std::string() : formatFixed(value, 3); }

std::unique_ptr<de> copyOf(const de& row) {
    auto copy = std::make_unique<de>();
    copy->CopyFrom(&row);
    return copy;
}

// Depth first: a section's own matches come before those of its subsections, so the results follow
// the order of the tree.
void searchItem(const xm& item, const std::string& text, std::vector<std::unique_ptr<de>>& out) {
    item.Ade.forEach([&](const de& row) {
        if (materialNameMatches(row.demc, text)) out.push_back(copyOf(row));
    });
    item.Axm.items.forEach([&](const xm& child) { searchItem(child, text, out); });
}

}  // namespace

// The key list sets the number of entries. Generation libraries have no code list, so codes stays
// null and their code is empty.
std::vector<LibraryEntry> libraryEntries(LibraryKind kind) {
    std::vector<LibraryEntry> out;
    const StringList* keys = nullptr;
    const StringList* codes = nullptr;
    const StringList* files = nullptr;
    switch (kind) {
    case LibraryKind::Norm: keys = &g_filek_DekKeys, codes = &g_filek_DekField1, files = &g_filek_DekField2; break;
    case LibraryKind::Material: keys = &g_filek_ZckKeys, codes = &g_filek_ZckField1, files = &g_filek_ZckField2; break;
    case LibraryKind::Generation: keys = &g_filek_SckKeys, files = &g_filek_SckValues; break;
    }
    for (std::size_t i = 0; i < keys->size(); ++i)
        out.push_back({(*keys)[i], codes ? field(*codes, i) : std::string(), field(*files, i)});
    return out;
}

std::string libraryPath(LibraryKind kind, const std::string& file) {
    const char* folder = kind == LibraryKind::Norm ? "dek/" : kind == LibraryKind::Material ? "zck/" : "sck/";
    return appPath(std::string(folder) + file);
}

// The nodes point into `library`, which must outlive the returned tree. With markExcluded, a
// chapter whose bjs is set gets the cross in front of everything else, as in "× 1、[∑]A".
std::vector<LibraryNode> buildLibraryTree(const CVordDoc& library, bool markExcluded) {
    std::vector<LibraryNode> tree;
    library.ZXMArray.forEach([&](const zxm& chapter) {
        LibraryNode node;
        const std::string mark = chapter.gs.empty() ? "" : "[∑]";
        node.caption = chapter.xh.empty() ? mark + chapter.mc : chapter.xh + "、" + mark + chapter.mc;
        if (markExcluded && chapter.bjs) node.caption = "× " + node.caption;
        node.chapter = &chapter;
        addSections(node, chapter.Axm);
        tree.push_back(std::move(node));
    });
    return tree;
}

const std::vector<ListColumn> kNormListColumns = {
    {"定额编号", 80}, {"项 目 名 称", 350}, {"单位", 50},       {"基价", 60},       {"人工", 60},       {"材料", 60},
    {"机械", 60},     {"地形调整", 250},    {"地形调人工", 80}, {"地形调机械", 80}, {"地形调材料", 80}, {"定额调整说明", 250},
};

const std::vector<ListColumn> kMaterialListColumns = {
    {"材料编号", 80}, {"材料名称", 350}, {"单位", 50}, {"单重", 60},
    {"原价", 60},     {"预算价", 60},    {"损耗", 50}, {"运输类别", 250},
};

// The texts stand in the order of kNormListColumns, so a column added or moved there must change
// here too. The base price is not read from the row but summed from rg, cl and jx.
std::vector<std::string> normListTexts(const de& row, const CVordDoc* budget) {
    // The terrain reference is the 1-based position of the budget's terrain row, as the fee
    // calculation reads it; the list names the row by its 0-based position.
    std::string terrain;
    // A dxtzlx of 3 reads at(2) and shows "(2)" before the name. Zero, a value above the count or
    // a null budget leaves the cell empty.
    if (budget && row.dxtzlx > 0 && row.dxtzlx <= budget->m_aDxxs.count())
        if (const Dxxs* t = budget->m_aDxxs.at(row.dxtzlx - 1)) terrain = "(" + formatInt(row.dxtzlx - 1) + ")" + t->mc;
    return {row.deh,
            row.demc,
            row.dw,
            priceText(row.rg + row.cl + row.jx),
            priceText(row.rg),
            priceText(row.cl),
            priceText(row.jx),
            terrain,
            GetAdjustOptionName(row.rgdx),
            GetAdjustOptionName(row.jxdx),
            GetAdjustOptionName(row.cldx),
            row.tzsm};
}

// Must keep the order of kMaterialListColumns.
std::vector<std::string> materialListTexts(const de& row) {
    return {row.deh,
            row.demc,
            row.dw,
            priceOrEmpty(row.zcdz),
            priceOrEmpty(row.yj),
            priceOrEmpty(row.zc),
            priceOrEmpty(row.zcsh),
            GetTransportClassName(row.yslb)};
}

// Tries the text as typed, then all in capitals, then all in small letters; the name itself is
// never converted. So "lgj" finds "LGJ-240", but "ABC" does not find "Abc". An empty text matches
// every name.
bool materialNameMatches(const std::string& name, const std::string& text) {
    if (name.find(text) != std::string::npos) return true;
    std::string upper = text, lower = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name.find(upper) != std::string::npos || name.find(lower) != std::string::npos;
}

// ---------------------------------------------------------------- LibrarySelection

LibrarySelection::LibrarySelection(LibraryKind kind, WindowQuestions& questions)
    : kind_(kind), questions_(questions), entries_(libraryEntries(kind)) {}

LibrarySelection::~LibrarySelection() = default;

std::string LibrarySelection::kindName() const {
    switch (kind_) {
    case LibraryKind::Norm: return "定额库";
    case LibraryKind::Material: return "装材库";
    case LibraryKind::Generation: return "预算生成库";
    }
    return {};
}

// An empty code fails silently. An unknown code and an entry without a file both end in the same
// message, because a failed lookup yields an empty entry. If a code occurs twice, the first entry
// counts.
bool LibrarySelection::openDefault(const std::string& code) {
    if (code.empty()) return false;
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const LibraryEntry& e) { return e.code == code; });
    const LibraryEntry found = it == entries_.end() ? LibraryEntry{} : *it;
    if (found.file.empty()) {
        questions_.showMessage(kind_ == LibraryKind::Material ? "缺省装材库的文件路径为空,故无法打开"
                                                              : "缺省定额库的文件路径为空,故无法打开",
                               "");
        return false;
    }
    return load(found.name, found.file, Moment::StartUp);
}

// Returns true only when another library was loaded. The same name, a refusal, an empty path or a
// failed load returns false and leaves the current library, tree and rows as they were.
bool LibrarySelection::choose(const std::string& name) {
    if (name == name_) return false;
    // Nothing shown yet: there is nothing to close, so nothing to ask.
    if (library_ && !questions_.askOkCancel("装载定额库：\n\n真的要关闭当前定额库[" + name_ +
                                                "]\n\n而重新打开定额库[" + name + "]吗？",
                                            kReloadTitle))
        return false;
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const LibraryEntry& e) { return e.name == name; });
    const std::string file = it == entries_.end() ? std::string() : it->file;
    if (file.empty()) {
        questions_.showMessage(kind_ == LibraryKind::Material
                                   ? "系统定额库[" + name + "]的文件路径为空,故无法打开"
                                   : "定额库[" + name + "]的文件路径为空,故无法打开",
                               "");
        return false;
    }
    return load(name, file, Moment::Change);
}

// Loads by position in entries_ without asking first, and reloads even the library already shown.
bool LibrarySelection::loadEntry(int index) {
    if (index < 0 || index >= int(entries_.size())) return false;
    const LibraryEntry& entry = entries_[std::size_t(index)];
    if (entry.file.empty()) {
        questions_.showMessage("file name is empty!", "");
        return false;
    }
    return load(entry.name, entry.file, Moment::Change);
}

// Reads into a fresh document, so a failure at any point of the reading leaves the members
// untouched. `moment` changes only the wording of the message for a material library that cannot
// be opened.
bool LibrarySelection::load(const std::string& name, const std::string& file, Moment moment) {
    const std::string path = libraryPath(kind_, file);
    auto fresh = std::make_unique<CVordDoc>();
    try {
        fresh->LoadFile(path);
    } catch (const FileError&) {
        std::string text;
        switch (kind_) {
        case LibraryKind::Norm: text = "文件打开错误!\n定额库文件[" + path + "]无法打开!"; break;
        case LibraryKind::Material:
            text = moment == Moment::StartUp ? "文件打开错误!\n装材库文件[" + path + "]无法打开"
                                             : "定额库文件" + path + "无法打开";
            break;
        case LibraryKind::Generation: text = "文件打开错误!\n预算生成库文件[" + path + "]无法打开!"; break;
        }
        questions_.showMessage(text, "");
        return false;
    } catch (const std::exception& e) {
        // A damaged library: the one shown stays.
        questions_.showMessage(kindName() + "文件[" + path + "]已损坏，无法读取：" + printableText(e.what()) +
                                   "\n请换用完好的库文件；当前显示的库不变。",
                               "");
        return false;
    }
    rows_.clear();
    description_.clear();
    // Built before the move below. Moving the unique_ptr leaves the document at its address, so
    // the node pointers stay good, and the old tree is gone before the old library is destroyed.
    // Node pointers a caller took from the old tree are invalid from here on.
    tree_ = buildLibraryTree(*fresh, kind_ != LibraryKind::Generation);
    library_ = std::move(fresh);
    name_ = name;
    return true;
}

// A section gives its description and its own rows, not those of its subsections; a chapter gives
// a description and an empty list. Null changes nothing.
void LibrarySelection::selectNode(const LibraryNode* node) {
    if (!node) return;
    rows_.clear();
    if (node->section) {
        description_ = node->section->sm;
        node->section->Ade.forEach([&](const de& row) { rows_.push_back(copyOf(row)); });
    } else if (node->chapter) {
        description_ = node->chapter->sm;
    }
}

// Null for an index out of range, such as -1 for no selection. The pointer belongs to rows_ and
// ends with the next load, node selection or search that drops the row.
const de* LibrarySelection::row(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[std::size_t(index)].get() : nullptr;
}

// An empty text leaves the list alone. With shownOnly the search narrows the rows on show, so
// repeated searches add up: 10 rows may become 4, and the next text is tested against those 4
// only. The description stays in either case.
void LibrarySelection::search(const std::string& text, bool shownOnly) {
    if (text.empty()) return;
    if (shownOnly) {
        std::erase_if(rows_, [&](const std::unique_ptr<de>& r) { return !materialNameMatches(r->demc, text); });
        return;
    }
    rows_.clear();
    if (!library_) return;
    // Covers every chapter of the library, whichever node is selected.
    library_->ZXMArray.forEach([&](const zxm& chapter) {
        chapter.Axm.items.forEach([&](const xm& item) { searchItem(item, text, rows_); });
    });
}

}  // namespace lumo::project
