// The readable source of the sample budget that ships (data/examples/) and how it makes the
// budget: the way an estimator would, through the document's own operations. A new budget
// from a shipped template; the project and line information; the towers with their
// foundations, grounding, steel and stay wires, and the fittings, their materials taken from
// the shipped material library; the earthwork, material tables and transport rows made by
// the document's generators; norms generated from the shipped generation library and applied
// from the norm and material libraries; and a calculation at the end.
//
// The line format is that of tools/source-text/SourceText.h. The keywords, in the order a
// source uses them (names of system data lists are the names the forms offer):
//   新建预算      template|project name|search number|voltage level|cost type|norm library|material library
//                 (names of filek.dat: [Templet], [dek], [zck]); the first entry
//   生成库        name of [sck] in filek.dat: the library 生成预算 reads
//   工程信息      item|value: 建设单位, 设计单位, 施工单位, 编制单位, 编制人, 审核人, 负责人,
//                 编制日期, 备注, 线路长度
//   编制说明      one paragraph of the notes, in order; report parameters written "[#工程名称#]"
//                 are filled in when the notes are printed
//   线路信息      item|value: an item of the line information form (its data keys in Grid.dat);
//                 a model of 导线型号 or 地线型号 brings its section, unit weight and price
//   地形比例      hills|mountains|high mountains|swamp|river network, percent, for every terrain row
//   拉线型号      name|unit weight kg/km|budget price|type ([拉线连接])|section
//   杆塔装材, 基础装材, 金具装材   material code|material class ([装材类别]): a row of the
//                 tower, foundation or fitting materials from the material library
//   杆塔          name|tower no.|count|erection ([组立形式])|pole type ([杆型])|nominal height|
//                 full height|soil ([土质])|foundation type ([基础类型])|remarks
//   接地          method ([接地方式])|soil ([接地土质])|round steel ([圆钢])|length|width|depth
//   钢材          A3F kg|16Mn kg|bolts kg, per tower
//   钢圈          welding ([钢环焊接])|rings|diameter ([钢环直径])|caps|cap size ([封头尺寸])
//   拉线棒        anticorrosion ([拉线棒防腐])|rods up to 4 m|rods over 4 m
//   基础          form|per tower|volume type ([方量类型])|length|width|depth|pits|concrete m3|
//                 concrete grade ([混凝土标号])|cap m3|cap grade ([砂浆标号])|rebar kg|anchor bolts kg|
//                 cushion ([垫层类型])|cushion thickness
//   拉线          stay-wire type name|count|height|angle|length
//   杆塔用量, 基础用量   material code|quantity per tower
//                 (杆塔 starts a tower type; the lines after it up to the next 杆塔 describe it)
//   金具          drawing no.|count|unit|remarks;  金具用量  material code|quantity per fitting
//   土石方        name|volume type|soil|length|width|depth|pits per base|bases|description
//                 (a typed earthwork row, its formula that of its volume type's calculation type)
//   生成土石方    (no fields) the earthwork rows of every tower type, appended
//   装材表        name|kind (基础, 杆塔, 架线 or 附件)|remarks: a new table filled by that generator
//   装材定价      row name|material code: every table row of that name takes the material's
//                 code and prices
//   生成运输量    (no fields) the transport rows of every table
//   运距          transport class code (empty for every row)|manual|truck|tractor|ship, km
//   子目装材表    item|table: the item's installed-material table
//   生成预算      item|unit project of the generation library
//   套用定额      item|norm number|quantity
//   套用装材      item|material code|quantity
//   子目公式      item|formula
// Items are named as in the template: names are unique there.
#pragma once

#include <string_view>

#include "model/CalcFailure.h"
#include "model/NormGeneration.h"
#include "tools/source-text/SourceText.h"

namespace lumo {

class CVordDoc;
class ScriptedPrompter;
class de;
class xm;

// Makes the sample budget in `doc`, a document never used before, whose prompter is
// `prompter` (the new budget's choices and the concrete conversion are answered with the
// source's and the defaults). The libraries and the template are read through filek.dat
// from the program folder. Throws SourceError at the first wrong line, and at the last one
// when the calculation fails or anything showed a message.
void ApplySampleBudgetSource(std::string_view source, CVordDoc& doc, ScriptedPrompter& prompter);

}  // namespace lumo
