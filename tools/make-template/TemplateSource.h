// The readable source of a budget template that ships (data/templates/*.txt) and how it
// fills a document: the document type, one fee schedule with its fee rows, the extended
// unit projects with their unit projects and sub-items, and the report entries.
//
// One entry a line, "keyword: field|field|..." (tools/source-text/SourceText.h). The keywords
// and their fields:
//   文档类型      code
//   取费方案      name|remarks|labour%|material%|machinery%|regional labour%
//   费用          no.|name|code|formula|installation rate%|earthwork rate%|class mark|flag|description
//                 (class mark: a name of [归类标记]; flag: empty, 合计项 or 年价差项)
//   扩大单位工程  no.|name|description|building formula|equipment formula|installation formula|
//                 other formula|total formula
//   单位工程      no.|name|item attribute|fee schedule|rate scheme|formula|description
//   子目          the same, a sub-item of the last 单位工程
//   报表          report name|report data kind (1 to 14, or 100): a report entry holding the
//                 default template of its kind
// Item attributes, rate schemes and class marks are names of the system data lists (ysdata.dat),
// which must be loaded; a fee schedule is named by its 取费方案 line, empty for none.
#pragma once

#include <string_view>

#include "tools/source-text/SourceText.h"

namespace lumo {

class CVordDoc;

// A line of the source that cannot be used; the message names the line and says why.
using TemplateSourceError = SourceError;

// Adds what `source` (UTF-8) describes to `doc`, taking every id from the document's
// counters. Throws TemplateSourceError at the first line that is wrong; the document may
// then hold the lines before it.
void ApplyTemplateSource(std::string_view source, CVordDoc& doc);

}  // namespace lumo
