// The line forms that each show one list of the budget in a grid:
//   - DxxsForm  地形系数 (grid 8): the terrain rows; values are edited, rows are neither added,
//     removed nor moved, so it has no row commands.
//   - TsfForm   土石方表 (grid 9): the earthwork rows with the row commands and 生成 (the
//     generation parameters over the tower types, then the document's earthwork generator).
//   - YslForm   重量运输量表 (grid 10): the transport rows with the row commands, 统一设置运距
//     and 生成 (over the material tables, then the distances).
#pragma once

#include "line/EarthworkTable.h"
#include "line/LineGridForm.h"
#include "line/TerrainTable.h"
#include "line/TransportTable.h"

class QPushButton;

namespace lumo::line {

class DxxsForm : public LineGridForm {
    Q_OBJECT
public:
    DxxsForm();

protected:
    std::unique_ptr<GridTable> makeTable(CVordDoc& document) override;
};

class TsfForm : public fw::WithCommands<TsfForm, LineGridForm> {
    Q_OBJECT
public:
    TsfForm();

    EarthworkTable* earthwork() const { return static_cast<EarthworkTable*>(table()); }
    // 生成: the generation parameters, then the generator with the way chosen.
    void OnGenerate();

    static const fw::CommandTable& commands();

protected:
    std::unique_ptr<GridTable> makeTable(CVordDoc& document) override;
    RowList* rowList() override { return earthwork(); }
    const void* rowsContainer() const override;
};

class YslForm : public fw::WithCommands<YslForm, LineGridForm> {
    Q_OBJECT
public:
    YslForm();

    TransportTable* transport() const { return static_cast<TransportTable*>(table()); }
    // 统一设置运距: one set of distances for every row, starting from the current row's.
    void OnSetDistances();
    // 生成: the generation parameters over the material tables, the generator, then the
    // distances.
    void OnGenerate();

    static const fw::CommandTable& commands();

protected:
    std::unique_ptr<GridTable> makeTable(CVordDoc& document) override;
    RowList* rowList() override { return transport(); }
    const void* rowsContainer() const override;
};

}  // namespace lumo::line
