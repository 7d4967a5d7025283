// Arbitrary bytes read as the information file beside an auto-save copy (model/AutoSaveCopies.h):
// the file lies in a folder others may write into, and what it names is shown in the list of
// copies at start. The reader must take any bytes; what it accepts names the budget on one
// line each, fit to be shown, and written again it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "model/AutoSaveCopies.h"

namespace {

// Text fit for one line of the list: no line break, no other control character.
bool oneShownLine(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// The user and the computer as the writer puts them on their lines.
std::string onItsLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, lumo::kMaxCopyInfoBytes);  // the largest information file read
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lumo::ProcessOwner keeper;
    lumo::CopyOrigin origin;
    if (!lumo::parseCopyInfo(text, keeper, origin)) return 0;
    if (keeper.pid <= 0) std::abort();
    if (!oneShownLine(origin.projectName) || !oneShownLine(origin.budgetFile)) std::abort();

    lumo::ProcessOwner again;
    lumo::CopyOrigin named;
    if (!lumo::parseCopyInfo(lumo::copyInfoText(keeper, origin), again, named)) std::abort();
    if (named != origin) std::abort();
    if (again.user != onItsLine(keeper.user) || again.host != onItsLine(keeper.host) || again.pid != keeper.pid ||
        again.started != keeper.started)
        std::abort();
    return 0;
}
