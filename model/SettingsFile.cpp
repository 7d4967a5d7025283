#include "model/SettingsFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Archive.h"
#include "model/FileRead.h"
#include "model/SafeFile.h"
#include "model/SystemErrors.h"
#include "model/Text.h"

namespace lumo {

namespace {

// One line of a file: its bytes are [begin, end), the line break (if any) runs to next.
struct LineSpan {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

// Lines end at LF; a CR right before the LF belongs to the line break (the files are
// written with CR LF), any other CR is part of the line. LF is never a GBK trail byte, so
// the bytes can be split before they are decoded.
std::vector<LineSpan> splitLines(std::string_view bytes) {
    std::vector<LineSpan> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t lf = bytes.find('\n', begin);
        if (lf == std::string_view::npos) {
            lines.push_back({begin, bytes.size(), bytes.size()});
            break;
        }
        std::size_t end = lf > begin && bytes[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back({begin, end, lf + 1});
        begin = lf + 1;
    }
    return lines;
}

enum class LineKind { Skipped, Header, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Skipped;
    std::string name;   // the section name of a header, the key of an entry
    std::string value;  // the value of an entry
};

std::string decode(std::string_view gbk) { return isAscii(gbk) ? std::string(gbk) : gbkToUtf8(gbk); }

// The rules of the file format for one line (UTF-8, without its line break). The reader
// and the writer both go through here, so they cannot disagree about a line.
ParsedLine parseLine(std::string_view text) {
    ParsedLine line;
    if (text.empty() || text.starts_with("//")) return line;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        line.kind = LineKind::Header;
        line.name = text.substr(1, text.size() - 2);
        return line;
    }
    line.kind = LineKind::Entry;
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        line.name = text;
    } else {
        line.name = text.substr(0, eq);
        line.value = text.substr(eq + 1);
    }
    return line;
}

bool namesEqual(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? equalsIgnoreAsciiCase(a, b) : a == b;
}

}  // namespace

// ---------------------------------------------------------------- reading

CSettingsFile::CSettingsFile(int growthStep) : growthStep_(growthStep > 0 ? growthStep : 4) {}

int CSettingsFile::Open(const std::string& path, bool create, bool ignoreCase) {
    Close();
    ignoreCase_ = ignoreCase;
    // Read only: the reader never writes, so a read-only file or medium is read like any
    // other; a FIFO or a device in the way is refused without waiting. A missing file is
    // made, where asked, under its own name and never through a link.
    if (create) {
        const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made >= 0) ::close(made);
    }
    std::string bytes;
    try {
        bytes = readRegularFile(path, kMaxSettingsFileBytes);
    } catch (const FileError&) {
        return 0;
    }
    LoadFromBytes(bytes);
    path_ = path;
    return 1;
}

void CSettingsFile::LoadFromBytes(std::string_view gbk) {
    sections_.clear();
    sections_.reserve(static_cast<std::size_t>(growthStep_));
    sections_.emplace_back();  // the unnamed section of the lines before the first header
    std::string currentName;
    for (const LineSpan& span : splitLines(gbk)) {
        ParsedLine line = parseLine(decode(gbk.substr(span.begin, span.end - span.begin)));
        if (line.kind == LineKind::Header) {
            sections_.emplace_back();
            currentName = std::move(line.name);
        } else if (line.kind == LineKind::Entry) {
            Section& section = sections_.back();
            if (!section.known) {
                section.name = currentName;
                section.known = true;
            }
            section.keys.push_back(std::move(line.name));
            section.values.push_back(std::move(line.value));
        }
    }
}

void CSettingsFile::Close() {
    sections_.clear();
    path_.clear();
}

bool CSettingsFile::sameName(std::string_view a, std::string_view b) const { return namesEqual(a, b, ignoreCase_); }

const CSettingsFile::Section* CSettingsFile::findSection(std::string_view name) const {
    for (const Section& section : sections_)
        if (section.known && sameName(section.name, name)) return &section;
    return nullptr;
}

std::string CSettingsFile::GetValue(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    if (const Section* s = findSection(section)) {
        for (std::size_t i = s->keys.size(); i-- > 0;) {
            if (sameName(s->keys[i], key)) {
                std::string value = s->values[i];
                if (std::size_t semicolon = value.rfind(';'); semicolon != std::string::npos) value.resize(semicolon);
                return value;
            }
        }
    }
    return std::string(defaultValue);
}

void CSettingsFile::GetKeys(std::string_view section, std::vector<std::string>& keys) const {
    if (const Section* s = findSection(section)) keys.insert(keys.end(), s->keys.begin(), s->keys.end());
}

void CSettingsFile::GetValues(std::string_view section, std::vector<std::string>& values) const {
    if (const Section* s = findSection(section)) values.insert(values.end(), s->values.begin(), s->values.end());
}

// ---------------------------------------------------------------- writing one key

namespace {

// The bytes of a line that the reader must read back as `text`: every character must
// survive the trip to GBK and back, also next to its neighbours.
std::string lineBytes(const std::string& text) {
    std::string gbk = isAscii(text) ? text : utf8ToGbk(text);
    if (decode(gbk) != text)
        throw FileError("[" + printableText(text) + "]中有设置文件不能保存的字符。");
    return gbk;
}

}  // namespace

