// Lets the model's messages and questions reach the person through the user-interface
// service. The questions that need the program's own dialogs (a new budget, a password,
// the default libraries, a template name) are answered by the shell, which derives from
// this class.
#pragma once

#include "fw/UiService.h"
#include "model/Prompter.h"

namespace fw {

class UiPrompter : public lumo::Prompter {
public:
    // Uses the service in use at each call, or always `service` when one is given.
    explicit UiPrompter(UiService* service = nullptr) : service_(service) {}

    // The filter and extension of the save dialog ("LUMO电力造价文件 (*.lmo)|*.lmo||", "lmo").
    void setDocumentFilter(const QString& filter, const QString& suffix) {
        filter_ = filter;
        suffix_ = suffix;
    }

    void message(std::string_view text, std::string_view title) override;
    void warning(std::string_view text, std::string_view title) override;
    bool confirm(std::string_view text, std::string_view title) override;
    lumo::ChangedFileChoice askSaveOverChangedFile(std::string_view text, std::string_view title) override;
    bool askSaveAsInstead(std::string_view text, std::string_view title) override;
    std::optional<std::string> askSaveFileName(std::string_view proposal, bool replace) override;

protected:
    UiService& service() const { return service_ ? *service_ : ui(); }

private:
    UiService* service_;
    QString filter_;
    QString suffix_;
};

}  // namespace fw
