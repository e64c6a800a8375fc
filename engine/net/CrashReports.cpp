/*
 * Leaves a text report, and optionally a session record beside it, when the process dies from a
 * fatal signal or quits by itself, and reads these files back in a later run. The handler works
 * from static buffers and plain write calls, so InstallCrashHandler must fill in the folder before
 * it registers the handler. Report and record are paired by name alone: both paths are built from
 * the same time and pid, and differ only in their suffix. For reading, the record is compressed
 * and appended to the report's text, from which ReplayFromReportText can recover it.
 */
#include "engine/net/CrashReports.h"

#if !defined(__EMSCRIPTEN__)
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/net/DataFiles.h"

namespace engine {

namespace {

constexpr const char* PREFIX = "crash-";
constexpr const char* SUFFIX = ".txt";
constexpr const char* REPLAY_SUFFIX = ".replay";
// A record decompressed from a report is never larger than this.
constexpr std::size_t MAX_REPLAY_BYTES = std::size_t{256} << 20;
constexpr std::array<int, 5> FATAL_SIGNALS = {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE};
#if !defined(__EMSCRIPTEN__)
constexpr int MAX_FRAMES = 64;
#endif

// A signal handler can reach nothing but static storage, so the folder is kept here,
// written before the handler is installed.
std::array<char, 4096> reportFolder{};
// Static because the kernel keeps using this memory after InstallCrashHandler has returned.
std::array<char, 64 * 1024> alternateStack{};
// The backtrace's lines pass through here to lose their folders.
std::array<char, 64 * 1024> symbolText{};
// Atomic because the handler may read it at any moment, even while SetCrashAttachment replaces it.
std::atomic<CrashAttachmentWriter> attachment{nullptr};

// The decimal digits of an unsigned number, most significant first, and their count: without
// the C library's formatting (not safe in a handler).
size_t FormatNumber(unsigned long value, std::array<char, 24>& text) {
    // Digits come out lowest first and are then reversed: 305 is stored as 5, 0, 3 and copied as
    // "305". The do-while gives zero its one digit. A 64-bit value needs at most 20 places, so 24
    // are enough; no terminator is written, and callers use the count.
    std::array<char, 24> digits{};
    size_t n = 0;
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

// Copies from index `at` and returns the new end, so that calls can be chained. Text that does not
// fit is cut off, with one place kept for the terminator.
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

// "<folder>/crash-<time>-<pid><suffix>"
void ReportPath(std::array<char, 4200>& path, const char* folder, unsigned long now,
                const char* suffix) {
    // The result fits in 4200 characters because both callers limit the folder to 4095: with "/",
    // "crash-", two numbers of up to 20 digits, "-" and ".replay" that makes at most 4150, plus
    // the terminator.
    size_t at = Append(path, 0, folder);
    at = Append(path, at, "/");
    at = Append(path, at, PREFIX);
    at = AppendNumber(path, at, now);
    at = Append(path, at, "-");
    at = AppendNumber(path, at, static_cast<unsigned long>(getpid()));
    Append(path, at, suffix);
}

// The symbols go through a pipe (non-blocking: a full pipe loses lines, never hangs) so that
// each line can be written without its folders.
void WriteBacktrace(int fd) {
#if defined(__EMSCRIPTEN__)
    (void)fd;  // a page has no backtrace to give
#else
    std::array<void*, MAX_FRAMES> frames{};
    const int count = backtrace(frames.data(), MAX_FRAMES);
    int pipeEnds[2];
    // Without a pipe the lines go straight to the report, folders included: a fuller backtrace is
    // preferred to none.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        backtrace_symbols_fd(frames.data(), count, fd);
        return;
    }
    // The write end must be closed before the reading starts: only then does an emptied pipe
    // report its end.
    backtrace_symbols_fd(frames.data(), count, pipeEnds[1]);
    ::close(pipeEnds[1]);
    size_t filled = 0;
    // One read may return only part of the text, so reading goes on until the pipe ends, a read
    // fails or the buffer is full.
    for (ssize_t got = 0;
         filled < symbolText.size() &&
         (got = ::read(pipeEnds[0], symbolText.data() + filled, symbolText.size() - filled)) > 0;) {
        filled += static_cast<size_t>(got);
    }
    ::close(pipeEnds[0]);
    size_t start = 0;
    while (start < filled) {
        size_t end = start;
        while (end < filled && symbolText[end] != '\n') {
            ++end;
        }
        // Only the leading folders are skipped; the file name, symbol and address stay. The
        // newline is written separately, so a last line that was cut short is ended too.
        const size_t folders = FolderPrefixLength(symbolText.data() + start, end - start);
        [[maybe_unused]] auto written =
            ::write(fd, symbolText.data() + start + folders, end - start - folders);
        WriteText(fd, "\n");
        start = end + 1;
    }
#endif
}

void WriteAttachment(const char* folder, unsigned long now) {
    // Loaded once into a local, so the pointer that is tested is also the one that is called.
    const CrashAttachmentWriter writer = attachment.load();
    if (writer == nullptr) {
        return;
    }
    std::array<char, 4200> path{};
    ReportPath(path, folder, now, REPLAY_SUFFIX);
    const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writer(fd);
        ::close(fd);
    }
}

void OnFatalSignal(int signal) {
    // The time is taken once and used for both files; two readings could fall in different seconds
    // and separate the record from its report.
    const auto now = static_cast<unsigned long>(std::time(nullptr));
    std::array<char, 4200> path{};
    ReportPath(path, reportFolder.data(), now, SUFFIX);
    // A failed open only skips the text; the attachment is still tried.
    const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteText(fd, "signal ");
        WriteNumber(fd, static_cast<unsigned long>(signal));
        WriteText(fd, " ");
        WriteText(fd, SignalName(signal));
        WriteText(fd, "\ntime ");
        WriteNumber(fd, now);
        WriteText(fd, "\nbacktrace:\n");
        WriteBacktrace(fd);
        ::close(fd);
    }
    WriteAttachment(reportFolder.data(), now);
    // The handler was installed to run once: the signal now ends the process as usual.
    std::raise(signal);
}