std::string SetSettingsValue(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view value) {
    if ((std::string(section) + std::string(key) + std::string(value)).find_first_of("\r\n") != std::string::npos)
        throw FileError("设置文件的一项中不能有换行。");
    const std::string headerText = "[" + std::string(section) + "]";
    ParsedLine header = parseLine(headerText);
    if (header.kind != LineKind::Header || header.name != section)
        throw FileError("[" + printableText(section) + "]不能作为设置文件的节名。");
    const std::string entryText = std::string(key) + "=" + std::string(value);
    ParsedLine entry = parseLine(entryText);
    if (entry.kind != LineKind::Entry || entry.name != key || entry.value != value)
        throw FileError("[" + printableText(key) + "]不能作为设置文件的项名。");
    const std::string headerBytes = lineBytes(headerText);
    const std::string entryBytes = lineBytes(entryText);
    // GBK bytes never hold "=" inside a character, so the first one ends the key.
    const std::string valueBytes = entryBytes.substr(entryBytes.find('=') + 1);

    std::size_t firstLf = bytes.find('\n');
    const std::string newline = firstLf != std::string_view::npos && (firstLf == 0 || bytes[firstLf - 1] != '\r')
                                    ? "\n"
                                    : "\r\n";
    // The break that ends a last line which has none: after a CR it must be CR LF, or the
    // CR would join the break and leave the line.
    const std::string closingBreak = !bytes.empty() && bytes.back() == '\r' ? "\r\n" : newline;

    // The sections as the reader sees them, with the lines of their entries.
    struct SectionLines {
        std::string name;
        std::ptrdiff_t header = -1;  // line index of the header; -1 for the unnamed lead
        std::vector<std::size_t> entries;
        std::vector<std::string> keys;
    };
    std::vector<LineSpan> lines = splitLines(bytes);
    std::vector<SectionLines> sections(1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine line = parseLine(decode(bytes.substr(lines[i].begin, lines[i].end - lines[i].begin)));
        if (line.kind == LineKind::Header) {
            sections.push_back({std::move(line.name), static_cast<std::ptrdiff_t>(i), {}, {}});
        } else if (line.kind == LineKind::Entry) {
            sections.back().entries.push_back(i);
            sections.back().keys.push_back(std::move(line.name));
        }
    }

    // The section the reader finds is the first of that name with entries; when none has
    // any, the first header of that name gets the entry.
    const SectionLines* target = nullptr;
    for (const SectionLines& s : sections)
        if (!s.entries.empty() && equalsIgnoreAsciiCase(s.name, section)) {
            target = &s;
            break;
        }
    if (!target)
        for (const SectionLines& s : sections)
            if ((s.header >= 0 || section.empty()) && equalsIgnoreAsciiCase(s.name, section)) {
                target = &s;
                break;
            }

    std::string out;
    out.reserve(bytes.size() + headerBytes.size() + entryBytes.size() + 4);
    if (!target) {
        out.append(bytes);
        if (!bytes.empty() && bytes.back() != '\n') out += closingBreak;
        out += headerBytes + newline + entryBytes + newline;
        return out;
    }

    // The reader returns the last entry of the key: that one is rewritten, keeping the
    // spelling of its key.
    for (std::size_t k = target->keys.size(); k-- > 0;) {
        if (!equalsIgnoreAsciiCase(target->keys[k], key)) continue;
        const LineSpan& line = lines[target->entries[k]];
        std::string_view content = bytes.substr(line.begin, line.end - line.begin);
        std::string_view oldKey = content.substr(0, content.find('='));  // '=' is no GBK trail byte
        out.append(bytes.substr(0, line.begin));
        out.append(oldKey);
        out += '=';
        out += valueBytes;
        out.append(bytes.substr(line.end));
        return out;
    }

    // A new entry goes after the section's last entry, or right after its header.
    std::size_t at = 0;
    bool lineHasBreak = true;
    if (!target->entries.empty()) {
        const LineSpan& last = lines[target->entries.back()];
        at = last.next;
        lineHasBreak = last.next > last.end;
    } else if (target->header >= 0) {
        const LineSpan& headerLine = lines[static_cast<std::size_t>(target->header)];
        at = headerLine.next;
        lineHasBreak = headerLine.next > headerLine.end;
    }
    out.append(bytes.substr(0, at));
    if (lineHasBreak) {
        out += entryBytes + newline;
    } else {
        out += closingBreak + entryBytes;
    }
    out.append(bytes.substr(at));
    return out;
}

void WriteSettingsValue(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::string old;
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;  // through a symbolic link, as the write goes
    if (exists) {
        if (!S_ISREG(st.st_mode)) throw FileError("设置文件[" + printableText(path) + "]不是普通文件。");
        // The new file replaces the old one by a rename, which a read-only file would not
        // stop: ask whether the file itself may be written.
        int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (probe < 0)
            throw FileError("保存文件[" + printableText(path) + "]时发生错误: " + describeSystemError(errno) + "\n原来的文件没有被改动。");
        ::close(probe);
        old = readFileBytes(path);
    }
    std::string bytes = SetSettingsValue(old, section, key, value);
    if (exists && bytes == old) return;
    writeFileSafely(path, bytes);
}

}  // namespace lumo
