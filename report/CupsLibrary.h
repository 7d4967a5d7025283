// The print system's library (CUPS), through which a report's job reaches its print queue.
// It is loaded when the first job is sent, not linked: it brings about twenty libraries of
// its own (TLS, Kerberos, service discovery), which every start would load and a start
// without a print never uses. Where it is missing LUMO still starts and prints to PDF files;
// a job for a queue is then refused with what to do.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct cups_option_s;  // the library's option (cups/cups.h)

namespace report {

class CupsLibrary {
public:
    static constexpr const char* kName = "libcups.so.2";

    // The library of the process, loaded at its first use and kept until the process ends.
    static CupsLibrary& shared();

    // Loads the library of that name (from the system's library path only).
    explicit CupsLibrary(const char* name);
    CupsLibrary(const CupsLibrary&) = delete;
    CupsLibrary& operator=(const CupsLibrary&) = delete;

    bool loaded() const { return printFile_ != nullptr; }

    // Sends a finished file to a queue as one job named `title`, with its options (name and
    // value in turn). False when it was not sent, with the message to show: why, and what to
    // do.
    using Options = std::vector<std::pair<std::string, std::string>>;
    bool printFile(const std::string& queue, const std::string& file, const std::string& title, const Options& options,
                   std::string& message);

private:
    std::string missing_;  // why it could not be loaded
    int (*printFile_)(const char*, const char*, const char*, int, cups_option_s*) = nullptr;
    const char* (*lastError_)() = nullptr;
};

// What the person is told of a job that did not reach its queue, and why.
std::string jobNotSentMessage(const std::string& reason);

}  // namespace report
