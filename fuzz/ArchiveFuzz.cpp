// Arbitrary bytes read as a sequence of objects: every failure must be an ArchiveError,
// with nothing leaked, and whatever was read must store again.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "model/Archive.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 1024 * 1024);  // archives as large as real budgets
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        lumo::Archive in = lumo::Archive::forLoading(bytes);
        while (in.remaining() > 0) {
            auto object = in.readObject();
            lumo::Archive out = lumo::Archive::forStoring();
            out.writeObject(object.get());
        }
    } catch (const lumo::ArchiveError&) {
    }
    return 0;
}
