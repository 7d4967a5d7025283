// Registers the project windows with the budget window (called once at start-up).
#pragma once

namespace lumo::project {

void registerProjectViews();

}  // namespace lumo::project
