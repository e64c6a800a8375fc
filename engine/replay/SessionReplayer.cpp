/*
 * Feeds a recorded session back to the game one group of items at a time. The member group points
 * at the items being played: first those from before the first frame, then those of the frame
 * NextFrame moved to. Until the next NextFrame call, the input, HTTP and outside-answer hooks draw
 * on that group, and that call begins by checking that it was used up. Attach hands out plain
 * pointers to this object, so Detach has to come before it is destroyed.
 */
#include "engine/replay/SessionReplayer.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/graphics/Screen.h"
#include "engine/replay/SessionRecorder.h"

namespace engine::replay {

namespace {

template <class T>
size_t CountOf(const std::vector<FrameItem>& items) {
    size_t n = 0;
    for (const auto& item : items) {
        n += std::holds_alternative<T>(item) ? 1 : 0;
    }
    return n;
}

}  // namespace

SessionReplayer::SessionReplayer(SessionRecord recordToPlay) : record(std::move(recordToPlay)) {
    // Points into the member, not the parameter, whose items have been moved away by now.
    group = &record.beforeFirstFrame;
    screen = {record.start.width, record.start.height, record.start.dpi};
}

void SessionReplayer::ApplyScreen() const {
    // A size or dpi that is not positive leaves the screen's current one in place.
    if (screen.width > 0 && screen.height > 0) {
        Screen::SetSize(screen.width, screen.height);
    }
    if (screen.dpi > 0.0f) {
        Screen::SetDpi(screen.dpi);
    }
}

SessionReplayer::~SessionReplayer() = default;

void SessionReplayer::Attach(Engine& engine) {
    if (auto* input = engine.GetSystem<InputSystem>()) {
        input->SetTap(this);
    }
    HttpClient& http = HttpClient::Current();
    http.SetTap(this);
    http.SetPaceToRealTime(false);  // nothing goes out to wait for
    OutsideAnswers::SetCurrent(this);
}

void SessionReplayer::Detach(Engine& engine) {
    if (auto* input = engine.GetSystem<InputSystem>()) {
        input->SetTap(nullptr);
    }
    if (auto* http = engine.GetSystem<HttpClient>()) {
        http->SetTap(nullptr);
    }
    OutsideAnswers::SetCurrent(nullptr);
}

void SessionReplayer::Diverged(const std::string& what) {
    // Later divergences are often consequences of the first, so only that one is kept. next counts
    // frames begun, so record.frames[0] is reported as frame 1, and frame 0 means before the first
    // frame.
    if (divergence.empty()) {
        divergence = "frame " + std::to_string(next) + ": " + what;
    }
}

void SessionReplayer::CheckGroupTaken() {
    if (!inputTaken && CountOf<InputEvent>(*group) > 0) {
        Diverged("the game took none of the frame's input");
    }
    if (!httpDelivered && !ignoreHttp && CountOf<HttpAnswer>(*group) > 0) {
        Diverged("the game took none of the frame's HTTP answers");
    }
    // Answers are handed out in order, so one still at or after answerCursor was never asked for.
    if (answerCursor < group->size() &&
        CountOf<OutsideAnswer>(std::vector<FrameItem>(
            group->begin() + static_cast<long>(answerCursor), group->end())) > 0) {
        Diverged("the game did not ask what the record answers");
    }
}

void SessionReplayer::StartAt(std::size_t index) {
    // With an empty group the first NextFrame finds nothing left over. Booting takes no input and
    // does not move answerCursor, so the opening group would otherwise count as a divergence.
    static const std::vector<FrameItem> NONE;
    group = &NONE;
    next = static_cast<std::int64_t>(std::min(index, record.frames.size()));
}

bool SessionReplayer::NextFrame(float& step) {
    // Has to run before next, group and the flags change, because it judges the group just played
    // and reports it under that frame's number.
    CheckGroupTaken();
    if (next >= static_cast<std::int64_t>(record.frames.size())) {
        return false;
    }
    const RecordedFrame& frame = record.frames[static_cast<size_t>(next)];
    ++next;
    group = &frame.items;
    inputTaken = false;
    httpDelivered = false;
    answerCursor = 0;
    step = frame.step;
    // When a frame holds several screen changes, the last one wins.
    for (const auto& item : frame.items) {
        if (const auto* change = std::get_if<ScreenChange>(&item)) {
            screen = *change;
        }
    }
    ApplyScreen();
    return true;
}

void SessionReplayer::BeforeApply(InputQueue& queue, size_t fresh) {
    // What a window took in meanwhile is not the record's.
    queue.DropNewest(fresh);
    // The recorded events go in once per frame, even if the queue is applied several times in it.
    if (inputTaken || booting) {
        return;
    }
    inputTaken = true;
    for (const auto& item : *group) {
        if (const auto* event = std::get_if<InputEvent>(&item)) {
            queue.Push(*event);
        }
    }
}

bool SessionReplayer::Take(std::uint64_t id, const HttpRequest& request,
                           HttpCompletion& completion) {
    if (ignoreHttp) {
        return true;  // taken, and never answered
    }
    std::string target = RequestTarget(request);
    // Requests are matched by target and by how often that target was sent before: the first is
    // #0, the second #1. The ticket id serves only to find the key again in Cancelled.
    Key key{target, sentTo[target]++};
    keyOfTicket[id] = key;
    pending[std::move(key)] = std::move(completion);
    return true;
}

void SessionReplayer::Cancelled(std::uint64_t id) {
    if (auto it = keyOfTicket.find(id); it != keyOfTicket.end()) {
        // The sequence number stays used up: after #0 is cancelled, the next request to that
        // target is still #1.
        pending.erase(it->second);
        keyOfTicket.erase(it);
    }
}

void SessionReplayer::Deliver() {
    if (httpDelivered || ignoreHttp) {
        return;
    }
    httpDelivered = true;
    for (const auto& item : *group) {
        const auto* answer = std::get_if<HttpAnswer>(&item);
        if (!answer) {
            continue;
        }
        auto it = pending.find({answer->target, answer->sequence});
        if (it == pending.end()) {
            Diverged("the record answers " + answer->target + " #" +
                     std::to_string(answer->sequence) + ", which the game did not send");
            continue;
        }
        // The request leaves both maps before its completion runs, so code called from there no
        // longer finds it waiting.
        HttpCompletion completion = std::move(it->second);
        pending.erase(it);
        std::erase_if(keyOfTicket, [&](const auto& entry) {
            return entry.second == Key{answer->target, answer->sequence};
        });
        if (completion) {
            RunGuarded([&] { completion(answer->result); },
                       [] { return "a replayed HTTP request's completion"; });
        }
    }
}

std::string SessionReplayer::Answer(std::string_view question,
                                    const std::function<std::string()>&) {
    // While booting, answers are found by question in any order and may be given repeatedly. A
    // question without one gets an empty string and is not a divergence.
    if (booting) {
        for (const auto& item : record.beforeFirstFrame) {
            const auto* answer = std::get_if<OutsideAnswer>(&item);
            if (answer && answer->question == question) {
                return answer->answer;
            }
        }
        return {};
    }
    for (; answerCursor < group->size(); ++answerCursor) {
        if (const auto* answer = std::get_if<OutsideAnswer>(&(*group)[answerCursor])) {
            ++answerCursor;
            // A mismatched question still uses up the recorded answer and receives it, so the
            // replay can carry on.
            if (answer->question != question) {
                Diverged("the game asked \"" + std::string(question) +
                         "\" where the record has \"" + answer->question + "\"");
            }
            return answer->answer;
        }
    }
    Diverged("the game asked \"" + std::string(question) + "\", which the record does not answer");
    return {};
}

}  // namespace engine::replay
