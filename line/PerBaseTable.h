// The per-base materials of the current material table (单基材料量 page, grid 13 "ZcdjGrid"):
// the table's rows (Zc) with the table's per-base columns (Dj), one grid column per per-base
// column after the layout columns. A per-base column stands for one kind of base (a tower
// type with its number of towers, a fitting with its count) and holds for every row the
// quantity one base needs.
//
// The quantity rule of every row: 数量 = 临时量 (the manual part) + the sum over the columns of
// number of bases x quantity per base. Every edit keeps it (model: Zcb::SumRowQuantity,
// Zcb::SplitRowQuantity): typing 数量 keeps the per-base quantities and sets the manual part
// to the rest; typing 临时量 or a per-base quantity recomputes 数量.
//
// Keys of the layout columns: "#", the installed-material columns (line/MaterialColumns.h),
// "数量", "临时量" ("%.3f"), "运输类别" (the name of the class; a name the list lacks stores
// 0). Per-base column j shows the row's quantity per base ("%.3f", 0 empty).
//
// Row commands keep every column's quantities beside their rows. A copied row keeps its
// quantity but not the per-base quantities (they are the original's): its manual part takes
// the whole quantity, so the rule holds for the copy too. Every change of the rows or columns
// (edits, row commands, appends, 设置单基名称及数量) brings the rows' cached prices and weights
// and the table's totals up to date: the saved budget and an exported table hold what the
// pages show.
#pragma once

#include <optional>

#include "line/LineQuestions.h"
#include "line/GridTable.h"
#include "line/RowEngine.h"
#include "line/SharedRows.h"
#include "model/Prompter.h"
#include "model/RowGenerators.h"

namespace lumo {
class CVordDoc;
class Dj;
class Zc;
class Zcb;
}  // namespace lumo

namespace lumo::line {

// The four kinds of generated material table, in the order of the generation dialog.
enum class MaterialTableKind { Foundation = 0, Tower = 1, Stringing = 2, Fitting = 3 };

// The kind the generation dialog preselects for a table of type `tableType`: types 2 to 5
// give foundation, tower, stringing and fitting materials; any other type foundation.
MaterialTableKind preselectedKind(int tableType);

// The separator row above the concrete and mortar rows that 生成基础 makes.
inline constexpr const char* kBaseConcreteSeparator = " 以下是由材料明细生成的混凝土装材";

// The question before 重新生成 deletes a material table's rows: the table, its rows and how
// many of them were typed or picked by hand (the regeneration will not bring them back).
std::string regenerateMaterialsQuestion(std::string_view tableName, int rows, int rowsTypedByHand);

class PerBaseTable : public GridTable, public RowList {
public:
    // The per-base columns' width; it is not kept (a rebuild gives it again). 70 pixels
    // show a quantity of five whole digits ("11200.000") at the grid's font.
    static constexpr int kBaseColumnWidth = 70;
    // The page's frozen columns, whatever the grid setting says.
    static constexpr int kFrozenColumns = 3;

    explicit PerBaseTable(CVordDoc& document) : doc_(document) {}

    Zcb* table() const;
    bool available() const override { return table() != nullptr; }
    int rowCount() const override;
    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;

    // The per-base columns: their header captions "name|count unit" (a column with 6 bases
    // of unit 基 gets "杆塔A|6基"), and the cells of column j.
    std::vector<std::string> baseColumnCaptions() const;
    std::string baseCellText(int column, int row) const;
    EditOutcome setBaseCellText(int column, int row, std::string_view text);

    void insertNewRow(int index) override;
    void insertCopyRow(int source) override;
    void removeRow(int index) override;
    void removeAllRows() override;
    void moveRow(int from, int to) override;

    // The material selection pane's append to the current table: the row goes to the end
    // with a 0 in every per-base column; the document is marked modified. Returns the new
    // row's index (the page grows its grid by one row and makes it current), or -1 without
    // a current table.
    int appendRow(std::unique_ptr<Zc> row);

    // 生成材料表 after the generation dialog's OK: the document's generator of `kind` on the
    // current table with the dialog's way (its scope is in the tower types' and fittings'
    // selection flags); foundation materials ask for the concrete conversion first (Cancel
    // generates nothing). 重新生成 on a table with rows asks before it deletes them, naming
    // how many of them the regeneration will not bring back (regenerateMaterialsQuestion);
    // Cancel changes nothing. A sum too large to store is shown through `questions`. True,
    // with the document marked modified, when the table changed.
    bool generate(MaterialTableKind kind, GenerationWay way, LineQuestions& questions);

    // 设置单基名称及数量 after the details dialog's OK: the table's columns become copies of
    // the dialog's working columns (remarks included). With 生成基础 (`generateFoundation`)
    // and a conversion, the concrete and mortar of the columns' volumes per base become rows
    // under the separator row; a block that an earlier 生成基础 made is replaced, not
    // repeated. Without a conversion (its dialog cancelled) no rows are made. Every row's
    // quantity is then recomputed; the document is marked modified.
    void applyBaseDetails(const std::vector<const Dj*>& columns, bool generateFoundation,
                          const std::optional<ConcreteConversion>& conversion);

private:
    SharedRows rows() const;
    void removeConcreteBlocks();
    // After a change of the table's rows or columns: the cached row prices and weights and
    // the table's sums follow (Zcb::KeepTotals), so that what is saved and exported is what
    // the page shows; changed() also marks the document modified.
    void keepTotals() const;
    void changed() const;
    // The rows of the current table a regeneration of `kind` would not bring back, found by
    // generating into a scratch table from a copy of the towers (the foundation generator
    // recomputes their totals): nothing of the budget changes before the answer.
    int rowsNotRegenerated(MaterialTableKind kind, const ConcreteConversion& conversion) const;

    CVordDoc& doc_;
};

}  // namespace lumo::line
