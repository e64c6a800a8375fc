#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
//
// With level records on, it also keeps, in two more buffers, the session from the start of the
// level before the one in play: at each level start (CutAtFrameEnd) the older of the two is
// emptied and begins again with a cut record's start and that level start. That pair is what
// a crash leaves behind, bounded however long the session runs.
class SessionRecorder : public EngineSystem,
                        public InputTap,
                        public HttpTap,
                        public OutsideAnswers {
  public:
    // Keeps at most `limit` bytes of the whole session (none with 0); past it the record stops
    // growing and says so.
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

    // Keeps the level records too, each at most `limit` bytes (before any frame).
    void EnableLevelRecords(std::size_t limit);
    // What a level start holds beyond the engine's clock and generator, filled in by the game
    // at the end of the frame (false: this level start is not one a replay can begin at).
    using LevelStartSource = std::function<bool(LevelStart&)>;
    void SetLevelStartSource(LevelStartSource source) { levelSource = std::move(source); }
    // A level was made in this frame: its start is taken when the frame ends.
    void CutAtFrameEnd() { cutPending = true; }
    std::int64_t LevelStarts() const { return levelStarts; }
    // The level record a crash would leave now, closed by a stop (tests).
    std::string LevelRecord(std::string_view reason) const;

    // The record so far, closed by a normal end with the settings at the end.
    std::string Finish(const SettingsSnapshot& endSettings) const;
    // The record so far, closed by a stop that says why.
    std::string Stopped(std::string_view reason) const;
    bool Full() const { return Whole().Full(); }
    std::size_t Size() const { return Whole().Size(); }
    std::int64_t Frames() const { return frames; }

    // Makes this the record a fatal signal or a quit on broken content leaves beside the
    // crash report (see CrashReports.h); the destructor takes it back.
    void InstallAsCrashRecord();
    // The game quits on broken content: a crash report with `message` and the record
    // installed as the crash record, in `folder`. False when it cannot be written.
    static bool WriteQuitReport(const std::filesystem::path& folder, std::string_view message);

    void FrameBegin() override;
    void FrameEnd() override;
    void BeforeApply(InputQueue& queue, size_t fresh) override;
    bool Take(std::uint64_t id, const HttpRequest& request, HttpCompletion& completion) override;
    void Cancelled(std::uint64_t id) override;
    void Completing(std::uint64_t id, const HttpResult& result) override;
    void Deliver() override {}
    std::string Answer(std::string_view question, const std::function<std::string()>& ask) override;

  private:
    void Keep(bool beforeFirst = true);
    void Cut();
    // The record Finish closes: the whole session, else the level record.
    const RecordBuffer& Whole() const;
    static std::string Close(const RecordBuffer& buffer, std::string_view last);

    std::unique_ptr<RecordBuffer> whole;
    // The two level records: `crash` is the one a crash leaves (it began at the level start
    // before the last one, or with the session), the other began at the last level start.
    std::unique_ptr<RecordBuffer> levels[2];
    bool active[2] = {false, false};
    int crash = 0;
    int newest = 0;
    bool crashInstalled = false;
    // What begins a record: its header and start (as it is and cut), the content hash once
    // known and what came in before the first frame.
    std::string startBytes;
    std::string cutHead;
    std::string hashItem;
    std::string beforeFirstFrame;
    LevelStartSource levelSource;
    bool cutPending = false;
    std::int64_t levelStarts = 0;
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
