// The export and import commands (导出, 导入) of the unit project view and the extended unit
// project view: the dialogs, then the files written or read whole, then the records taken in
// with their nodes. Every failure is told and changes nothing.
#pragma once

namespace lumo {
class CVordDoc;
}
namespace lumo::shell {
class CPropertyView;
}

namespace lumo::project {

class XmListPage;

// `source` is EXCHANGE_PROJECT_VIEW or EXCHANGE_ITEM_VIEW; `list` is the view's 子项目 page and
// `listTab` its tab.
void exportFromView(shell::CPropertyView& view, CVordDoc& doc, int source, XmListPage& list, int listTab);
void importIntoView(shell::CPropertyView& view, CVordDoc& doc, int source, XmListPage& list);

}  // namespace lumo::project
