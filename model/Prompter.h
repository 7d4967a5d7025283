// What the model has to ask or tell the person at the keyboard. The shell implements this
// with message boxes and dialogs; tests use ScriptedPrompter.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message with an OK button; returns when it was acknowledged.
    virtual void message(std::string_view text, std::string_view title = "提示") = 0;
};

}  // namespace lumo
