/*
 * Casts the frame's upper view to the unit project view and asks it for its page.
 */
#include "project/NormPageLink.h"

#include "project/XmPropertyView.h"
#include "shell/ChildFrame.h"

namespace lumo::project {

NormPageLink* activeNormPage(shell::CChildFrame& frame) {
    auto* view = dynamic_cast<XmPropertyView*>(frame.GetUpperView());
    return view ? view->activeNormPage() : nullptr;
}

}  // namespace lumo::project
