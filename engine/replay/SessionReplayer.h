#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/OutsideAnswers.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/replay/SessionRecord.h"

namespace engine::replay {

// Plays a record back into a running game: each frame's step and screen size, its input
// events at the input system's intake, the HTTP answers where the client delivers its
// completions (no request goes out) and the device's answers (the device is never asked).
//
// Whoever runs the frame loop calls NextFrame and steps the engine by the step it gives.
// Where the game does not do what the record says (asks a question the record does not
// answer, never sends a request the record answers), the replay goes on and Divergence()
// says where it first happened.
class SessionReplayer : public InputTap, public HttpTap, public OutsideAnswers {
  public:
    explicit SessionReplayer(SessionRecord record);
    ~SessionReplayer() override;

    const SessionRecord& Record() const { return record; }

    // A replay from a level start. While it boots into the level the game's own input is
    // dropped and the device's questions are answered from what the session began with. Its
    // HTTP requests are never answered, and the record's answers are not played: the kit's
    // services were asked before the level start.
    void SetBooting(bool value) { booting = value; }
    void IgnoreHttp() { ignoreHttp = true; }
    // The next frame played is the record's frame `index`.
    void StartAt(std::size_t index);
    void Attach(Engine& engine);
    void Detach(Engine& engine);

    // Moves to the next recorded frame: its step, with its screen changes applied. False when
    // the record has no more frames.
    bool NextFrame(float& step);
    // Frames begun so far.
    std::int64_t FramesPlayed() const { return next; }
    const std::string& Divergence() const { return divergence; }
    // Sets the screen to the size the record is at (a window has a size of its own).
    void ApplyScreen() const;

    void BeforeApply(InputQueue& queue, size_t fresh) override;
    bool Take(std::uint64_t id, const HttpRequest& request, HttpCompletion& completion) override;
    void Cancelled(std::uint64_t id) override;
    void Completing(std::uint64_t, const HttpResult&) override {}
    void Deliver() override;
    std::string Answer(std::string_view question, const std::function<std::string()>& ask) override;

  private:
    using Key = std::pair<std::string, std::uint32_t>;

    void Diverged(const std::string& what);
    // Checks that the group just played was taken whole.
    void CheckGroupTaken();

    SessionRecord record;
    const std::vector<FrameItem>* group = nullptr;
    std::int64_t next = 0;
    bool inputTaken = false;
    bool httpDelivered = false;
    size_t answerCursor = 0;
    std::map<Key, HttpCompletion> pending;
    std::map<std::uint64_t, Key> keyOfTicket;
    std::map<std::string, std::uint32_t> sentTo;
    std::string divergence;
    ScreenChange screen;
    bool booting = false;
    bool ignoreHttp = false;
};

}  // namespace engine::replay
