/*
 * Binds two CUPS functions at run time and sends print files through them. The constructor sets
 * both function pointers or leaves both null with a reason in missing_, so loaded() need test only
 * one. printFile builds its refusal from that reason or from the library's last error.
 */
#include "report/CupsLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include <cups/cups.h>

namespace report {

CupsLibrary& CupsLibrary::shared() {
    static CupsLibrary library(kName);
    return library;
}

// The library is never closed: it keeps per-thread state with destructors of its own, which
// would run in a library no longer there.
CupsLibrary::CupsLibrary(const char* name) {
    // The header declares these pointer types without cups.h; a signature that differs from the
    // real one stops the build here, where the casts below would hide it.
    static_assert(std::is_same_v<decltype(printFile_), decltype(&::cupsPrintFile)>);
    static_assert(std::is_same_v<decltype(lastError_), decltype(&::cupsLastErrorString)>);
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        missing_ = std::string("本机没有打印系统 CUPS 的程序库（") + name + "）";
        return;
    }
    auto* print = reinterpret_cast<decltype(printFile_)>(::dlsym(handle, "cupsPrintFile"));
    auto* error = reinterpret_cast<decltype(lastError_)>(::dlsym(handle, "cupsLastErrorString"));
    if (!print || !error) {
        missing_ = std::string("打印系统 CUPS 的程序库（") + name + "）不完整";
        return;
    }
    printFile_ = print;
    lastError_ = error;
}

bool CupsLibrary::printFile(const std::string& queue, const std::string& file, const std::string& title,
                            const Options& options, std::string& message) {
    if (!loaded()) {
        message = "打印任务没有送到打印机：" + missing_ + "。\n请安装 CUPS 后重新打印，或打印到 PDF 文件。";
        return false;
    }
    // The entries point into the strings of options, which outlive the call; the casts are needed
    // because cups_option_t has non-const fields.
    std::vector<cups_option_t> given;
    given.reserve(options.size());
    for (const auto& [name, value] : options)
        given.push_back(cups_option_t{const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str())});
    // cupsPrintFile returns the job's id, or 0 on failure.
    if (printFile_(queue.c_str(), file.c_str(), title.c_str(), static_cast<int>(given.size()), given.data()) > 0) return true;
    message = jobNotSentMessage(lastError_());
    return false;
}

std::string jobNotSentMessage(const std::string& reason) {
    return "打印任务没有送到打印机：" + reason + "\n请检查打印机后重新打印。";
}

}  // namespace report
