/*
 * Turns the current item's computed fee rows into grid text and check states. Each call looks up
 * the document's current item again and caches nothing, so a change of item shows at the next
 * query; the document must outlive this object. Cell queries go through rowAt, whose null result
 * makes them answer empty.
 */
#include "project/FeeResultCells.h"

#include "model/FeeRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::project {

namespace {

// The key of [归类标记] whose value, read as an integer, is `mark`.
std::string classMarkName(int mark) {
    if (mark < 0) return {};
    const StringList& keys = g_ysdata_ClassMarkKeys;
    const StringList& values = g_ysdata_ClassMarkValues;
    // Keys and values are parallel lists; stopping at the shorter one avoids an overrun, and the
    // first matching value wins.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (parseInt(values[i]) == mark) return keys[i];
    return {};
}

std::string unlessZero(int value) { return value == 0 ? std::string() : formatInt(value); }

}  // namespace

int FeeResultCells::rowCount() const { return doc_.m_pCurXm ? doc_.m_pCurXm->Aqf.count() : 0; }

// Checks the item and the range before indexing, so a stale row number from the grid is harmless.
const qf* FeeResultCells::rowAt(int row) const {
    if (!doc_.m_pCurXm || row < 0 || row >= doc_.m_pCurXm->Aqf.count()) return nullptr;
    return doc_.m_pCurXm->Aqf.at(row);
}

std::string FeeResultCells::cellText(std::string_view key, int row) const {
    const qf* fee = rowAt(row);
    if (!fee) return {};
    if (key == "#") return formatInt(row + 1);
    if (key == "编码") return fee->bm;
    if (key == "序号") return fee->xh;
    if (key == "取费名称") return fee->qfmc;
    if (key == "公式") return fee->gs;
    if (key == "基数") return unlessZero(fee->js);
    // In a computed row the installation rate holds the rate the calculation applied.
    if (key == "费率") return fee->azfl == 0 ? std::string() : formatFixed(fee->azfl, 3);
    if (key == "金额") return unlessZero(fee->je);
    if (key == "说明") return fee->sm;
    if (key == "备注") return fee->bz;
    if (key == "归类标记") return classMarkName(fee->glbj);
    return {};
}

// No value means the column has no check state, which differs from a flag of 0.
std::optional<int> FeeResultCells::checkState(std::string_view key, int row) const {
    const qf* fee = rowAt(row);
    if (!fee) return std::nullopt;
    if (key == "合计项") return fee->hjx;
    if (key == "年价差项") return fee->njcx;
    return std::nullopt;
}

// With 3 rows, -1 becomes 0, 1 stays and 5 becomes 2; with no rows the result is -1.
int FeeResultCells::keptRow(int current, int count) {
    if (count <= 0) return -1;
    if (current <= 0) return 0;
    return current >= count ? count - 1 : current;
}

}  // namespace lumo::project
