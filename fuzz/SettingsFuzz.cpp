// Arbitrary bytes read as a settings file: the reader must take any bytes, and one key
// written into them must read back as written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzerOptions.h"
#include "model/Archive.h"
#include "model/SettingsFile.h"
#include "model/Text.h"

namespace {

// A section and a key taken from the input itself, so that rewriting existing entries is
// exercised as well as adding new ones.
std::string_view between(std::string_view bytes, char open, char close) {
    std::size_t a = bytes.find(open);
    if (a == std::string_view::npos) return {};
    std::size_t b = bytes.find(close, a + 1);
    return b == std::string_view::npos ? std::string_view{} : bytes.substr(a + 1, b - a - 1);
}

void writeAndReadBack(std::string_view bytes, const std::string& section, const std::string& key) {
    const std::string value = "v;1";
    std::string after;
    try {
        after = lumo::SetSettingsValue(bytes, section, key, value);
    } catch (const lumo::FileError&) {
        return;  // a section or key that no settings line can hold
    }
    lumo::CSettingsFile file;
    file.LoadFromBytes(after);
    if (file.GetValue(section, key, "<missing>") != "v") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 512 * 1024);  // settings and list files of real size
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lumo::CSettingsFile file;
    file.LoadFromBytes(bytes);

    const std::string section = lumo::gbkToUtf8(between(bytes, '[', ']'));
    const std::string key = lumo::gbkToUtf8(between(bytes, '\n', '='));
    std::vector<std::string> keys, values;
    file.GetKeys(section, keys);
    file.GetValues(section, values);
    if (keys.size() != values.size()) std::abort();
    for (const std::string& k : keys) file.GetValue(section, k, "");

    writeAndReadBack(bytes, section, key);
    writeAndReadBack(bytes, "", "k");
    writeAndReadBack(bytes, "fuzz", "key");
    return 0;
}
