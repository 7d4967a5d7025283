// The readable sources of the libraries that ship (data/libraries/) and how each fills a
// document: libraries are budget documents, read by the norm and material selection panes
// and by budget generation. Their extended unit projects are the chapters, their unit
// projects and sub-items the sections, and the norm rows of a section the library's rows.
//
// The line format is that of tools/source-text/SourceText.h. Every library source has
//   库名称    name|description              (the project name and remarks of the document)
//   章        no.|name|description          (a chapter)
//   节        no.|name|description          (a section of the last chapter)
//   子节      no.|name|description          (a sub-section of the last section)
// and its rows:
//
// Norm library (定额库), rows in the last section or sub-section:
//   定额      number|name|unit|terrain row|category|adjustment note|remarks
//             (terrain row: a name of [地形系数] in vord.dat, empty for none; category: a name of
//             [定额类别] in ysdata.dat, empty for 安装)
//   人工, 材料, 机械   name|unit|quantity per norm unit|unit price
//             the consumption lines of the last norm; its labour, material and machinery
//             prices are the sums of quantity x price of its lines of each kind (rounded to
//             fen), its composite workdays the sum of its labour quantities. A line is an rcj:
//             id = its position from 1, str1 the name, str2 the unit, num1 the quantity,
//             num2 the unit price, int1 the kind (1 labour, 2 material, 3 machinery).
//
// Material library (装材库), rows in the last section or sub-section:
//   材料      code|name|unit|unit weight|budget price|original price|market price|loss %|transport class
//             (transport class: a code of [运输类别] in vord.dat), held in the fields the
//             material pane reads: deh, demc, dw, zcdz, zc, yj, scj, zcsh, yslb; category 装材
//             (lb 2)
//   设备      code|name|unit|equipment price|equipment type|freight rate %|market price
//             (equipment type: a name of [设备类型] in ysdata.dat; the row's transport class is
//             -1, which marks equipment). The price is the equipment price sbdj (and the
//             original price yj), the name also the equipment name sbmc, category 设备 (lb 3);
//             its installed-material price zc stays 0, so that a norm page counts it once, as
//             equipment.
//
// Budget-generation library (生成库):
//   定额库    the name of the norm library its rows come from ([dek] of filek.dat)
//   章        as above; 单位工程 no.|name|description: a unit project of the last chapter, the
//             one the estimator picks to generate
//   生成      norm number|range|generation formula|main condition|sub-condition
//             a copy of that norm of the norm library with its generation data, in the last
//             unit project. The range is one of 运输, 土方, 架线, 杆塔, 拉线, 基础装材, 垫层 and
//             灌注桩; the formula and conditions may use only the variables the norm quantity
//             refresh publishes for that range, and only 土方, 拉线, 基础装材, 垫层 and 灌注桩
//             read a sub-condition. A formula cannot hold "|", the field separator, so
//             conditions are written without "||".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/CalcFailure.h"
#include "tools/source-text/SourceText.h"

namespace lumo {

class CVordDoc;
class de;
class xm;

enum class LibraryKind { Norm, Material, Generation };

// The file of the library of `kind` listed in filek.dat under `name` ([dek], [zck] or [sck]),
// below the program folder; empty when no library of that name is listed.
std::string ListedLibraryPath(LibraryKind kind, std::string_view name);
// The code a budget stores for its default norm or material library; empty when not listed.
std::string ListedLibraryCode(LibraryKind kind, std::string_view name);

// Fills `doc` (a new budget: its terrain rows name the norms' terrain references) from the
// source, taking every id from the document's counters. Throws SourceError at the first
// wrong line; the document may then hold the lines before it. The generation library reads
// its norm library through filek.dat from the program folder.
void ApplyNormLibrarySource(std::string_view source, CVordDoc& doc);
void ApplyMaterialLibrarySource(std::string_view source, CVordDoc& doc);
void ApplyGenerationLibrarySource(std::string_view source, CVordDoc& doc);

// Reads the library of `kind` listed under `name`. Throws SourceError on `entry` when it is
// not listed or cannot be read.
std::unique_ptr<CVordDoc> LoadListedLibrary(LibraryKind kind, const std::string& name, const SourceEntry& entry);

// Every unit project and sub-item of a document (of a library: every section), depth first,
// in order.
void ForEachItem(const CVordDoc& doc, const std::function<void(xm&)>& visit);
// The first row of a library whose number (a norm's number, a material's code) is `number`;
// null when there is none.
de* FindLibraryRow(const CVordDoc& library, std::string_view number);

// The generation ranges the norm quantity refresh tells apart.
bool IsGenerationRange(std::string_view range);

// Computes a generation row over line data with one of everything (a transport row, an
// earthwork row, a tower type with a foundation, a guy wire and a material row) and returns
// what could not be computed: a formula or condition that names a variable the refresh does
// not publish for the row's range, or that is not a formula. A stringing row's formula is
// computed also when its main condition does not hold. The row itself is not changed.
CalcFailures CheckGenerationRow(const de& row);

}  // namespace lumo
