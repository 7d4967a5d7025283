// What the model has to ask or tell the person at the keyboard. The shell implements this
// with message boxes and dialogs; tests use ScriptedPrompter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// What the new-budget dialog hands back.
struct NewDocumentChoices {
    std::string projectName;    // 工程名称
    std::string searchNumber;   // 检索编号
    std::string voltageLevel;   // 电压等级
    std::string costType;       // 造价类型
    std::string templatePath;   // the template file, empty for none
    std::string templateText;   // the template's name or chosen path, as the dialog shows it
    std::string normLibrary;    // code of the default norm library
    std::string materialLibrary;  // code of the default installed-material library
    int docType = 0;            // document type code
};

// The three default library codes of a budget.
struct DefaultLibraries {
    std::string norm;
    std::string material;
    std::string equipment;
};

// What the concrete conversion dialog (混凝土换算参数) hands back: how concrete and mortar
// volumes turn into cement, sand, stone and water. Each choice is the index of its radio.
struct ConcreteConversion {
    enum class Losses { OtherAreas = 0, Mountains = 1 };   // cement/lime, sand, stone: 5/15/10 % or 7/18/15 %
    enum class Sand { Yellow = 0, Natural = 1 };           // 黄砂 1550 kg/m3 or 自然砂 1280 kg/m3
    enum class Water { MixTable = 0, PerCubicMetre500 = 1 };  // the mix table's water or 500 kg per m3

    Losses losses = Losses::OtherAreas;
    Sand sand = Sand::Yellow;
    Water water = Water::PerCubicMetre500;
};

// What to do when 保存 finds that the file the budget came from has gone or changed since it
// was opened or last saved.
enum class ChangedFileChoice { SaveAnyway, SaveAs, Cancel };

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message with an OK button; returns when it was acknowledged. Under the program's name
    // when no title is given, as every notice of the program.
    virtual void message(std::string_view text, std::string_view title = {}) = 0;
    // The same for what went wrong and left something undone (a save that failed): shown as a
    // warning, under the program's name when no title is given.
    virtual void warning(std::string_view text, std::string_view title = {}) { message(text, title); }

    // The questions of the budget document. Each gives no value when the person cancels;
    // the defaults cancel, for prompters that are only ever asked to show messages.

    // A question answered with yes or no.
    virtual bool confirm(std::string_view /*text*/, std::string_view /*title*/ = "确认") { return false; }
    // The choices for a new budget.
    virtual std::optional<NewDocumentChoices> askNewDocument() { return std::nullopt; }
    // The password of a protected document (or template) being opened.
    virtual std::optional<std::string> askPassword() { return std::nullopt; }
    // A new password for the document, entered twice and equal; empty removes it.
    virtual std::optional<std::string> askNewPassword() { return std::nullopt; }
    // The default libraries, starting from the current ones.
    virtual std::optional<DefaultLibraries> askDefaultLibraries(const DefaultLibraries& current) {
        (void)current;
        return std::nullopt;
    }
    // The concrete conversion of a foundation-material generation, offered with the defaults.
    virtual std::optional<ConcreteConversion> askConcreteConversion() { return std::nullopt; }
    // The name of a new template, already checked with checkTemplateName.
    virtual std::optional<std::string> askTemplateName() { return std::nullopt; }
    // 保存 anyway, 另存为 or cancel: asked when the file a budget is saved to has gone or
    // changed, as `text` says.
    virtual ChangedFileChoice askSaveOverChangedFile(std::string_view text, std::string_view title) {
        (void)text;
        (void)title;
        return ChangedFileChoice::Cancel;
    }
    // 另存为 or cancel: asked when the file a budget came from cannot be saved over where it
    // is, as `text` says (the share it is on is not connected). True for 另存为.
    virtual bool askSaveAsInstead(std::string_view text, std::string_view title) {
        (void)text;
        (void)title;
        return false;
    }
    // The file to save a budget to, starting from the proposed name. `replace` is set when
    // the document takes the new name (save as), clear when a copy is saved.
    virtual std::optional<std::string> askSaveFileName(std::string_view proposal, bool replace) {
        (void)proposal;
        (void)replace;
        return std::nullopt;
    }
};

}  // namespace lumo
