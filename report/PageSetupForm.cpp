/*
 * Turns page settings in centimetres into millimetre text for editing, and typed text back into
 * settings. The constructor goes one way and accept() the other, and the order of papers() gives
 * the paper index its meaning in both. accept() checks the paper, then each margin, then the
 * margins against the sheet, and stops at the first refusal.
 */
#include "report/PageSetupForm.h"

#include <algorithm>
#include <cmath>

#include "model/NumberText.h"
#include "model/Numbers.h"
#include "model/Text.h"

namespace report {

namespace {

// A margin in cm as millimetres to a tenth: 1.55 cm is "15.5".
std::string millimetres(double cm) { return lumo::formatShortest(lumo::roundTo(cm * 10.0, 1)); }

}  // namespace

PageSetupForm::PageSetupForm(const PageSettings& page) {
    const std::vector<std::string>& names = papers();
    const auto at = std::find(names.begin(), names.end(), page.paperName);
    // A paper of another name prints on A4 (paperSizeMm), and is shown so.
    paper = at == names.end() ? 0 : static_cast<int>(at - names.begin());
    // Any orientation other than 2 shows as portrait, and accept() then stores it as 1.
    landscape = page.orientation == 2;
    top = millimetres(page.topMargin);
    bottom = millimetres(page.bottomMargin);
    left = millimetres(page.leftMargin);
    right = millimetres(page.rightMargin);
}

const std::vector<std::string>& PageSetupForm::papers() {
    static const std::vector<std::string> names = {"A4", "A3", "B5", "Letter"};
    return names;
}

std::string PageSetupForm::accept(PageSettings& page) const {
    const std::vector<std::string>& names = papers();
    if (paper < 0 || paper >= static_cast<int>(names.size())) return "请从列表中选择纸张。";
    // The order here fixes the indexes of mm below: 0 top, 1 bottom, 2 left, 3 right.
    const struct {
        const std::string& text;
        const char* name;
    } typed[] = {{top, "上"}, {bottom, "下"}, {left, "左"}, {right, "右"}};
    double mm[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::string text(lumo::trimSpace(typed[i].text));
        const std::string what = std::string("“") + typed[i].name + "”页边距";
        // A NaN would slip through the range test below, where both comparisons are false for it,
        // so finiteness is checked first.
        if (!lumo::isNumberText(text) || !std::isfinite(lumo::parseDouble(text))) return what + "应填一个数（毫米）。";
        // Rounded before the range test: 100.04 becomes 100 and is taken, 100.06 becomes 100.1 and
        // is refused.
        mm[i] = lumo::roundTo(lumo::parseDouble(text), 1);
        if (mm[i] < 0 || mm[i] > kMaxMarginMm)
            return what + "应在 0 到 " + lumo::formatShortest(kMaxMarginMm) + " 毫米之间，请重新输入。";
    }
    // Built on a copy, so a refusal below leaves page untouched; paper and orientation are set
    // before paperSizeMm reads them.
    PageSettings chosen = page;
    chosen.paperName = names[static_cast<std::size_t>(paper)];
    chosen.orientation = landscape ? 2 : 1;
    int width = 0, height = 0;
    paperSizeMm(chosen, width, height);
    // Equality is refused too: margins of 75 and 75 on a width of 150 leave nothing to print on.
    if (mm[2] + mm[3] >= width || mm[0] + mm[1] >= height)
        return "页边距太宽，" + chosen.paperName + (landscape ? " 横向" : " 纵向") + "的纸（" + std::to_string(width) + "×" +
               std::to_string(height) + " 毫米）上没有留下打印的地方，请重新输入。";
    chosen.topMargin = mm[0] / 10.0;
    chosen.bottomMargin = mm[1] / 10.0;
    chosen.leftMargin = mm[2] / 10.0;
    chosen.rightMargin = mm[3] / 10.0;
    page = chosen;
    return {};
}

}  // namespace report
