// Runs a fuzz target over every file of its seed corpus, so that the ordinary test build
// (with its sanitizers) checks the seeds without libFuzzer.
//
// It also checks the target's own input size: libFuzzer tries inputs of 4 KB (or of its
// largest seed, up to 1 MB) unless the target sets a size in LLVMFuzzerInitialize
// (fuzz/FuzzerOptions.h). The replay fails when the target sets none, or one that would cut
// a seed of its corpus short.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// The -max_len the target gives itself when libFuzzer starts it without one; 0 for none.
std::size_t defaultMaxLen(char* program) {
    if (!LLVMFuzzerInitialize) return 0;
    char* args[] = {program, nullptr};
    int argc = 1;
    char** argv = args;
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "-max_len=", 9) == 0) return std::strtoull(argv[i] + 9, nullptr, 10);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t maxLen = defaultMaxLen(argv[0]);
    if (maxLen == 0) {
        std::fprintf(stderr, "the target sets no -max_len of its own (LLVMFuzzerInitialize): libFuzzer would try 4 KB\n");
        return 1;
    }
    int files = 0;
    int cut = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> paths;
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i]))
                if (entry.is_regular_file()) paths.push_back(entry.path());
        } else {
            paths.emplace_back(argv[i]);
        }
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.size() > maxLen) {
                std::fprintf(stderr, "%s: %zu bytes, longer than the target's -max_len=%zu\n", path.c_str(), bytes.size(),
                             maxLen);
                ++cut;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    std::printf("replayed %d inputs (-max_len=%zu)\n", files, maxLen);
    return files > 0 && cut == 0 ? 0 : 1;
}
