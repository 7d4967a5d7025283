// A Prompter for tests and tools: records every text it is shown and every question it is
// asked, and answers from a script instead of asking anyone. A question whose script is
// used up is cancelled.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/Prompter.h"

namespace lumo {

class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        std::string title;
        std::string text;
        bool warning = false;  // shown as a warning (warning()), not as a plain message
    };

    void message(std::string_view text, std::string_view title) override {
        shown.push_back({std::string(title), std::string(text)});
    }
    void warning(std::string_view text, std::string_view title) override {
        shown.push_back({std::string(title), std::string(text), true});
    }
    bool confirm(std::string_view text, std::string_view title) override {
        asked.push_back("confirm:" + std::string(text));
        (void)title;
        return next(confirmations).value_or(false);
    }
    std::optional<NewDocumentChoices> askNewDocument() override {
        asked.push_back("newDocument");
        return next(newDocuments);
    }
    std::optional<std::string> askPassword() override {
        asked.push_back("password");
        return next(passwords);
    }
    std::optional<std::string> askNewPassword() override {
        asked.push_back("newPassword");
        return next(newPasswords);
    }
    std::optional<DefaultLibraries> askDefaultLibraries(const DefaultLibraries& current) override {
        asked.push_back("defaultLibraries");
        offeredLibraries = current;
        return next(defaultLibraries);
    }
    std::optional<ConcreteConversion> askConcreteConversion() override {
        asked.push_back("concreteConversion");
        return next(concreteConversions);
    }
    std::optional<std::string> askTemplateName() override {
        asked.push_back("templateName");
        return next(templateNames);
    }
    ChangedFileChoice askSaveOverChangedFile(std::string_view text, std::string_view title) override {
        asked.push_back("changedFile:" + std::string(title) + ":" + std::string(text));
        return next(changedFileChoices).value_or(ChangedFileChoice::Cancel);
    }
    bool askSaveAsInstead(std::string_view text, std::string_view title) override {
        asked.push_back("saveAsInstead:" + std::string(title) + ":" + std::string(text));
        return next(saveAsInsteadChoices).value_or(false);
    }
    std::optional<std::string> askSaveFileName(std::string_view proposal, bool replace) override {
        asked.push_back(std::string(replace ? "saveAs:" : "saveCopy:") + std::string(proposal));
        return next(saveFileNames);
    }

    std::vector<Shown> shown;        // every message, in order
    std::vector<std::string> asked;  // every question, in order ("password", "saveAs:<proposal>", ...)

    // The scripted answers, used front first; std::nullopt cancels.
    std::deque<std::optional<bool>> confirmations;
    std::deque<std::optional<NewDocumentChoices>> newDocuments;
    std::deque<std::optional<std::string>> passwords;
    std::deque<std::optional<std::string>> newPasswords;
    std::deque<std::optional<DefaultLibraries>> defaultLibraries;
    std::deque<std::optional<std::string>> templateNames;
    std::deque<std::optional<ConcreteConversion>> concreteConversions;
    std::deque<std::optional<std::string>> saveFileNames;
    std::deque<std::optional<ChangedFileChoice>> changedFileChoices;
    std::deque<std::optional<bool>> saveAsInsteadChoices;  // true: 另存为
    DefaultLibraries offeredLibraries;  // what the last askDefaultLibraries started from

private:
    template <class T>
    static std::optional<T> next(std::deque<std::optional<T>>& script) {
        if (script.empty()) return std::nullopt;
        std::optional<T> answer = std::move(script.front());
        script.pop_front();
        return answer;
    }
};

}  // namespace lumo