constexpr std::string_view BASE64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit characters. Missing bytes count as
// zero and show as '=': the single byte 0x4D gives indexes 19 and 16, so "TQ==".
std::string Base64Lines(std::string_view bytes) {
    std::string text;
    size_t column = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) {
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (size_t k = 0; k < 4; ++k) {
            text += k <= n ? BASE64[(v >> (18 - 6 * k)) & 63] : '=';
        }
        column += 4;
        // 76 characters are 19 groups, or 57 input bytes.
        if (column >= 76) {
            text += '\n';
            column = 0;
        }
    }
    // Ends a partly filled line; a full one already has its newline, and empty input gives empty
    // text.
    if (column != 0) {
        text += '\n';
    }
    return text;
}

// Decodes until the text ends or a character that is not base64 (or a line break) comes.
std::string FromBase64(std::string_view text) {
    std::string bytes;
    std::uint32_t v = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            continue;
        }
        if (c == '=') {
            break;
        }
        const size_t index = BASE64.find(c);
        if (index == std::string_view::npos) {
            break;
        }
        // Old bits may run off the top of v: only the lowest `bits` bits are still pending, and
        // never more than 12. For "TQ==", 19 and 16 make 1232; shifted right by 4 that is 77, or
        // 0x4D, and the four bits left over are dropped.
        v = (v << 6) | static_cast<std::uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return bytes;
}

// Swaps the extension only, so "crash-5-7.txt" leads to "crash-5-7.replay".
std::filesystem::path ReplayFileOf(const std::filesystem::path& report) {
    auto file = report;
    return file.replace_extension(REPLAY_SUFFIX);
}

// The size test asks for at least one character between prefix and suffix, so "crash-.txt" is
// refused.
bool IsReportName(const std::string& name) {
    return name.size() > std::strlen(PREFIX) + std::strlen(SUFFIX) && name.rfind(PREFIX, 0) == 0 &&
           name.ends_with(SUFFIX);
}

// Reads the digits after the prefix and stops at the dash before the pid. A name without digits
// there gives 0 and sorts as the oldest.
std::int64_t TimeOfName(const std::string& name) {
    std::int64_t time = 0;
    for (size_t i = std::strlen(PREFIX); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        time = time * 10 + (name[i] - '0');
    }
    return time;
}

}  // namespace

void InstallCrashHandler(const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    // A page has no fatal signals: a trap ends the program and the browser reports it.
    (void)folder;
    return;
#endif
    // An error here is not reported; if the folder is missing later, the handler's open fails and
    // no report is written.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string text = folder.string();
    // A path too long for the static buffer leaves the handler and the folder as they were before
    // the call.
    if (text.size() + 1 > reportFolder.size()) {
        return;
    }
    std::copy(text.begin(), text.end(), reportFolder.begin());
    reportFolder[text.size()] = '\0';
    // The first backtrace loads the unwinder; doing it here keeps the handler from allocating.
#if !defined(__EMSCRIPTEN__)
    std::array<void*, 1> warmUp{};
    backtrace(warmUp.data(), 1);
#endif

    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);  // a stack overflow still gets its report
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action before the handler runs, which is why raising the
    // signal again ends the process. SA_ONSTACK makes the handler use the alternate stack set
    // above.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : FATAL_SIGNALS) {
        sigaction(signal, &action, nullptr);
    }
}

std::vector<CrashReport> KeptCrashReports(const std::filesystem::path& folder) {
    std::vector<CrashReport> reports;
    std::error_code ec;
    // The error_code overloads make a missing or unreadable folder end the loop instead of
    // throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsReportName(name) || !it->is_regular_file(ec)) {
            continue;
        }
        if (auto text = ReadTextFile(it->path())) {
            // The record's section must begin on a line of its own, since ReplayFromReportText
            // only accepts it there; hence the newline added to a text that lacks one.
            if (auto record = ReadTextFile(ReplayFileOf(it->path())); record && !record->empty()) {
                *text += (text->empty() || text->back() == '\n' ? "" : "\n");
                *text += ReplaySectionText(*record);
            }
            reports.push_back({it->path(), TimeOfName(name), std::move(*text)});
        }
    }
    std::sort(reports.begin(), reports.end(), [](const CrashReport& a, const CrashReport& b) {
        // Reports from the same second are ordered by path, so the order does not depend on how
        // the folder is listed.
        return a.time != b.time ? a.time < b.time : a.file < b.file;
    });
    return reports;
}

