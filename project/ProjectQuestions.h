// What the project windows ask or tell the estimator: the shared window questions.
#pragma once

#include "model/WindowQuestions.h"

namespace lumo::project {

using ProjectQuestions = WindowQuestions;
using ScriptedProjectQuestions = ScriptedWindowQuestions;

}  // namespace lumo::project
