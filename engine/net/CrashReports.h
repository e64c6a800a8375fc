#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A report a fatal signal left behind in an earlier run.
struct CrashReport {
    std::filesystem::path file;
    std::int64_t time = 0;  // seconds since 1970 when it was written
    std::string text;       // the signal and the backtrace
};

// Installs the handler of the fatal signals (segmentation fault, bus error, abort, illegal
// instruction, floating-point error). It writes "crash-<time>-<pid>.txt" into `folder`
// with the signal and a backtrace, then lets the signal end the process as it would have.
// Calling it again moves the reports to the new folder.
void InstallCrashHandler(const std::filesystem::path& folder);

// The reports in `folder`, oldest first.
std::vector<CrashReport> KeptCrashReports(const std::filesystem::path& folder);
bool RemoveCrashReport(const CrashReport& report);

}  // namespace engine