bool RemoveCrashReport(const CrashReport& report) {
    std::error_code ec;
    // The record goes first: if the second removal fails, the report is still listed and can be
    // removed again, whereas a record alone would never be found. The result speaks for the report
    // only.
    std::filesystem::remove(ReplayFileOf(report.file), ec);
    return std::filesystem::remove(report.file, ec);
}

void SetCrashAttachment(CrashAttachmentWriter writer) {
    attachment.store(writer);
}

bool WriteCrashReport(const std::filesystem::path& folder, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string name = folder.string();
    // Same limit as the handler's folder buffer, which is what keeps ReportPath within its array.
    if (name.size() + 1 > reportFolder.size()) {
        return false;
    }
    const auto now = static_cast<unsigned long>(std::time(nullptr));
    std::array<char, 4200> path{};
    ReportPath(path, name.c_str(), now, SUFFIX);
    // The record first: a report is only looked at once its text is there.
    WriteAttachment(name.c_str(), now);
    return WriteTextFileAtomically(path.data(), text);
}

std::size_t FolderPrefixLength(const char* line, std::size_t n) {
    // The file name ends where its symbol or address begins.
    size_t end = 0;
    while (end < n && line[end] != '(' && line[end] != '[' && line[end] != ' ') {
        ++end;
    }
    // Searches backwards from the end of the file name, so a slash inside the symbol part does not
    // count. "./bin/game(+0x1)" gives 6; a name without a slash gives 0.
    size_t slash = end;
    while (slash > 0 && line[slash - 1] != '/') {
        --slash;
    }
    return slash;
}

std::string ReplaySectionText(std::string_view record) {
    // compressBound gives the worst case for the buffer; compress2 then replaces packedSize with
    // the real length, to which the string is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(record.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(record.data()), static_cast<uLong>(record.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return "session record not kept: it cannot be compressed\n";
    }
    packed.resize(packedSize);
    // The limit applies to the compressed bytes, before base64 makes them a third longer. The note
    // returned here also begins with the section's words but has no number after them, so
    // ReplayFromReportText answers that the record has no size.
    if (packed.size() > MAX_SENT_REPLAY_BYTES) {
        return "session record not sent: " + std::to_string(packed.size()) +
               " bytes compressed, over " + std::to_string(MAX_SENT_REPLAY_BYTES) + "\n";
    }
    // The size given is that of the uncompressed record, which the reader needs for its output
    // buffer.
    return std::string(CRASH_REPLAY_SECTION) + std::to_string(record.size()) + " bytes\n" +
           Base64Lines(packed);
}

std::string ReplayFromReportText(std::string_view text, std::string* error) {
    // Failures return an empty string; the reason is stored only if the caller passed a place for
    // it.
    auto fail = [&](const char* why) {
        if (error) {
            *error = why;
        }
        return std::string();
    };
    // Takes the last match that stands at the start of a line, stepping back over matches in the
    // middle of one, so the same words within a sentence are not taken for the section.
    size_t at = text.rfind(CRASH_REPLAY_SECTION);
    while (at != std::string_view::npos && at != 0 && text[at - 1] != '\n') {
        at = at == 0 ? std::string_view::npos : text.rfind(CRASH_REPLAY_SECTION, at - 1);
    }
    if (at == std::string_view::npos) {
        return fail("the report carries no session record");
    }
    at += CRASH_REPLAY_SECTION.size();
    std::size_t size = 0;
    bool digits = false;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        size = size * 10 + static_cast<std::size_t>(text[at] - '0');
        digits = true;
        // Checked after each digit, so the number cannot overflow and no huge buffer is allocated
        // for a damaged size.
        if (size > MAX_REPLAY_BYTES) {
            return fail("the report's session record is larger than a record can be");
        }
        ++at;
    }
    const size_t lineEnd = text.find('\n', at);
    if (!digits || lineEnd == std::string_view::npos) {
        return fail("the report's session record has no size");
    }
    const std::string packed = FromBase64(text.substr(lineEnd + 1));
    std::string record(size, '\0');
    uLongf unpacked = static_cast<uLongf>(size);
    // The stated size must match exactly: a longer record does not fit the buffer and makes
    // uncompress fail, and a shorter one is caught by the last comparison. Size 0 counts as
    // damaged; KeptCrashReports never attaches an empty record.
    if (size == 0 ||
        uncompress(reinterpret_cast<Bytef*>(record.data()), &unpacked,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        unpacked != size) {
        return fail("the report's session record is damaged");
    }
    return record;
}

}  // namespace engine
