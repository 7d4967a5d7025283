#include "project/BudgetGeneration.h"

#include <QString>

#include "fw/UiService.h"

namespace lumo::project {

bool runBudgetGeneration(QWidget* parent, CVordDoc&, xm&) {
    fw::messageBox(QStringLiteral("本版本尚未提供预算自动生成。"), QString(), fw::Buttons::Ok, fw::Icon::Information,
                   parent);
    return false;
}

}  // namespace lumo::project
