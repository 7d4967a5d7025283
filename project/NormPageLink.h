// How the panes of a budget window reach the norm page (定额) of the unit project view: the
// norm and material selection panes append rows to the unit project the page shows and then
// let the page take them in.
#pragma once

namespace lumo {
class xm;
}
namespace lumo::shell {
class CChildFrame;
}

namespace lumo::project {

class NormPageLink {
public:
    virtual ~NormPageLink() = default;
    // The unit project or sub-item whose norm rows the page shows; null when none.
    virtual xm* normItem() const = 0;
    // One row was appended to normItem()'s norm rows: the grid grows by one row, which becomes
    // current, the norm editor pane shows it, the tabs follow, the budget is marked modified
    // and the grid takes the focus.
    virtual void AfterNormApplied() = 0;
};

// The norm page of `frame` when its upper content view is the unit project view with the 定额
// tab on top; null otherwise.
NormPageLink* activeNormPage(shell::CChildFrame& frame);

}  // namespace lumo::project
