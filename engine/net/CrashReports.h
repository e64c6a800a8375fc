#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A report a fatal signal (or broken content) left behind in an earlier run.
struct CrashReport {
    std::filesystem::path file;
    std::int64_t time = 0;  // seconds since 1970 when it was written
    // The signal and the backtrace (or the quit message), then the session record that was
    // left beside it, when there is one and it is small enough to send (see
    // CRASH_REPLAY_SECTION).
    std::string text;
};

// Writes whatever the run wants kept beside a report ("crash-<time>-<pid>.replay") into an
// open file. It runs inside the fatal-signal handler: only async-signal-safe calls (write).
using CrashAttachmentWriter = void (*)(int fd);

// The line that opens the session record in a report's text, followed by its size in bytes,
// then the record compressed (zlib) in base64, 76 characters a line.
inline constexpr std::string_view CRASH_REPLAY_SECTION = "session record ";
// A record larger than this (compressed) stays in its file and is not sent.
inline constexpr std::size_t MAX_SENT_REPLAY_BYTES = 192 * 1024;

// Installs the handler of the fatal signals (segmentation fault, bus error, abort, illegal
// instruction, floating-point error). It writes "crash-<time>-<pid>.txt" into `folder`
// with the signal and a backtrace, then lets the signal end the process as it would have.
// Calling it again moves the reports to the new folder.
void InstallCrashHandler(const std::filesystem::path& folder);
// What the handler writes beside its report; nullptr for nothing.
void SetCrashAttachment(CrashAttachmentWriter writer);

// A report written by the game itself (it quits on broken content): `text` and the
// attachment, as the handler would leave them. False when the folder cannot be written.
bool WriteCrashReport(const std::filesystem::path& folder, std::string_view text);

// The reports in `folder`, oldest first.
std::vector<CrashReport> KeptCrashReports(const std::filesystem::path& folder);
// Removes the report and the record beside it.
bool RemoveCrashReport(const CrashReport& report);

// How many of a backtrace line's `n` characters are the folders of its file:
// "/home/ann/bin/piecewise(main+0x1)[0x2]" starts with the 14 of "/home/ann/bin/". A report
// leaves them out, so it names no user or home folder (signal-safe).
std::size_t FolderPrefixLength(const char* line, std::size_t n);

// The session record carried in a report's text (see CRASH_REPLAY_SECTION), decompressed;
// empty when there is none or it is damaged (error says why).
std::string ReplayFromReportText(std::string_view text, std::string* error = nullptr);
// The record as a report's text carries it.
std::string ReplaySectionText(std::string_view record);

}  // namespace engine
