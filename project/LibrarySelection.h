// What the library panes decide without a window: the norm selection pane (套用定额), the
// material selection pane (套用装材) and the generation dialog (生成预算) each open a library
// listed in filek.dat, show its chapters and sections as a tree and the rows of a section as
// a list.
//
// A library is read into a document of its own, which replaces the one shown only after the
// whole file was read: a library that cannot be opened or is damaged gives its message and
// the tree, the list and the name shown stay as they were. The rows listed are copies owned
// here, never the library's own rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/WindowQuestions.h"

namespace lumo {
class CVordDoc;
class de;
class xm;
class zxm;
}  // namespace lumo

namespace lumo::project {

enum class LibraryKind {
    Norm,        // [dek] of filek.dat, the folder dek/
    Material,    // [zck], zck/
    Generation,  // [sck], sck/
};

struct LibraryEntry {
    std::string name;  // shown in the combo box
    std::string code;  // the code a budget stores as its default library (none for [sck])
    std::string file;  // below the kind's folder
};

// The libraries of a kind listed in filek.dat, in order.
std::vector<LibraryEntry> libraryEntries(LibraryKind kind);
// <program folder>/<dek|zck|sck>/<file>.
std::string libraryPath(LibraryKind kind, const std::string& file);

// A node of the library tree: a chapter (an extended unit project of the library) at the top,
// its unit projects and sub-items below.
struct LibraryNode {
    std::string caption;
    const zxm* chapter = nullptr;  // set on a top-level node
    const xm* section = nullptr;   // set below it
    std::vector<LibraryNode> children;
};
// Captions "一、[∑]名称" ("[∑]" when the chapter has a total formula; "× " in front of a
// chapter left out of the computation when `markExcluded`), "1 [∑]名称" below.
std::vector<LibraryNode> buildLibraryTree(const CVordDoc& library, bool markExcluded);

// The list columns of each pane: caption and width.
struct ListColumn {
    const char* caption;
    int width;
};
extern const std::vector<ListColumn> kNormListColumns;      // 定额编号 ... 定额调整说明
extern const std::vector<ListColumn> kMaterialListColumns;  // 材料编号 ... 运输类别
// The texts of a row in those columns. The terrain column names the terrain row of `budget`
// the norm refers to, "(position)name", empty when none matches or there is no budget.
std::vector<std::string> normListTexts(const de& row, const CVordDoc* budget);
std::vector<std::string> materialListTexts(const de& row);

// A material's name matches a search text when it contains the text as typed, in upper case
// or in lower case: "abc" finds abc and ABC, not Abc.
bool materialNameMatches(const std::string& name, const std::string& text);

class LibrarySelection {
public:
    LibrarySelection(LibraryKind kind, WindowQuestions& questions);
    ~LibrarySelection();

    LibraryKind kind() const { return kind_; }
    const std::vector<LibraryEntry>& entries() const { return entries_; }
    // The name of the library shown; empty while none is.
    const std::string& currentName() const { return name_; }
    const CVordDoc* library() const { return library_.get(); }
    const std::vector<LibraryNode>& tree() const { return tree_; }

    // At start-up: the library whose code is the budget's default (none when the code is
    // empty or no entry has it). True when it was loaded.
    bool openDefault(const std::string& code);
    // The estimator picked `name` in the combo box: asks before the shown library is closed,
    // then loads. True when the library changed; afterwards the combo box shows
    // currentName() in any case.
    bool choose(const std::string& name);
    // Loads entry `index` without a question (the generation dialog). True when it loaded.
    bool loadEntry(int index);

    // A tree node was selected (null: none): a section lists copies of its rows and shows
    // its description; a chapter shows its description and an empty list.
    void selectNode(const LibraryNode* node);
    const std::string& description() const { return description_; }
    const std::vector<std::unique_ptr<de>>& rows() const { return rows_; }
    const de* row(int index) const;

    // 查询: the rows whose name matches `text` (nothing happens for an empty text). With
    // `shownOnly` the list shown is narrowed; otherwise the whole library is searched,
    // chapter by chapter, each unit project's rows before its sub-items'.
    void search(const std::string& text, bool shownOnly);

private:
    enum class Moment { StartUp, Change };
    // Reads the file of entry `name`; a failure gives its message and changes nothing.
    bool load(const std::string& name, const std::string& file, Moment moment);
    std::string kindName() const;

    LibraryKind kind_;
    WindowQuestions& questions_;
    std::vector<LibraryEntry> entries_;
    std::string name_;
    std::unique_ptr<CVordDoc> library_;
    std::vector<LibraryNode> tree_;
    std::string description_;
    std::vector<std::unique_ptr<de>> rows_;
};

}  // namespace lumo::project
