// The page of a report as 页面设置 shows it and takes it, without a window: the paper, one of
// those a report prints on, the orientation, and the margins in millimetres as typed. OK
// takes all of them or, when one cannot be taken, none, with a message that says which.
#pragma once

#include <string>
#include <vector>

#include "report/ReportObject.h"

namespace report {

class PageSetupForm {
public:
    explicit PageSetupForm(const PageSettings& page);

    // The papers a report prints on, in the order offered.
    static const std::vector<std::string>& papers();
    // The greatest margin, as the designer allows it (10 cm).
    static constexpr double kMaxMarginMm = 100;

    // OK: the paper, orientation and margins into `page`. On a value it cannot take its
    // message, and `page` stays as it was.
    std::string accept(PageSettings& page) const;

    int paper = 0;  // index into papers()
    bool landscape = false;
    std::string top, bottom, left, right;  // millimetres
};

}  // namespace report
