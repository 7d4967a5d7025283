// Lets the model's questions and messages reach the person through the user-interface
// service.
#pragma once

#include "fw/UiService.h"
#include "model/Prompter.h"

namespace fw {

class UiPrompter : public lumo::Prompter {
public:
    // Uses the service in use at each call, or always `service` when one is given.
    explicit UiPrompter(UiService* service = nullptr) : service_(service) {}

    void message(std::string_view text, std::string_view title) override {
        UiService& s = service_ ? *service_ : ui();
        s.messageBox(QString::fromUtf8(text.data(), qsizetype(text.size())),
                     QString::fromUtf8(title.data(), qsizetype(title.size())), Buttons::Ok, Icon::Information);
    }

private:
    UiService* service_;
};

}  // namespace fw
