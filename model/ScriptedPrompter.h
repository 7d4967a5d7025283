// A Prompter for tests and tools: records every text it is shown and answers from a
// script instead of asking anyone.
#pragma once

#include <string>
#include <vector>

#include "Prompter.h"

namespace lumo {

class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        std::string title;
        std::string text;
    };

    void message(std::string_view text, std::string_view title) override {
        shown.push_back({std::string(title), std::string(text)});
    }

    std::vector<Shown> shown;  // every message, in order
};

}  // namespace lumo
