/*
 * Turns text a person typed or a project holds into single file names. The two proposing functions
 * repair what they are given by replacing characters, while the template check alters nothing but
 * the outer spaces and refuses with a message at the first rule broken. All of them work on UTF-8
 * bytes, so lengths are counted in bytes, not characters.
 */
#include "model/DocumentNames.h"

#include <filesystem>

#include "model/Text.h"

namespace lumo {

namespace {

// The longest file name the file systems take, in bytes.
constexpr std::size_t kMaxFileName = 255;
constexpr std::string_view kTemplateExtension = ".lmt";

}  // namespace

std::string proposeSaveName(std::string_view projectName, std::string_view costType, std::string_view title,
                            bool replace) {
    std::string name;
    if (!projectName.empty()) {
        name = projectName;
        if (!costType.empty()) {
            name += '-';
            name += costType;
            name += "算";
        }
    } else {
        name = title;
    }
    for (char& c : name)
        if (c == '/') c = '_';
    // Both would name a folder; they become "_" and "__".
    if (name == "." || name == "..") name.assign(name.size(), '_');
    if (name.empty() && replace) name = ".lmo";
    return name;
}

std::string fileNameOf(std::string_view name) {
    // Room for an extension and the "(1)" a dialog may add.
    constexpr std::size_t kMaxProposedName = kMaxFileName - 55;
    const std::string trimmed(trimSpace(name));
    std::string safe;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(trimmed[i]);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
            // A pair of dots gives one "_" and is skipped whole, so "a...b" becomes "a_.b".
            safe += '_';
        } else if (trimmed.compare(i, 2, "..") == 0) {
            safe += '_';
            ++i;
        } else {
            safe += trimmed[i];
        }
    }
    std::string cut;
    // Keeps a character only if it ends within 200 bytes: of three-byte characters 66 fit (198
    // bytes), and the 67th, ending at 201, is dropped whole.
    for (std::size_t pos = 0; pos < safe.size();) {
        const std::size_t start = pos;
        decodeUtf8(safe, pos);
        if (pos > kMaxProposedName) break;
        cut.append(safe, start, pos - start);
    }
    if (cut == ".") cut = "_";  // the folder itself
    return cut;
}

TemplateNameCheck checkTemplateName(std::string_view entered, const std::vector<std::string>& existingNames,
                                    const std::string& templetFolder) {
    TemplateNameCheck result;
    result.name = trimSpace(entered);
    const std::string& name = result.name;

    if (name.empty()) {
        result.error = "模板名称不能为空，请重新输入!";
        return result;
    }
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        result.error = "模板名称不能包含“/”、“\\”或“..”，请重新输入!";
        return result;
    }
    // Unsigned, because the bytes of a Chinese character could otherwise be negative and pass for
    // control characters.
    for (unsigned char c : name) {
        if (c == '=' || c == ';' || c < 0x20 || c == 0x7F) {
            result.error = "模板名称不能包含“=”、“;”或控制字符，请重新输入!";
            return result;
        }
    }
    // A character GBK lacks does not survive the round trip, so the texts differ.
    if (gbkToUtf8(utf8ToGbk(name)) != name) {
        result.error = "模板名称中有无法保存的字符，请重新输入!";
        return result;
    }
    // Leaves 251 bytes for the name itself.
    if (name.size() + kTemplateExtension.size() > kMaxFileName) {
        result.error = "模板名称太长，请重新输入!";
        return result;
    }
    for (const std::string& existing : existingNames) {
        if (equalsIgnoreAsciiCase(existing, name)) {
            result.error = "相同的模板名称已存在，请重新输入!";
            return result;
        }
    }
    std::error_code ec;
    std::filesystem::path file = std::filesystem::path(templetFolder) / (name + std::string(kTemplateExtension));
    // The link itself is examined, not its target, so a dangling symbolic link also counts as
    // taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        result.error = "相同的模板文件名已存在，请重新输入!";
        return result;
    }
    return result;
}

}  // namespace lumo
