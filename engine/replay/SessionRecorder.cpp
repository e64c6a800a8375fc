/*
 * Turns what a running engine takes in into session record items held in memory. FrameBegin marks
 * a frame, the input, HTTP and answer taps add what arrives during it, and each of them builds its
 * item in scratch and calls Keep, which copies it to the buffers in use. A level start waits for
 * FrameEnd, where Cut writes it and swaps the roles of the two level buffers. Finish, Stopped and
 * LevelRecord close a copy, so recording can go on afterwards. The crash path instead reaches the
 * installed buffer through one atomic pointer and writes it straight to a file descriptor.
 */
#include "engine/replay/SessionRecorder.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <utility>

#include "engine/core/Random.h"
#include "engine/graphics/Screen.h"
#include "engine/net/CrashReports.h"

namespace engine::replay {

namespace {

// The recorder whose record a crash leaves behind.
std::atomic<const RecordBuffer*> crashRecord{nullptr};

// What closes a record written by the handler: a stop item with its reason.
template <size_t N>
constexpr std::array<char, N + 1> StopItem(const char (&reason)[N]) {
    // N counts the terminating zero, so the text has N - 1 characters and the item needs N + 1
    // bytes: "abc" has N = 4 and gives the tag, the length 3 and three letters, 5 in all.
    std::array<char, N + 1> item{};
    item[0] = static_cast<char>(Tag::Stop);
    item[1] = static_cast<char>(N - 1);  // shorter than 128: one length byte
    for (size_t i = 0; i + 1 < N; ++i) {
        item[i + 2] = reason[i];
    }
    return item;
}

// Both items are built at compile time, so nothing has to be allocated or formatted while a signal
// is being handled.
constexpr auto SIGNAL_STOP = StopItem("the game stopped on a fatal signal");
constexpr auto QUIT_STOP = StopItem("the game quit on broken content");

template <size_t N>
void WriteCrashRecord(int fd, const std::array<char, N>& stop) {
    const RecordBuffer* record = crashRecord.load();
    if (record == nullptr) {
        return;
    }
    // The checksum carries on from the buffer's bytes through the stop item, because the closing
    // CRC covers everything before it.
    std::uint32_t crc = record->WriteTo(fd);
    [[maybe_unused]] auto written = ::write(fd, stop.data(), stop.size());
    crc = Crc32(crc, stop.data(), stop.size());
    std::array<char, 4> tail{};
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, as the format stores its numbers: 0x11223344 is written as 44 33 22
        // 11.
        tail[i] = static_cast<char>(crc >> (8 * i));
    }
    written = ::write(fd, tail.data(), tail.size());
}

void WriteSignalRecord(int fd) {
    WriteCrashRecord(fd, SIGNAL_STOP);
}

void WriteQuitRecord(int fd) {
    WriteCrashRecord(fd, QUIT_STOP);
}

}  // namespace

std::string RequestTarget(const HttpRequest& request) {
    // With neither mark in the address, find_first_of gives npos and substr keeps the whole of it.
    const auto query = request.url.find_first_of("?#");
    return request.method + " " + request.url.substr(0, query);
}

SessionRecorder::SessionRecorder(const SessionStart& start, std::size_t limit) {
    if (limit > 0) {
        // With a limit of 0 there is no whole buffer, and Whole() falls back to a level buffer, so
        // EnableLevelRecords must come before Finish, Stopped, Size or Full.
        whole = std::make_unique<RecordBuffer>(limit);
    }
    AppendHeader(startBytes);
    AppendStart(startBytes, start);
    SessionStart cut = start;
    cut.cut = true;
    AppendHeader(cutHead);
    AppendStart(cutHead, cut);
    lastScreen = {start.width, start.height, start.dpi};
    if (whole) {
        whole->Append(startBytes);
    }
}

SessionRecorder::~SessionRecorder() {
    for (const RecordBuffer* mine : {whole.get(), levels[0].get(), levels[1].get()}) {
        const RecordBuffer* self = mine;
        // Clears the pointer just when it still names one of this recorder's buffers, so a
        // recorder installed later keeps its place. The null test matters because a null buffer
        // would match an empty pointer.
        if (mine && crashRecord.compare_exchange_strong(self, nullptr)) {
            SetCrashAttachment(nullptr);
        }
    }
}

