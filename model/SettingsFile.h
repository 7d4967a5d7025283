// The sectioned text files of the system data (sysdata/*.dat): their reader, and the
// writer that changes one key of such a file.
//
// One rule set for every file. Text is GBK with CR LF line ends (converted to UTF-8 in
// memory); nothing in a line is trimmed:
//   "[name]"        a section header: first character "[", last character "]";
//   "//..."         a comment, skipped; empty lines are skipped too;
//   "key=value"     any other line: the key is the text before the first "=", the value
//                   everything after it; a line without "=" is a key with an empty value.
// Entries before the first header belong to a section with an empty name. A section is
// only known once it has an entry, so a header without entries is never found. Keys may
// repeat (all are kept, in file order); so may section names (look-ups find the first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The largest settings file read, also the largest profile. The shipped ones are tens of KB
// (Grid.dat, the largest, 27 KB) and the user's grow by a few lines per layout saved; a file
// beyond this is no settings file, and is not read into memory.
inline constexpr std::uint64_t kMaxSettingsFileBytes = 16u << 20;

class CSettingsFile {
public:
    // `growthStep` is how many sections are reserved at a time (start-up passes 4).
    explicit CSettingsFile(int growthStep = 4);

    // Reads the file at `path` into memory and closes it again; a file already loaded is
    // closed first. With `create`, a missing file is created empty (and reads as empty).
    // A file that can be read but not written is read all the same. Returns 1 when the
    // file was read, 0 when it could not be (missing without `create`, not a plain file,
    // larger than any settings file (16 MB), no permission to read, or a read error).
    // Section names and keys are compared without regard to ASCII letter case when
    // `ignoreCase` is set, exactly otherwise.
    int Open(const std::string& path, bool create = true, bool ignoreCase = true);

    // Reads settings text that is already in memory (GBK bytes, as in a file).
    void LoadFromBytes(std::string_view gbk);

    // The value of the last `key` in the first section named `section`, with everything
    // from its last ";" on removed (a trailing comment); `defaultValue` when the section or
    // the key is missing.
    std::string GetValue(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Appends every key (or value, ";" text kept) of the section, in file order; the list
    // is not cleared first and a missing section appends nothing.
    void GetKeys(std::string_view section, std::vector<std::string>& keys) const;
    void GetValues(std::string_view section, std::vector<std::string>& values) const;

    // Forgets the file; the object can open another one.
    void Close();

    // The path of the loaded file, empty while nothing is loaded.
    const std::string& GetPath() const { return path_; }
    bool IsIgnoreCase() const { return ignoreCase_; }

private:
    struct Section {
        std::string name;
        bool known = false;  // set by the first entry of the section
        std::vector<std::string> keys;
        std::vector<std::string> values;
    };

    const Section* findSection(std::string_view name) const;
    bool sameName(std::string_view a, std::string_view b) const;

    int growthStep_;
    bool ignoreCase_ = true;
    std::vector<Section> sections_;
    std::string path_;
};

// Sets `key` in `section` of the settings file at `path`, as the program's own writes of
// the interface theme and the template list do. Only that one line changes: the entry the
// reader would return is rewritten, or a new entry goes after the section's last entry,
// or a new section is appended at the end; every other byte of the file stays as it was.
// A missing file is created. The new file is written beside the old one and renamed over
// it, so a failure leaves the old file whole. Throws FileError (model/Archive.h) with a
// clear message when the file cannot be read or written (a read-only file included), or
// when the texts cannot be stored in a settings line (a line break, a key with "=" or one
// that would read as a comment or a header).
void WriteSettingsValue(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

// The same change on the bytes of a file in memory: returns the new bytes.
std::string SetSettingsValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                             std::string_view value);

}  // namespace lumo
