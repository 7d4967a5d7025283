// A budget formula on the first line, then "name=value" lines that set variables first.
// Whatever the text, an evaluation ends with a value and a consistent status: a good
// result is finite with status 0, a failure has the error flag and a status, and a failed
// formula is not evaluated again.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzerOptions.h"
#include "model/Expression.h"
#include "model/Numbers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return lumo::fuzz::setDefaultMaxLen(argc, argv, 512 * 1024);  // formulas of a hundred thousand terms
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t end = input.find('\n');
    std::string_view formula = input.substr(0, end);
    lumo::Expression e;
    e.SetVariable("a", 1.5);
    e.SetVariable("甲.设备费", 12);
    while (end != std::string_view::npos) {
        std::size_t start = end + 1;
        end = input.find('\n', start);
        std::string_view line = input.substr(start, end == std::string_view::npos ? end : end - start);
        std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) e.SetVariable(line.substr(0, eq), lumo::parseDouble(line.substr(eq + 1)));
    }
    e.SetExpression(formula);
    const double first = e.Evaluate();
    if (e.GetErrorFlag() == 0 && (e.GetStatus() != 0 || !std::isfinite(first))) __builtin_trap();
    if (e.GetErrorFlag() == 1 && e.GetStatus() == 0) __builtin_trap();
    const double second = e.Evaluate();
    if (e.GetErrorFlag() == 1 && second != lumo::Expression::kFailedValue) __builtin_trap();
    if (e.GetErrorFlag() == 0 && second != first) __builtin_trap();
    return 0;
}
