/*
 * Writes a small text report when the process dies of a fatal signal, and lets a later run list
 * and remove such reports. InstallCrashHandler prepares everything the handler needs in static
 * storage: the folder, a spare stack and a loaded unwinder. The handler then builds a file name
 * from the time and process id, writes the signal and backtrace, and raises the signal again.
 * KeptCrashReports recognises files by that same name pattern and reads the time back out of it.
 */
#include "engine/net/CrashReports.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/net/DataFiles.h"

namespace engine {

namespace {

// The handler writes names with these and the reader matches on them, so a change here hides
// reports already on disk.
constexpr const char* PREFIX = "crash-";
constexpr const char* SUFFIX = ".txt";
constexpr std::array<int, 5> FATAL_SIGNALS = {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE};
constexpr int MAX_FRAMES = 64;

// A signal handler can reach nothing but static storage, so the folder is kept here,
// written before the handler is installed.
std::array<char, 4096> reportFolder{};
// Static, because the normal stack may be used up when the handler runs.
std::array<char, 64 * 1024> alternateStack{};

// The decimal digits of an unsigned number, most significant first, and their count: without
// the C library's formatting (not safe in a handler).
size_t FormatNumber(unsigned long value, std::array<char, 24>& text) {
    std::array<char, 24> digits{};
    size_t n = 0;
    // Runs at least once, so 0 gives one digit. Digits come out lowest first, 305 as 5, 0, 3, and
    // the loop below turns them round. A 64-bit value has at most 20 digits, which fits in 24.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n < digits.size());
    for (size_t i = 0; i < n; ++i) {
        text[i] = digits[n - 1 - i];
    }
    return n;
}

void WriteNumber(int fd, unsigned long value) {
    std::array<char, 24> text{};
    const size_t n = FormatNumber(value, text);
    [[maybe_unused]] auto written = ::write(fd, text.data(), n);
}

void WriteText(int fd, const char* text) {
    [[maybe_unused]] auto written = ::write(fd, text, std::strlen(text));
}

// Copies text from index at onwards and returns the new end, so calls can be chained. One place is
// kept for the terminator; text that does not fit is cut off.
size_t Append(std::array<char, 4200>& path, size_t at, const char* text) {
    while (*text != '\0' && at + 1 < path.size()) {
        path[at++] = *text++;
    }
    path[at] = '\0';
    return at;
}

size_t AppendNumber(std::array<char, 4200>& path, size_t at, unsigned long value) {
    std::array<char, 24> text{};
    const size_t n = FormatNumber(value, text);
    for (size_t i = 0; i < n && at + 1 < path.size(); ++i) {
        path[at++] = text[i];
    }
    path[at] = '\0';
    return at;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGABRT:
            return "SIGABRT";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        default:
            return "signal";
    }
}

void OnFatalSignal(int signal) {
    const auto now = static_cast<unsigned long>(std::time(nullptr));
    // Room enough: a folder of at most 4095 characters plus 52 for separators, prefix, two
    // 20-digit numbers and suffix stays below 4200.
    std::array<char, 4200> path{};
    size_t at = Append(path, 0, reportFolder.data());
    at = Append(path, at, "/");
    at = Append(path, at, PREFIX);
    at = AppendNumber(path, at, now);
    at = Append(path, at, "-");
    at = AppendNumber(path, at, static_cast<unsigned long>(getpid()));
    Append(path, at, SUFFIX);
    const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // If the file cannot be opened the report is skipped, but the signal is still raised below.
    if (fd >= 0) {
        WriteText(fd, "signal ");
        WriteNumber(fd, static_cast<unsigned long>(signal));
        WriteText(fd, " ");
        WriteText(fd, SignalName(signal));
        WriteText(fd, "\ntime ");
        WriteNumber(fd, now);
        WriteText(fd, "\nbacktrace:\n");
        std::array<void*, MAX_FRAMES> frames{};
        const int count = backtrace(frames.data(), MAX_FRAMES);
        // Writes straight to the descriptor, unlike backtrace_symbols, which allocates its result.
        backtrace_symbols_fd(frames.data(), count, fd);
        ::close(fd);
    }
    // The handler was installed to run once: the signal now ends the process as usual.
    std::raise(signal);
}

bool IsReportName(const std::string& name) {
    // Strictly longer than prefix and suffix together, so something must stand between them;
    // crash-.txt is refused.
    return name.size() > std::strlen(PREFIX) + std::strlen(SUFFIX) && name.rfind(PREFIX, 0) == 0 &&
           name.ends_with(SUFFIX);
}

// Reads digits after the prefix up to the first other character: crash-1700-42.txt gives 1700, and
// a name with no digits there gives 0.
std::int64_t TimeOfName(const std::string& name) {
    std::int64_t time = 0;
    for (size_t i = std::strlen(PREFIX); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        time = time * 10 + (name[i] - '0');
    }
    return time;
}

}  // namespace

void InstallCrashHandler(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string text = folder.string();
    // The terminator needs a place as well; with a longer path no handler is installed at all.
    if (text.size() + 1 > reportFolder.size()) {
        return;
    }
    std::copy(text.begin(), text.end(), reportFolder.begin());
    reportFolder[text.size()] = '\0';
    // The first backtrace loads the unwinder; doing it here keeps the handler from allocating.
    std::array<void*, 1> warmUp{};
    backtrace(warmUp.data(), 1);

    // The alternate stack is registered for the calling thread only.
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);  // a stack overflow still gets its report
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action on entry, so raising the signal again ends the
    // process instead of re-entering the handler; SA_ONSTACK selects the alternate stack.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : FATAL_SIGNALS) {
        sigaction(signal, &action, nullptr);
    }
}

std::vector<CrashReport> KeptCrashReports(const std::filesystem::path& folder) {
    std::vector<CrashReport> reports;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a missing folder gives an empty list, and a failure
    // part way keeps what was gathered.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsReportName(name) || !it->is_regular_file(ec)) {
            continue;
        }
        // A file that yields no text is left out of the list but stays on disk.
        if (auto text = ReadTextFile(it->path())) {
            reports.push_back({it->path(), TimeOfName(name), std::move(*text)});
        }
    }
    std::sort(reports.begin(), reports.end(), [](const CrashReport& a, const CrashReport& b) {
        // Oldest first; reports from the same second are ordered by path, so the result does not
        // depend on directory order.
        return a.time != b.time ? a.time < b.time : a.file < b.file;
    });
    return reports;
}

bool RemoveCrashReport(const CrashReport& report) {
    std::error_code ec;
    // False when the file was already gone as well as when removal failed.
    return std::filesystem::remove(report.file, ec);
}

}  // namespace engine
