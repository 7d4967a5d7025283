#include "model/FileNames.h"

#include <dirent.h>

#include <memory>

#include "model/Numbers.h"
#include "model/Text.h"

namespace lumo {

namespace {

constexpr char32_t kEscapeFirst = 0x10FF80;  // the escape code point of byte 0x80 (model/Text.h)

bool isEscape(char32_t cp) { return cp >= kEscapeFirst && cp <= 0x10FFFF; }

// A name as the shell takes it byte for byte, whatever its bytes: $'...'. A part of the path
// that is not UTF-8 has each byte outside ASCII written as \xNN (some of its bytes would
// read as stray UTF-8 characters, an Arabic letter among GBK); controls are written so too.
std::string shellQuotedName(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "$'";
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = bytes.find('/', from);
        const std::string_view part = bytes.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        const bool utf8 = isUtf8Name(part);
        for (std::size_t i = 0; i < part.size();) {
            const std::size_t start = i;
            const char32_t cp = decodeUtf8(part, i);
            if (cp == '\\' || cp == '\'') {
                quoted += '\\';
                quoted += static_cast<char>(cp);
            } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && !utf8)) {
                for (std::size_t k = start; k < i; ++k) {
                    const auto byte = static_cast<unsigned char>(part[k]);
                    quoted += "\\x";
                    quoted += kHex[byte >> 4];
                    quoted += kHex[byte & 15];
                }
            } else {
                quoted.append(part, start, i - start);
            }
        }
        if (slash == std::string_view::npos) break;
        quoted += '/';
        from = slash + 1;
    }
    return quoted + "'";
}

}  // namespace

std::string fileNameText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(bytes, i);
        if (isEscape(cp) && i - start > 1) {
            // The escape code point written as text: each of its bytes is escaped, so that
            // fileNameBytes does not take it for the one byte it stands for.
            for (std::size_t k = start; k < i; ++k) appendUtf8(text, kEscapeFirst - 0x80 + static_cast<unsigned char>(bytes[k]));
        } else {
            appendUtf8(text, cp);
        }
    }
    return text;
}

std::string fileNameBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(text, i);
        if (isEscape(cp))
            bytes += static_cast<char>(cp - (kEscapeFirst - 0x80));
        else
            bytes.append(text, start, i - start);
    }
    return bytes;
}

bool isUtf8Name(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        if (isEscape(decodeUtf8(bytes, i)) && i - start == 1) return false;
    }
    return true;
}

std::string readableName(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = bytes.find('/', from);
        const std::string_view part = bytes.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        bool gbk = false;
        if (!isUtf8Name(part)) {
            const std::string decoded = gbkToUtf8(part);
            gbk = isUtf8Name(decoded);
            for (std::size_t i = 0; gbk && i < decoded.size();)
                if (isEscape(decodeUtf8(decoded, i))) gbk = false;
            if (gbk) shown += decoded;
        }
        if (!gbk) shown += part;
        if (slash == std::string_view::npos) break;
        shown += '/';
        from = slash + 1;
    }
    return shown;
}

std::string shownFileName(std::string_view bytes) { return printableText(readableName(bytes)); }

std::vector<std::string> namesNotUtf8(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // A hidden name (a lock file's, ".") is not listed by the dialog anyway.
        if (name.starts_with('.') || isUtf8Name(name)) continue;
        names.push_back(readableName(name) + (entry->d_type == DT_DIR ? "/" : ""));
    }
    return names;
}

std::string namesNotUtf8Notice(const std::string& folder, const std::vector<std::string>& names) {
    std::string text = "文件夹[" + shownFileName(folder) + "]中有" + formatInt(static_cast<long long>(names.size())) +
                       "个名字不是UTF-8编码的文件或文件夹（多半来自Windows的压缩包或磁盘），这个对话框无法列出它们：";
    for (const std::string& name : names) text += "\n    " + printableText(name);
    text += "\n请先把它们改成UTF-8编码的名字，例如在终端中执行：\n    convmv -f gbk -t utf8 -r --notest '" +
            shownFileName(folder) + "'\n（convmv在软件包convmv中）。这样的预算也可以在命令行中打开：\n    lumo 文件名";
    return text;
}

std::string folderNotUtf8Notice(const std::string& folder) {
    // The path up to its first part that is not UTF-8: renamed with all it holds, the rest
    // of the path is shown too.
    std::string first = folder;
    for (std::size_t end = 0; end != std::string::npos;) {
        end = folder.find('/', end + 1);
        const std::string prefix = folder.substr(0, end);
        if (!isUtf8Name(prefix)) {
            first = prefix;
            break;
        }
    }
    return "文件夹[" + shownFileName(folder) +
           "]的名字不是UTF-8编码（多半来自Windows的压缩包或磁盘），文件对话框无法显示它。\n"
           "请关闭其中的预算，先把它改成UTF-8编码的名字，例如在终端中执行：\n    convmv -f gbk -t utf8 -r --notest " +
           shellQuotedName(first) + "\n（convmv在软件包convmv中），然后再试一次。";
}

}  // namespace lumo
