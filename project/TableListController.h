// The table lists view's decisions (装材列表 / 费率列表), without a window: the budget's
// installed-material tables (mode 1, grid 11 "ZcJsbGrid") or fee schedules (mode 4, grid 14
// "JsbGrid"), one record per row, with the row commands of the line forms' row engine, the
// cells, the exchange files (.zcb, .qfb) and the list node's children in the navigation tree,
// which follow every change at once.
//
// Rules:
//   - The mode comes from the node the tree has selected; any other node gives no mode, and
//     then there are no rows and every command does nothing.
//   - New records and copies take fresh ids (past every id in use); a move keeps the record
//     and its id; an import takes the next id of its kind.
//   - Deleting records goes through the document, which clears its current table or
//     schedule when that is deleted. Unit projects that still name a deleted record by id
//     keep the id (they then have none); before that happens the estimator is asked, with
//     their names.
//   - Every change marks the document modified, cell edits included.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "line/GridTable.h"
#include "line/RowEngine.h"
#include "model/VordDoc.h"
#include "model/WindowQuestions.h"

namespace lumo::project {

enum class TableListMode { None = -1, MaterialTables = 1, FeeSchedules = 4 };

// The mode of a selected tree node's type; None for a type that is no list node.
TableListMode tableListModeFor(int nodeType);
// The grid setting of a mode: 11 for the material tables, 14 for the fee schedules, 0 for none.
int tableListGridId(TableListMode mode);

// The list node's children in the tree, one per record, found by the record's id.
class TableNodes {
public:
    static constexpr int kAppend = INT_MIN;
    virtual ~TableNodes() = default;
    // A node for `record` with its name, after (or before) the node of record `anchorId`, or
    // appended for kAppend.
    virtual void insertTableNode(Record& record, const std::string& name, int anchorId, bool after) = 0;
    virtual void removeTableNode(int id) = 0;
    virtual void removeAllTableNodes() = 0;
    virtual void renameTableNode(int id, const std::string& name) = 0;
};

// The items (unit projects and sub-items, depth first) that name a material table (mode 1)
// or fee schedule (mode 4) by `id`.
std::vector<const xm*> itemsReferring(const CVordDoc& document, TableListMode mode, int id);

class TableListController : public line::GridTable, public line::RowList {
public:
    TableListController(CVordDoc& document, TableListMode mode, TableNodes& nodes);

    TableListMode mode() const { return mode_; }
    int gridId() const { return tableListGridId(mode_); }

    // ---- rows and cells
    bool available() const override { return mode_ != TableListMode::None; }
    int rowCount() const override;
    std::string cellText(std::string_view key, int row) const override;
    line::EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    std::vector<std::string> pickList(std::string_view key) const override;
    // The record of a row (a Zcb or a qfb); null outside the rows.
    Record* recordAt(int row) const;
    int idAt(int row) const;
    std::string nameAt(int row) const;

    // ---- row commands (the row engine calls these)
    void insertNewRow(int index) override;
    void insertCopyRow(int source) override;
    void removeRow(int index) override;
    void removeAllRows() override;
    void moveRow(int from, int to) override;
    DeletePolicy deletePolicy() const override;
    std::string secondDeleteQuestion(int row) const override;
    // Asked after 全部删除's own question when unit projects name any of the records, as
    // 删除记录 asks about one record.
    std::string secondDeleteAllQuestion() const override;

    // ---- exchange files
    const char* exportFilter() const;
    const char* importFilter() const;
    const std::string& libraryFolder() const;
    std::string proposedFileName(int row) const;
    // Writes the record of `row`; false with the reason in `error`.
    bool exportRow(int row, const std::string& path, std::string* error) const;
    // Reads a record of the mode's kind from `path`, appends it with the next id and a node;
    // the new row, or -1 with the reason in `error` and nothing changed.
    int importFile(const std::string& path, std::string* error);

    // Where the document's change hints of deletions and moves go (the other views).
    CVordDoc::HintSink hints;

private:
    // Whether the file reads as an installed-material table.
    static bool isMaterialTableFile(const std::string& path);
    bool materials() const { return mode_ == TableListMode::MaterialTables; }
    // Inserts `record` (already in the array at `index`) into the tree next to its neighbours.
    void addNodeAt(int index);
    std::string referringQuestion(const std::vector<const xm*>& items, const std::string& what) const;

    CVordDoc& doc_;
    TableListMode mode_;
    TableNodes& nodes_;
};

}  // namespace lumo::project
