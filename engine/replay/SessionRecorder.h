#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/OutsideAnswers.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/replay/RecordBuffer.h"
#include "engine/replay/SessionRecord.h"

namespace engine::replay {

// Records a session as it is played (see SessionRecord.h). Add it to the engine before every
// other system, so that each frame's mark comes before what the frame takes in; then give it
// to the input system, the HTTP client and OutsideAnswers (Attach does all three).
//
// Each frame costs an append of a byte or a few to a buffer in memory: nothing is written to
// disk until the record is finished (or the game crashes, see InstallAsCrashRecord).
class SessionRecorder : public EngineSystem,
                        public InputTap,
                        public HttpTap,
                        public OutsideAnswers {
  public:
    // Keeps at most `limit` bytes; past it the record stops growing and says so.
    SessionRecorder(const SessionStart& start, std::size_t limit);
    ~SessionRecorder() override;

    // Taps the running engine's input system and HTTP client, and OutsideAnswers.
    void Attach(Engine& engine);
    void Detach(Engine& engine);
    // The content hash, when a worker has made it (it joins the record when ready).
    void SetContentHash(std::future<std::uint64_t> hash);
    // Waits for the content hash if it is not in the record yet (before Finish, off the
    // frames' path): a short run still names its content.
    void JoinContentHash();

    // The record so far, closed by a normal end with the settings at the end.
    std::string Finish(const SettingsSnapshot& endSettings) const;
    // The record so far, closed by a stop that says why.
    std::string Stopped(std::string_view reason) const;
    bool Full() const { return buffer.Full(); }
    std::size_t Size() const { return buffer.Size(); }
    std::int64_t Frames() const { return frames; }

    // Makes this the record a fatal signal or a quit on broken content leaves beside the
    // crash report (see CrashReports.h); the destructor takes it back.
    void InstallAsCrashRecord();
    // The game quits on broken content: a crash report with `message` and the record
    // installed as the crash record, in `folder`. False when it cannot be written.
    static bool WriteQuitReport(const std::filesystem::path& folder, std::string_view message);

    void FrameBegin() override;
    void BeforeApply(InputQueue& queue, size_t fresh) override;
    bool Take(std::uint64_t id, const HttpRequest& request, HttpCompletion& completion) override;
    void Cancelled(std::uint64_t id) override;
    void Completing(std::uint64_t id, const HttpResult& result) override;
    void Deliver() override {}
    std::string Answer(std::string_view question, const std::function<std::string()>& ask) override;

  private:
    void Keep();

    RecordBuffer buffer;
    std::string scratch;
    float lastStep = -1.0f;
    ScreenChange lastScreen;
    std::int64_t frames = 0;
    std::future<std::uint64_t> contentHash;
    // Requests in flight: their target and number among requests to that target.
    std::map<std::uint64_t, std::pair<std::string, std::uint32_t>> requests;
    std::map<std::string, std::uint32_t> sentTo;
};

// The target a request is known by in a record: method and address without its query.
std::string RequestTarget(const HttpRequest& request);

}  // namespace engine::replay
