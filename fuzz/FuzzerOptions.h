// The input size a fuzz target is tried with. libFuzzer takes 4 KB (or its largest seed)
// unless told otherwise, and a formula or a budget of 4 KB never shows what only a real
// size does: a budget of a few hundred KB, a formula of a hundred thousand terms. Each
// target calls this from LLVMFuzzerInitialize, which libFuzzer runs before it reads its
// flags, so a -max_len given on the command line still wins.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace lumo::fuzz {

inline int setDefaultMaxLen(int* argc, char*** argv, std::size_t bytes) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    static std::string flag = "-max_len=" + std::to_string(bytes);
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    // The flag goes first so that the corpus folders stay the last arguments.
    args.insert(args.begin() + 1, flag.data());
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

}  // namespace lumo::fuzz
