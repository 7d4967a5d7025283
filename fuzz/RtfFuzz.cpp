// Arbitrary bytes read as RTF (an imported note, stored notes of a damaged budget): the
// reader either refuses them with its error or gives a document, which must write and read
// back as the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "rtf/RtfCodec.h"

// Inputs of real size: notes of many pages, with the formatting a word processor adds.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 512 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo::rtf;
    Document doc;
    try {
        doc = read(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const RtfError&) {
        return 0;
    }
    const std::string bytes = write(doc);
    if (!(read(bytes) == doc)) std::abort();
    return 0;
}
