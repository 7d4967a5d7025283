// 页面设置 of a report (the preview's toolbar): the paper, the orientation and the margins
// of the report's page, a thin window on PageSetupForm. It offers only the papers a report
// prints on; a value it cannot take is said, and the dialog stays open with it.
#pragma once

#include "fw/DialogBase.h"
#include "report/PageSetupForm.h"

namespace report {

class PageSetupDlg : public fw::DialogBase {
    Q_OBJECT
public:
    enum { kPaper = 1483, kPortrait = 1481, kLandscape = 1482, kTop = 1486, kBottom = 1487, kLeft = 1336, kRight = 1488 };

    PageSetupDlg(const PageSettings& page, QWidget* parent = nullptr);

    // The page after OK.
    const PageSettings& result() const { return page_; }

    void onOk() override;

private:
    PageSettings page_;
};

}  // namespace report