void SessionRecorder::EnableLevelRecords(std::size_t limit) {
    if (levels[0] || frames > 0) {
        return;
    }
    levels[0] = std::make_unique<RecordBuffer>(limit);
    levels[1] = std::make_unique<RecordBuffer>(limit);
    // The first level buffer begins with the session itself, so it takes the uncut start. The
    // second stays inactive until the first Cut fills it.
    levels[0]->Append(startBytes);
    levels[0]->Append(hashItem);
    levels[0]->Append(beforeFirstFrame);
    active[0] = true;
    crash = 0;
    newest = 0;
}

const RecordBuffer& SessionRecorder::Whole() const {
    return whole ? *whole : *levels[crash];
}

void SessionRecorder::InstallAsCrashRecord() {
    crashInstalled = true;
    crashRecord.store(levels[crash] ? levels[crash].get() : whole.get());
    SetCrashAttachment(&WriteSignalRecord);
}

bool SessionRecorder::WriteQuitReport(const std::filesystem::path& folder,
                                      std::string_view message) {
    const bool withRecord = crashRecord.load() != nullptr;
    if (withRecord) {
        // The writer is swapped for the length of the report, so the record closes with the quit
        // reason, and then put back for a later signal.
        SetCrashAttachment(&WriteQuitRecord);
    }
    const bool written = WriteCrashReport(folder, message);
    if (withRecord) {
        SetCrashAttachment(&WriteSignalRecord);
    }
    return written;
}

void SessionRecorder::Attach(Engine& engine) {
    if (auto* input = engine.GetSystem<InputSystem>()) {
        input->SetTap(this);
    }
    HttpClient::Current().SetTap(this);
    OutsideAnswers::SetCurrent(this);
}

void SessionRecorder::Detach(Engine& engine) {
    if (auto* input = engine.GetSystem<InputSystem>()) {
        input->SetTap(nullptr);
    }
    if (auto* http = engine.GetSystem<HttpClient>()) {
        http->SetTap(nullptr);
    }
    OutsideAnswers::SetCurrent(nullptr);
}

void SessionRecorder::SetContentHash(std::future<std::uint64_t> hash) {
    contentHash = std::move(hash);
}

void SessionRecorder::JoinContentHash() {
    // get() leaves the future invalid, so the hash is recorded once, whether here or in
    // FrameBegin.
    if (contentHash.valid()) {
        AppendContentHash(hashItem, contentHash.get());
        scratch += hashItem;
        // Not one of the answers before the first frame, which a cut record repeats.
        Keep(false);
    }
}

void SessionRecorder::Keep(bool beforeFirst) {
    if (whole) {
        whole->Append(scratch);
    }
    for (int i = 0; i < 2; ++i) {
        if (active[i]) {
            levels[i]->Append(scratch);
        }
    }
    // These items are kept apart because Cut repeats them at the head of each record it begins.
    if (frames == 0 && beforeFirst) {
        beforeFirstFrame += scratch;
    }
    scratch.clear();
}

void SessionRecorder::FrameEnd() {
    if (std::exchange(cutPending, false)) {
        Cut();
    }
}

void SessionRecorder::Cut() {
    LevelStart start;
    // When the source declines, no item is written and the buffers keep their roles. The request
    // is already cleared, so it isn't tried again next frame.
    if (!levelSource || !levelSource(start)) {
        return;
    }
    const TimeState& clock = Engine::Current().Clock();
    start.sessionFrame = frames;
    start.time = clock.time;
    start.unscaledTime = clock.unscaledTime;
    start.timeScale = clock.timeScale;
    start.screen = lastScreen;
    start.randomState = Random::SaveState();
    std::string item;
    AppendLevelStart(item, start);
    scratch += item;
    Keep();
    ++levelStarts;
    // A replay from here needs the next frame's step in full.
    lastStep = -1.0f;
    if (!levels[0]) {
        return;
    }
    // The one that began at the last level start now holds the level before this one and
    // this one's start: a crash leaves it. The other begins again here.
    crash = newest;
    // Buffers alternate: the first Cut leaves crash at 0 and begins 1, the second moves crash to 1
    // and begins 0 again.
    const int fresh = 1 - newest;
    newest = fresh;
    if (crashInstalled) {
        // This must come before the Reset below: from the second Cut on, the pointer still names
        // the buffer about to be emptied.
        crashRecord.store(levels[crash].get());
    }
    levels[fresh]->Reset();
    levels[fresh]->Append(cutHead);
    levels[fresh]->Append(hashItem);
    levels[fresh]->Append(beforeFirstFrame);
    levels[fresh]->Append(item);
    active[fresh] = true;
}

