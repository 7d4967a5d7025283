// Whether a text is a number, as the number module reads it (defined in Numbers.cpp).
#pragma once

#include <string_view>

namespace lumo {

// True when the whole text, blanks around it allowed, is one decimal number as atof reads
// it: sign, digits, an optional fraction and exponent. "12a", "1.2.3" and "" are none.
bool isNumberText(std::string_view text);

}  // namespace lumo
