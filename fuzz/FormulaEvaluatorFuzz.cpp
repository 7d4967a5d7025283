// A norm or fee formula on the first line, then "name=value" lines that set variables
// first. Whatever the text, a failure gives the error flag and 0.0, a success a finite
// value, and the stack never overflows.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "model/FormulaEvaluator.h"
#include "model/Numbers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 512 * 1024);  // formulas of a hundred thousand terms
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t end = input.find('\n');
    lumo::CFormulaEvaluator f;
    f.SetVariable(1000, "DERG");
    f.SetVariable(0.5, "rate");
    f.SetFormula(input.substr(0, end));
    while (end != std::string_view::npos) {
        std::size_t start = end + 1;
        end = input.find('\n', start);
        std::string_view line = input.substr(start, end == std::string_view::npos ? end : end - start);
        std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) f.SetVariable(lumo::parseDouble(line.substr(eq + 1)), line.substr(0, eq));
    }
    const double result = f.Evaluate();
    if (result != f.GetResult()) __builtin_trap();
    if (f.GetErrorFlag() == 1 && result != 0.0) __builtin_trap();
    if (f.GetErrorFlag() == 0 && !std::isfinite(result)) __builtin_trap();
    return 0;
}
