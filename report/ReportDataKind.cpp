/*
 * Answers two questions about a report's data kind: which print object it asks for, and which
 * recordset fields its template needs, in cache order. The field answers come from one constant
 * table, which requiredFieldCount reads through lookedUpFields, so the names and their count
 * cannot drift apart.
 */
#include "report/ReportDataKind.h"

#include <map>

namespace report {

// The summary, earthwork, transport, terrain, tower and notes kinds fall to None, as does a number
// that is no kind at all.
PrintObjectKind printObjectOf(int kind) {
    switch (kind) {
    case RDK_ITEM_TOTALS:
    case RDK_ITEM_COSTS:
    case RDK_FEE_SUMMARY: return PrintObjectKind::Project;
    case RDK_NORM_BUDGET:
    case RDK_FEE_CALC:
    case RDK_ITEM_MATERIALS: return PrintObjectKind::ProjectOrItem;
    case RDK_MATERIAL_TABLE:
    case RDK_MATERIAL_QUANTITIES: return PrintObjectKind::MaterialTable;
    default: return PrintObjectKind::None;
    }
}

namespace {

using Names = std::vector<std::string_view>;

// The table is built on the first call and then stays, so references into it remain valid. The
// order of names within a kind is the slot order of the cache, so a name added in the middle
// shifts the slots after it.
const std::map<int, Names>& fieldTable() {
    // Declared before the table because kinds 6 and 7 both copy it.
    static const Names materials = {"序号", "名称", "单位", "单重", "单价", "数量", "损耗", "总重", "总价",
                                    "加损数量", "原价", "市场价", "材差"};
    static const std::map<int, Names> table = {
        {RDK_SUMMARY, {"序号", "名称", "建筑", "设备", "安装", "其它", "合计", "比例", "单位投资"}},
        {RDK_ITEM_TOTALS, {"序号", "名称", "依据", "总价", "备注"}},
        {RDK_ITEM_COSTS, {"序号", "名称", "建筑", "设备", "装材", "安装", "人工", "材料", "机械", "小计", "其它", "合计"}},
        {RDK_NORM_BUDGET, {"deh", "dename", "dw", "sl", "az", "rg", "cl", "jx", "zc", "sb", "azh", "rgh", "clh", "jxh",
                           "zch", "sbh", "dz", "zz"}},
        {RDK_FEE_CALC, {"序号", "编码", "名称", "公式", "费率", "基数", "金额", "说明", "备注", "人工", "装材", "设备",
                        "材料", "机械"}},
        {RDK_ITEM_MATERIALS, materials},
        {RDK_MATERIAL_TABLE, materials},
        // 方量类型 comes last in the cache.
        {RDK_EARTHWORK, {"土质", "基础形式", "长宽", "坑深", "杆塔每坑方量", "马道方量", "每基坑数", "每基方量",
                         "2米内基数", "2米内方量", "3米内基数", "3米内方量", "4米内基数", "4米内方量", "4米上基数",
                         "4米上方量", "冻土厚", "含马道", "单基冻土", "冻土总量", "方量类型"}},
        {RDK_TRANSPORT_WEIGHT, {"材料类别", "单位", "土石方工程", "基础工程", "杆塔工程", "架线工程", "附件工程",
                                "电缆工程", "光缆工程", "合计", "包装系数", "运输重量"}},
        {RDK_TRANSPORT_DISTANCE, {"材料站", "项目名称", "运输重量", "人力运距", "人力运量", "汽车运距", "汽车运量",
                                  "拖拉机运距", "拖拉机运量", "船舶运距", "船舶运量"}},
        {RDK_TERRAIN, {"序号", "项目", "丘陵(增加系数)", "山地(增加系数)", "高山(增加系数)", "泥沼(增加系数)",
                       "河网(增加系数)", "丘陵(地形比例)", "山地(地形比例)", "高山(地形比例)", "泥沼(地形比例)",
                       "河网(地形比例)", "丘陵(综合系数)", "山地(综合系数)", "高山(综合系数)", "泥沼(综合系数)",
                       "河网(综合系数)", "合计"}},
        {RDK_TOWERS, {"序号", "杆塔形式", "高度", "单基重量", "全线基数", "备注", "杆号", "组立形式", "杆塔类型",
                      "基础方量", "基础钢材", "地脚螺栓"}},
        {RDK_MATERIAL_QUANTITIES, {"序号", "名称", "单位", "数量", "损耗", "加损数量", "单价", "总价", "单重", "总重"}},
    };
    return table;
}

}  // namespace

const std::vector<std::string_view>& lookedUpFields(int kind) {
    // A static, since the function returns a reference and kinds without an entry need an empty
    // list that outlives the call.
    static const Names none;
    const auto& table = fieldTable();
    auto it = table.find(kind);
    return it == table.end() ? none : it->second;
}

int requiredFieldCount(int kind) {
    // Kind 6 never writes the four price-difference fields it shares with kind 7; kind 7
    // writes them on every row.
    if (kind == RDK_ITEM_MATERIALS) return 9;
    // Kind 5 gives 14, its whole list; a kind without an entry gives 0.
    return static_cast<int>(lookedUpFields(kind).size());
}

}  // namespace report
