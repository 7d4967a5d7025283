// What the line-data windows ask or tell the estimator: the shared window questions.
#pragma once

#include "model/WindowQuestions.h"

namespace lumo::line {

using LineQuestions = WindowQuestions;
using ScriptedLineQuestions = ScriptedWindowQuestions;

}  // namespace lumo::line