void SessionRecorder::FrameBegin() {
    const float step = Engine::Current().Clock().unscaledDeltaTime;
    // Steps of 0.016, 0.016 and 0.033 give a full frame, a same-step frame and a full one. The
    // initial -1 makes the first frame carry its step.
    AppendFrame(scratch, step, step == lastStep);
    lastStep = step;
    // Counted before Keep, so the first frame's mark stays out of beforeFirstFrame.
    ++frames;
    const ScreenChange screen{Screen::Width(), Screen::Height(), Screen::Dpi()};
    if (screen.width != lastScreen.width || screen.height != lastScreen.height ||
        screen.dpi != lastScreen.dpi) {
        AppendScreen(scratch, screen);
        lastScreen = screen;
    }
    // Polls with a zero wait, so a hash still being computed doesn't hold up the frame.
    if (contentHash.valid() &&
        contentHash.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const size_t at = scratch.size();
        AppendContentHash(scratch, contentHash.get());
        hashItem = scratch.substr(at);
    }
    Keep();
}

void SessionRecorder::BeforeApply(InputQueue& queue, size_t fresh) {
    const auto& events = queue.Events();
    // The new events are the last ones in the queue: with 5 events and fresh = 2, those at 3 and 4
    // are recorded.
    for (size_t i = events.size() - fresh; i < events.size(); ++i) {
        AppendInput(scratch, events[i]);
    }
    Keep();
}

bool SessionRecorder::Take(std::uint64_t id, const HttpRequest& request, HttpCompletion&) {
    std::string target = RequestTarget(request);
    // Numbered when sent, from 0, so answers arriving out of order keep their identity. "GET
    // /a?x=1" and "GET /a?x=2" share a target and get 0 and 1. A cancelled request's number isn't
    // reused.
    const std::uint32_t sequence = sentTo[target]++;
    requests[id] = {std::move(target), sequence};
    return false;
}

void SessionRecorder::Cancelled(std::uint64_t id) {
    requests.erase(id);
}

void SessionRecorder::Completing(std::uint64_t id, const HttpResult& result) {
    auto it = requests.find(id);
    // An id that Take didn't note, or that was cancelled, leaves nothing in the record.
    if (it == requests.end()) {
        return;
    }
    AppendHttp(scratch, {it->second.first, it->second.second, result});
    requests.erase(it);
    Keep();
}

std::string SessionRecorder::Answer(std::string_view question,
                                    const std::function<std::string()>& ask) {
    std::string answer = ask();
    AppendAnswer(scratch, {std::string(question), answer});
    Keep();
    return answer;
}

std::string SessionRecorder::Close(const RecordBuffer& buffer, std::string_view last) {
    std::string bytes = buffer.Copy();
    bytes += last;
    // Continues from the buffer's running CRC, so just the closing item has to be summed.
    AppendChecksum(bytes, Crc32(buffer.Crc(), last.data(), last.size()));
    return bytes;
}

std::string SessionRecorder::Finish(const SettingsSnapshot& endSettings) const {
    // A full buffer may lack later items, so the record closes with a stop instead of claiming a
    // normal end.
    if (Whole().Full()) {
        return Stopped("the record reached its size limit");
    }
    std::string end;
    AppendEnd(end, endSettings);
    return Close(Whole(), end);
}

std::string SessionRecorder::Stopped(std::string_view reason) const {
    std::string stop;
    AppendStop(stop, reason);
    return Close(Whole(), stop);
}

std::string SessionRecorder::LevelRecord(std::string_view reason) const {
    if (!levels[0]) {
        return Stopped(reason);
    }
    std::string stop;
    AppendStop(stop, reason);
    return Close(*levels[crash], stop);
}

}  // namespace engine::replay
