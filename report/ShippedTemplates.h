// The report templates that ship: the default template of every report data kind, written
// as readable files in report/templates/ (kind-<kind>.json, and parameters-only.json for any
// other kind) and compiled into the program, so a budget always has them.
#pragma once

#include <string_view>

namespace report {

// The shipped template text of a report data kind, as its file holds it (UTF-8 JSON in the
// format of ReportTemplate.h); the parameters-only report for a kind without one.
std::string_view shippedTemplateSource(int kind);

}  // namespace report
