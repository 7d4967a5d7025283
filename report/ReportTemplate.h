// The template text of the report engine: the program's own, documented, data-only format.
//
// A template is a JSON object, written ASCII-only (other characters as \u escapes) so that it
// survives the GBK text of a budget document unchanged:
//
//   {
//     "format": "LUMO report template",   required, exactly this
//     "version": 1,                       required; newer versions are refused
//     "title": "安装工程预算表",           the report's name
//     "kind": 4,                          the report data kind it was made for (information)
//     "page": {"orientation": 2, "paper": "A4", "printer": "",
//              "leftMargin": 2, "rightMargin": 2, "topMargin": 2, "bottomMargin": 1.5},  cm
//     "printer": {"copies": 1, "collate": 1, "pageSelection": 1},
//     "parameters": [{"name": "工程名称", "type": 1, "text": ""}, ...],   text: printed
//                                         until the data feed sets the parameter
//     "bands": {"title": [box, box, box], "brow": [...], "footer": [...],
//               "pageHeader": [...], "pageFooter": [...]},      left, centre, right, then
//                                         the boxes placed where they stand
//     "pageHeaderShown": false, "pageFooterShown": true,
//     "body": box,                        a rich-text box printed instead of the grid
//     "detailGrid": {
//       "rowHeight": 0.8, "titleRowHeight": 1.0,               cm
//       "fields": [{"name": "序号", "type": 1, "format": ""}, ...],   types 1, 3, 4, 5
//       "columns": [{"name": "序号", "field": "序号", "width": 1.2,
//                    "titleCell": cell, "contentCell": cell}, ...],
//       "titles": [{"column": "序号", "text": "序号", "visible": true},
//                  {"group": "金额", "text": "金额", "cell": cell, "titles": [...]}, ...]
//     }
//   }
//   box:  {"kind": 8, "name": "", "text": "", "rtf": "", "field": "", "left": 0, "top": 0,
//          "width": 0, "height": 0, "dock": 0, "alignment": 0, "wordWrap": 0, "font": font}
//         kinds 4 field, 8 text, 10 line, 12 rich text; in cm from the band's top left. A
//         band's left, centre or right text box without a width stays at its side.
//   cell: {"alignment": 33, "backColour": 16777215, "wordWrap": 0, "boxLayout": 0,
//          "font": font, "boxes": [box, ...]}
//   font: {"name": "宋体", "size": 10, "bold": false, "italic": false, "underline": false,
//          "colour": 0}
// Members left out take the defaults shown. A template holds data only: texts, numbers and
// names; nothing in it is run. Its size is limited (TemplateLimits).
#pragma once

#include <string>
#include <string_view>

namespace report {

class ReportObject;

struct TemplateLimits {
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxColumns = 1000;
    static constexpr int kMaxFields = 1000;
    static constexpr int kMaxParameters = 1000;
    static constexpr int kMaxBandBoxes = 64;
};

constexpr int kTemplateVersion = 1;

// Reads a template text into a fresh report object state; false with a message when the
// text is not a template of this program, is damaged or too large. The object is changed
// only on success.
bool readTemplate(std::string_view text, ReportObject& report, std::string& error);

// The template text of a report object.
std::string writeTemplate(const ReportObject& report);

// The default template of a report data kind (1 to 14, 100), from the shipped files of
// report/templates (ShippedTemplates.h), in the form writeTemplate gives: the fields the
// data feed writes, their columns under titles, the title and the page number box "页码".
// Any other kind gets a report of parameters only.
std::string defaultTemplateText(int kind);

}  // namespace report
