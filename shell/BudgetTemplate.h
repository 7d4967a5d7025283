// The document template of the budgets: .lmo files, a BudgetDocument in a budget window
// with the budget's menu (document string and menu 999).
#pragma once

#include <memory>

#include "fw/DocumentTemplate.h"

namespace lumo::shell {

std::unique_ptr<fw::DocumentTemplate> makeBudgetTemplate();

}  // namespace lumo::shell
