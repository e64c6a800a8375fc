/*
 * Steps tweens and sequences through pooled records and runs their getters, setters and callbacks.
 * Update sends each live, non-nested record down a short path, through StepTween, or through
 * StepSequence, which drives its child tweens by their place on the timeline. Sample turns played
 * time into a value and Apply hands that to the setter. Any of these calls may run user code that
 * ends the record, so Alive() is tested again before going on. Kill therefore only marks a record
 * dead and queues its slot, and Collect empties queued slots once depth is back at zero.
 */
#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"
#include "engine/tween/EaseKernels.h"

namespace engine::detail {
namespace {

// NaN fails the comparison too, so a negative or NaN step counts as 0 and time never runs
// backwards.
double NonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

// Progress of a named ease; the common ones inline. t is already inside 0..1 but for
// float rounding below 0, which the cheap ones take as it is.
inline float NamedProgress(std::uint8_t ease, float t) {
    switch (static_cast<Ease>(ease)) {
        case Ease::OutQuad:
            return OutQuadKernel(t);
        case Ease::Linear:
            return LinearKernel(t);
        case Ease::InQuad:
            return InQuadKernel(t);
        case Ease::InElastic:
            return InElasticKernel(t > 0.0f ? t : 0.0f);
        case Ease::OutElastic:
            return OutElasticKernel(t > 0.0f ? t : 0.0f);
        case Ease::InOutElastic:
            return InOutElasticKernel(t > 0.0f ? t : 0.0f);
        default:
            return EaseFunctionOf(static_cast<Ease>(ease))(t > 0.0f ? t : 0.0f);
    }
}

// Progress of one pass at t in 0..1. A curve's last key time maps to the end of the pass.
float Progress(const TweenRecord& r, float t) {
    if (!r.cold.useCurve) {
        return NamedProgress(r.hot.ease, t);
    }
    // With a last key at 2.0, t = 0.25 reads the curve at 0.5. A curve without keys, or whose last
    // key is not above 0, is read at t itself.
    const auto& keys = r.cold.curve.keys;
    const float last = keys.empty() ? 0.0f : keys.back().time;
    return r.cold.curve.Evaluate(last > 0.0f ? t * last : t);
}

// Spelled out: the compiler then does it as one vector operation even without -O3.
inline void Lerp(const TweenValues& v, float progress, float* __restrict out) {
    out[0] = v.from[0] + (v.to[0] - v.from[0]) * progress;
    out[1] = v.from[1] + (v.to[1] - v.from[1]) * progress;
    out[2] = v.from[2] + (v.to[2] - v.from[2]) * progress;
    out[3] = v.from[3] + (v.to[3] - v.from[3]) * progress;
}

void Copy(const float* in, float* out) {
    std::copy(in, in + 4, out);
}

// The value after all of `loops` passes.
void FinalValue(const TweenRecord& r, std::int64_t loops, float* out) {
    switch (r.cold.loopType) {
        case LoopType::Restart:
            Copy(r.values.to, out);
            break;
        case LoopType::Yoyo:
            Copy(loops % 2 == 0 ? r.values.from : r.values.to, out);
            break;
        case LoopType::Incremental:
            Lerp(r.values, static_cast<float>(loops), out);
            break;
    }
}

// The value after `elapsed` seconds of play; true when every loop has been played.
inline bool Sample(const TweenRecord& r, double elapsed, float* __restrict out) {
    // The simple case is a single pass with a named ease, so neither loops nor the cold record
    // need to be read.
    if (r.hot.simple) {
        const float t = static_cast<float>(elapsed) * r.hot.inverseDuration;
        if (t >= 1.0f) {
            Copy(r.values.to, out);
            return true;
        }
        Lerp(r.values, NamedProgress(r.hot.ease, t), out);
        return false;
    }
    const double duration = r.cold.duration;
    const std::int32_t loops = r.cold.loops;
    if (duration <= 0.0) {  // endless empty loops end at once instead of spinning
        FinalValue(r, loops > 0 ? loops : 1, out);
        return true;
    }
    const double passes = elapsed / duration;
    // Reaching the end exactly counts as finished; otherwise the floor below would open a new pass
    // at t = 0 and show the start value.
    if (loops > 0 && passes >= loops) {
        FinalValue(r, loops, out);
        return true;
    }
    // With a duration of 2 and 5 seconds elapsed, passes is 2.5, which gives cycle 2 and t = 0.5.
    const double whole = std::floor(passes);
    const auto cycle = static_cast<std::int64_t>(whole);
    const auto t = static_cast<float>(passes - whole);
    switch (r.cold.loopType) {
        case LoopType::Restart:
            Lerp(r.values, Progress(r, t), out);
            break;
        case LoopType::Yoyo:
            // Odd cycles mirror the time, not the progress, so the ease itself is replayed
            // backwards: t = 0.25 in cycle 1 samples it at 0.75.
            Lerp(r.values, Progress(r, cycle % 2 == 1 ? 1.0f - t : t), out);
            break;
        case LoopType::Incremental:
            // Whole cycles are added to the progress: cycle 2 at progress 0.5 gives 2.5, so a
            // tween from 10 to 14 stands at 20.
            Lerp(r.values, static_cast<float>(cycle) + Progress(r, t), out);
            break;
    }
    return false;
}

// Counts the passes already ended, so it is also the zero-based index of the current one. A
// duration of zero has no passes to divide by and gives 0.
std::int64_t CurrentCycle(const TweenRecord& r, double elapsed) {
    if (r.cold.duration <= 0.0f) {
        return 0;
    }
    return static_cast<std::int64_t>(std::floor(elapsed / r.cold.duration));
}

// The setter is user code and may end the tween or its sequence, so callers look at Alive() again
// before using the record further.
inline void Apply(AnySetter& setter, const float* v) {
    if (const DirectSetter* direct = std::get_if<DirectSetter>(&setter)) [[likely]] {
        direct->call(*direct, v);
        return;
    }
    // The case numbers follow the order of the alternatives in AnySetter. There is no default, so
    // a value type added there without a case here would never reach its setter.
    switch (setter.index()) {
        case 0:
            (*std::get_if<0>(&setter))(LoadValue<float>(v));
            break;
        case 1:
            (*std::get_if<1>(&setter))(LoadValue<Vector2>(v));
            break;
        case 2:
            (*std::get_if<2>(&setter))(LoadValue<Vector3>(v));
            break;
        case 3:
            (*std::get_if<3>(&setter))(LoadValue<Vector4>(v));
            break;
        case 4:
            (*std::get_if<4>(&setter))(LoadValue<Color>(v));
            break;
    }
}

inline void Apply(const TweenRecord& r, const float* v) {
    Apply(r.hot.setter, v);
}

// Reads the start value through the getter.
void Start(const TweenRecord& r) {
    // Set before the getter runs, so a getter that completes its own tween does not make Complete
    // call it a second time. The write goes through to the stored record although r is const,
    // because a TweenRecord only refers to its parts.
    r.hot.started = true;
    std::visit([&](auto& getter) { StoreValue(getter(), r.values.from); }, r.cold.getter);
}

// Runs a stored callback from a local copy, so that the callback may replace itself (or
// end its tween) while it runs; it is put back unless it was replaced meanwhile.
void Run(std::function<void()>& stored, const std::uint8_t& epoch) {
    if (!stored) {
        return;
    }
    std::function<void()> callback = std::move(stored);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; the
    // `!stored` test below depends on that.
    stored = nullptr;
    // epoch is a reference, so the later comparison sees a change made during the call. It is
    // needed beside `!stored`, which cannot tell an untouched slot from one deliberately set to an
    // empty callback.
    const std::uint8_t before = epoch;
    RunGuarded(callback, [] { return "a tween callback"; });
    if (epoch == before && !stored) {
        stored = std::move(callback);
    }
}

void RunOnUpdate(const TweenRecord& r) {
    // The flag lives in the hot record, so tweens without an update callback do not touch the cold
    // one here.
    if (r.hot.hasOnUpdate) {
        Run(r.cold.onUpdate, r.cold.updateEpoch);
    }
}

bool LinkExpired(const TweenRecord& r) {
    // hasLink must be tested first: a weak_ptr that was never set also reports expired, which
    // would end every unlinked tween.
    return r.hot.hasLink && r.cold.link.expired();
}

// Nested tweens never match, since only their sequence may end them. Callers turn away a null
// idOrTarget before coming here.
bool Matches(const TweenRecord& r, TweenId idOrTarget) {
    return r.Alive() && !r.hot.nested && (r.cold.id == idOrTarget || r.cold.target == idOrTarget);
}

// PlayForward stops at the first child that lies ahead, so it needs the children ordered by start.
// The stable sort keeps children with equal starts in the order they were added.
void SortTimeline(ColdRecord& seq) {
    std::stable_sort(
        seq.children.begin(), seq.children.end(),
        [](const SequenceChild& a, const SequenceChild& b) { return a.start < b.start; });
}

}  // namespace

std::optional<TweenRecord> TweenStore::Find(std::uint32_t slot, std::uint32_t generation) const {
    // Slots from `used` on have never been handed out and may lie beyond the last chunk, so this
    // test must come before At.
    if (slot >= used) {
        return std::nullopt;
    }
    TweenRecord r = At(slot);
    // Kill raises the generation, so handles to an ended tween stop matching even after the slot
    // is given to a new one.
    if (!r.Alive() || r.cold.generation != generation) {
        return std::nullopt;
    }
    return r;
}

TweenRecord TweenStore::NewRecord(RecordKind kind) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // Every chunk is full and no slot is free. Chunks are allocated one by one, so growing the
        // vector of pointers does not move existing records.
        if (used == chunks.size() * CHUNK_SIZE) {
            chunks.push_back(std::make_unique<Chunk>());
        }
        slot = used++;
    }
    TweenRecord r = At(slot);
    r.hot.state = RecordState::Alive;
    r.hot.kind = kind;
    active.push_back(slot);
    return r;
}

void TweenStore::Update(float deltaTime, float unscaledDeltaTime) {
    // A nested run would step the same tweens a second time in one frame, in the middle of a
    // callback.
    if (updating) {
        Log::Warning("TweenManager::Update was called from a tween callback; ignored");
        return;
    }
    updating = true;
    {
        Scope scope(*this);
        const double scaled = NonNegative(deltaTime);
        const double unscaled = NonNegative(unscaledDeltaTime);
        // Records made by callbacks land behind `count` and first step next time.
        const std::size_t count = active.size();
        const ShortPathTest shortPath;
        for (std::size_t i = 0; i < count; ++i) {
            // The short path touches the hot record and the values only; the whole record
            // is put together for the other paths.
            const std::uint32_t slot = active[i];
            Chunk& chunk = *chunks[slot / CHUNK_SIZE];
            HotRecord& hot = chunk.hot[slot % CHUNK_SIZE];
            // One test of the flags for the common case: a started one-loop tween of its own.
            if (shortPath(hot)) {
                const double step = hot.unscaled ? unscaled : scaled;
                const double time = hot.time + step;
                // hot.time includes the delay, so it is taken off first. With delay 1,
                // inverseDuration 0.5 and a new time of 2.75, t is 1.75 * 0.5 = 0.875.
                const float t = static_cast<float>(time - hot.delay) * hot.inverseDuration;
                if (t < 1.0f) {  // goes on after this step
                    hot.time = time;
                    float value[4];
                    Lerp(chunk.values[slot % CHUNK_SIZE], NamedProgress(hot.ease, t), value);
                    Apply(hot.setter, value);
                    // The setter may just have killed the tween, in which case its update callback
                    // must not run.
                    if (hot.hasOnUpdate && hot.state == RecordState::Alive) {
                        RunOnUpdate(At(slot));
                    }
                    continue;
                }
                // hot.time has not been written yet, because StepTween adds the step itself;
                // storing it before this point would count the step twice.
                StepTween(At(slot), step);
                continue;
            }
            // Dead records and tweens moved into a sequence stay in `active` until Collect removes
            // them, so they have to be passed over here.
            if (hot.state != RecordState::Alive || hot.nested) {
                continue;
            }
            const double step = hot.unscaled ? unscaled : scaled;
            if (hot.kind == RecordKind::Tween) {
                StepTween(At(slot), step);
            } else {
                StepSequence(At(slot), step);
            }
        }
        updating = false;
    }
}

// Records never move and are freed only when no user code runs, so `r` stays valid across
// callbacks; r.Alive() tells whether a callback ended it.
void TweenStore::StepTween(const TweenRecord& r, double deltaTime) {
    HotRecord& hot = r.hot;
    // Tested before anything else, so that no getter, setter or callback runs once the linked
    // object is gone.
    if (LinkExpired(r)) {
        Kill(r);
        return;
    }
    hot.time += deltaTime;
    // What a step has left after the delay counts as play: delay 1, time 0.9 and a step of 0.3
    // start the tween 0.2 seconds in.
    if (hot.time < hot.delay) {
        return;
    }
    if (!hot.started) {
        Start(r);
        if (!r.Alive()) {
            return;
        }
    }
    float value[4];
    const bool finished = Sample(r, hot.time - hot.delay, value);
    Apply(r, value);
    if (!r.Alive()) {
        return;
    }
    RunOnUpdate(r);
    if (finished && r.Alive()) {
        Finish(r);
    }
}

void TweenStore::StepSequence(const TweenRecord& r, double deltaTime) {
    if (LinkExpired(r)) {
        Kill(r);
        return;
    }
    // The first step closes the timeline even while the delay is still running; from then on
    // CanChange refuses additions and the children keep their places.
    if (!r.cold.locked) {
        r.cold.locked = true;
        SortTimeline(r.cold);
    }
    r.hot.time += deltaTime;
    if (r.hot.time < r.hot.delay) {
        return;
    }
    r.hot.started = true;
    const bool finished = PlaySequence(r, r.hot.time - r.hot.delay);
    if (!r.Alive()) {
        return;
    }
    RunOnUpdate(r);
    if (finished && r.Alive()) {
        Finish(r);
    }
}

// Plays passes up to `elapsed` seconds of the sequence; true once every loop has played.
bool TweenStore::PlaySequence(const TweenRecord& seq, double elapsed) {
    ColdRecord& cold = seq.cold;
    const double length = cold.duration;
    while (true) {
        const double local = std::min(elapsed - length * cold.cycle, length);
        const bool backward = cold.loopType == LoopType::Yoyo && cold.cycle % 2 == 1;
        // A backward pass counts its position down from the end: 0.5 seconds into a pass of length
        // 2 is position 1.5.
        if (!(backward ? PlayBackward(seq, length - local) : PlayForward(seq, local))) {
            return false;
        }
        if (local < length) {
            return false;
        }
        ++cold.cycle;
        if (cold.loops > 0 && cold.cycle >= cold.loops) {
            return true;
        }
        if (!BeginPass(seq) || length <= 0.0) {  // endless empty loops: one pass per step
            return false;
        }
    }
}

// Forward through the timeline up to `position`; false when the sequence died meanwhile.
bool TweenStore::PlayForward(const TweenRecord& seq, double position) {
    // The timeline is locked, so the children do not move while callbacks run.
    for (SequenceChild& child : seq.cold.children) {
        if (child.done) {
            continue;
        }
        if (position < child.start) {
            break;
        }
        if (child.slot == NO_SLOT) {
            // Marked before the callback runs, so a callback that completes its own sequence goes
            // on with the next child instead of running itself again.
            child.done = true;
            if (child.callback) {
                RunGuarded(child.callback, [] { return "a sequence callback"; });
                if (!seq.Alive()) {
                    return false;
                }
            }
            continue;
        }
        const TweenRecord tween = At(child.slot);
        if (!tween.Alive() || LinkExpired(tween)) {
            Kill(tween);
            child.done = true;
            continue;
        }
        // A step past the end of the child is cut to its span, so the child lands on its final
        // value even when the frame skips over its end.
        const double local = std::min(position - child.start, child.span);
        tween.hot.time = local;
        if (!tween.hot.started) {
            Start(tween);
            if (!seq.Alive()) {
                return false;
            }
        }
        float value[4];
        Sample(tween, local, value);
        Apply(tween, value);
        // The sequence is tested rather than the tween, because killing a sequence kills its
        // children as well.
        if (!seq.Alive()) {
            return false;
        }
        RunOnUpdate(tween);
        if (!seq.Alive()) {
            return false;
        }
        if (local >= child.span) {
            child.done = true;
            // Run puts the callback back, so it fires again in the next forward pass, whereas
            // Finish takes the completion away for good.
            Run(tween.cold.onComplete, tween.cold.completeEpoch);
            if (!seq.Alive()) {
                return false;
            }
        }
    }
    return true;
}

// Backward (a yoyo pass) down to `position`: tweens rewind, callbacks do not run.
bool TweenStore::PlayBackward(const TweenRecord& seq, double position) {
    auto& children = seq.cold.children;
    // In reverse order, so that when two tweens drive the same value the earlier one writes last
    // and leaves its own start value.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (child->done || child->slot == NO_SLOT) {
            continue;
        }
        const TweenRecord tween = At(child->slot);
        if (LinkExpired(tween)) {
            Kill(tween);
        }
        if (!tween.hot.started || !tween.Alive()) {
            child->done = true;
            continue;
        }
        // The rewind has not reached this child yet. For a child over 1..3, position 3.5 skips it,
        // position 2 puts it at local time 1, and position 0.5 is clamped to 0, which sets the
        // start value and marks it done.
        if (position >= child->start + child->span) {
            continue;
        }
        const double local = std::max(position - child->start, 0.0);
        tween.hot.time = local;
        float value[4];
        Sample(tween, local, value);
        Apply(tween, value);
        if (!seq.Alive()) {
            return false;
        }
        child->done = local <= 0.0;
    }
    return true;
}

// Readies the timeline for the next pass; a restart puts the tweens back to their start.
bool TweenStore::BeginPass(const TweenRecord& seq) {
    for (SequenceChild& child : seq.cold.children) {
        child.done = false;
    }
    // A yoyo pass goes on from where the values stand, so nothing is put back. Incremental falls
    // through with Restart.
    if (seq.cold.loopType == LoopType::Yoyo) {
        return true;
    }
    return Snap(seq, false);
}

// Sets every started tween of the timeline to its end (in order) or start (in reverse).
bool TweenStore::Snap(const TweenRecord& seq, bool toEnd) {
    const auto snap = [&](const SequenceChild& child) {
        if (child.slot == NO_SLOT) {
            return true;
        }
        const TweenRecord tween = At(child.slot);
        if (!tween.Alive() || LinkExpired(tween)) {
            Kill(tween);
            return true;
        }
        // On the way to the start, an unstarted tween has changed nothing and is left alone. On
        // the way to the end it must read its start value first, as Sample may need it.
        if (!tween.hot.started) {
            if (!toEnd) {
                return true;
            }
            Start(tween);
            if (!seq.Alive()) {
                return false;
            }
        }
        tween.hot.time = toEnd ? child.span : 0.0;
        float value[4];
        Sample(tween, tween.hot.time, value);
        Apply(tween, value);
        return seq.Alive();
    };
    auto& children = seq.cold.children;
    if (toEnd) {
        return std::all_of(children.begin(), children.end(), snap);
    }
    // Reversed for tweens sharing a value: with x going 0 to 5 and then 5 to 9, the second writes
    // 5 and the first then writes 0.
    return std::all_of(children.rbegin(), children.rend(), snap);
}

void TweenStore::Finish(const TweenRecord& r) {
    // The completion is taken out and the tween killed before it runs, so using the tween's handle
    // inside the completion does nothing.
    std::function<void()> completion = std::move(r.cold.onComplete);
    Kill(r);
    if (completion) {
        completion();
    }
}

void TweenStore::Kill(const TweenRecord& r) {
    // A second kill must stop here, or the slot would be queued twice and later handed to two
    // tweens.
    if (!r.Alive()) {
        return;
    }
    r.hot.state = RecordState::Dead;
    ++r.cold.generation;
    pendingFree.push_back(r.slot);
    dirty = true;
    if (r.hot.kind == RecordKind::Sequence) {
        // Add accepts tweens but not sequences, so this recursion goes one level deep.
        for (const SequenceChild& child : r.cold.children) {
            if (child.slot != NO_SLOT) {
                Kill(At(child.slot));
            }
        }
    }
}

void TweenStore::Complete(const TweenRecord& r) {
    if (!r.Alive()) {
        return;
    }
    Scope scope(*this);
    if (LinkExpired(r)) {
        Kill(r);
        return;
    }
    if (r.hot.kind == RecordKind::Sequence) {
        CompleteSequence(r);
        return;
    }
    // A tween completed during its delay still reads its start value, because Yoyo with an even
    // loop count and Incremental compute their end from it.
    if (!r.hot.started) {
        Start(r);
        if (!r.Alive()) {
            return;
        }
    }
    const double elapsed = std::max(r.hot.time - r.hot.delay, 0.0);
    // An endless tween ends with its current pass: duration 2 and 5 seconds elapsed give cycle 2,
    // so 3 loops and 6 seconds of play.
    const std::int64_t loops = r.cold.loops > 0 ? r.cold.loops : CurrentCycle(r, elapsed) + 1;
    r.hot.time = r.hot.delay + static_cast<double>(r.cold.duration) * static_cast<double>(loops);
    float value[4];
    FinalValue(r, loops, value);
    Apply(r, value);
    if (!r.Alive()) {
        return;
    }
    RunOnUpdate(r);
    if (r.Alive()) {
        Finish(r);
    }
}

void TweenStore::CompleteSequence(const TweenRecord& seq) {
    ColdRecord& cold = seq.cold;
    if (!cold.locked) {
        cold.locked = true;
        SortTimeline(cold);
    }
    seq.hot.started = true;
    const bool yoyo = cold.loopType == LoopType::Yoyo;
    // Only the current pass is played out with its callbacks; the passes after it are skipped by
    // setting the cycle to the last one.
    const std::int32_t lastCycle =
        cold.loops > 0 ? std::max(cold.loops - 1, cold.cycle) : cold.cycle;
    const bool backward = yoyo && cold.cycle % 2 == 1;
    if (!(backward ? PlayBackward(seq, 0.0) : PlayForward(seq, cold.duration))) {
        return;
    }
    const bool endsBackward = yoyo && lastCycle % 2 == 1;
    // The skipped passes matter only if they end at the other side. A yoyo of 2 loops completed in
    // its first pass plays to the end and then snaps to the start; with 3 loops it already stands
    // where it should.
    if (backward != endsBackward && !Snap(seq, !endsBackward)) {
        return;
    }
    cold.cycle = lastCycle + 1;
    seq.hot.time = seq.hot.delay + static_cast<double>(cold.duration) * cold.cycle;
    RunOnUpdate(seq);
    if (seq.Alive()) {
        Finish(seq);
    }
}

int TweenStore::KillMatching(TweenId idOrTarget, bool complete) {
    if (complete) {
        return CompleteMatching(idOrTarget);
    }
    if (idOrTarget == nullptr) {
        return 0;
    }
    Scope scope(*this);
    int count = 0;
    // Kill marks records and queues slots without touching `active`, so the loop may run over it
    // directly.
    for (std::uint32_t slot : active) {
        const TweenRecord r = At(slot);
        if (Matches(r, idOrTarget)) {
            Kill(r);
            ++count;
        }
    }
    return count;
}

int TweenStore::CompleteMatching(TweenId idOrTarget) {
    if (idOrTarget == nullptr) {
        return 0;
    }
    Scope scope(*this);
    // Completions run callbacks that may change `active`, so pick the records first.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
    for (std::uint32_t slot : active) {
        const TweenRecord r = At(slot);
        if (Matches(r, idOrTarget)) {
            hits.emplace_back(slot, r.cold.generation);
        }
    }
    for (const auto& [slot, generation] : hits) {
        // An earlier completion may have ended a later hit; the generation makes Find skip it,
        // though it still counts in the result.
        if (const auto r = Find(slot, generation)) {
            Complete(*r);
        }
    }
    return static_cast<int>(hits.size());
}

bool TweenStore::IsTweening(TweenId idOrTarget) const {
    if (idOrTarget == nullptr) {
        return false;
    }
    return std::any_of(active.begin(), active.end(), [&](std::uint32_t slot) {
        const TweenRecord r = At(slot);
        // A tween whose link has expired counts as ended here, even before a step has killed it.
        return Matches(r, idOrTarget) && !LinkExpired(r);
    });
}

std::size_t TweenStore::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active.begin(), active.end(), [&](auto slot) {
        const TweenRecord r = At(slot);
        return r.Alive() && !r.hot.nested;
    }));
}

void TweenStore::KillAll() {
    Scope scope(*this);
    for (std::uint32_t slot : active) {
        const TweenRecord r = At(slot);
        // Nested tweens are left to their sequence, whose Kill takes them along.
        if (!r.hot.nested) {
            Kill(r);
        }
    }
}

bool TweenStore::CanChange(const TweenRecord& seq) const {
    if (seq.cold.locked) {
        Log::Warning("A sequence cannot change once it has started playing; ignored");
        return false;
    }
    return true;
}

void TweenStore::Add(const TweenRecord& seq, const TweenRecord& tween, Placement placement,
                     double time) {
    if (!CanChange(seq)) {
        return;
    }
    if (tween.hot.kind != RecordKind::Tween || tween.hot.nested || tween.slot == seq.slot) {
        Log::Warning("A tween can be put into one sequence only; ignored");
        return;
    }
    ColdRecord& cold = seq.cold;
    double at = 0.0;
    // lastInsert holds the place before the tween's own delay, so Join lines up with that.
    // Appending a 1 second tween with delay 0.5 to a sequence of length 2 starts it at 2.5 and
    // makes the length 3.5; a Join after it counts from 2.
    switch (placement) {
        case Placement::Append:
            at = cold.duration;
            cold.lastInsert = at;
            break;
        case Placement::Join:
            at = cold.lastInsert;
            break;
        case Placement::Insert:
            at = NonNegative(time);
            cold.lastInsert = at;
            break;
    }
    // A loop count of -1 would make the span below negative.
    if (tween.cold.loops < 0) {
        Log::Warning("An endless tween inside a sequence plays one loop");
        tween.cold.loops = 1;
        tween.Refresh();
    }
    SequenceChild child;
    child.start = at + tween.hot.delay;
    child.span = static_cast<double>(tween.cold.duration) * tween.cold.loops;
    child.slot = tween.slot;
    cold.duration = std::max(cold.duration, static_cast<float>(child.start + child.span));
    cold.children.push_back(std::move(child));
    // From now on the sequence drives it; the delay has become a pause on the timeline.
    tween.hot.nested = true;
    tween.hot.delay = 0.0f;
    tween.hot.time = 0.0;
    // Makes the tween read its start value when the timeline reaches it, even if it had already
    // been running on its own.
    tween.hot.started = false;
    dirty = true;
}

void TweenStore::AddCallback(const TweenRecord& seq, std::function<void()> callback, double time) {
    if (!CanChange(seq)) {
        return;
    }
    SequenceChild child;
    child.start = NonNegative(time);
    child.callback = std::move(callback);
    // A callback beyond the end lengthens the sequence: one at 5 in a sequence of length 3 makes
    // it 5. lastInsert stays, so a later Join still lines up with the last tween.
    seq.cold.duration = std::max(seq.cold.duration, static_cast<float>(child.start));
    seq.cold.children.push_back(std::move(child));
}

void TweenStore::AddInterval(const TweenRecord& seq, double seconds) {
    if (CanChange(seq)) {
        // A pause is not a child but only extra length: the next Append starts after it, and a
        // pause at the very end keeps the sequence running.
        seq.cold.duration += static_cast<float>(NonNegative(seconds));
    }
}

void TweenStore::Collect() {
    if (depth > 0 || collecting) {
        return;
    }
    collecting = true;
    ++depth;  // destructors of released callbacks may reach the library again
    // Destroying old callbacks can kill further tweens, so this repeats until nothing is queued.
    while (dirty || !pendingFree.empty()) {
        if (dirty) {
            dirty = false;
            // Erasing keeps the order of the remaining slots, so tweens go on stepping in the
            // order they were made.
            std::erase_if(active, [&](std::uint32_t slot) {
                const TweenRecord r = At(slot);
                return !r.Alive() || r.hot.nested;
            });
        }
        // The batch is swapped out because a kill during the loop appends to pendingFree, which
        // would upset iterating over it.
        releasing.swap(pendingFree);
        for (std::uint32_t slot : releasing) {
            const TweenRecord r = At(slot);
            // Clean the slot first; what the old callbacks held dies at the end of the
            // iteration, when the slot is already consistent.
            HotRecord oldHot = std::move(r.hot);
            ColdRecord oldCold = std::move(r.cold);
            const std::uint32_t generation = oldCold.generation;
            r.hot = HotRecord{};
            r.values = TweenValues{};
            r.cold = ColdRecord{};
            // The generation has to outlive the reset; starting again from the default could make
            // an old handle match the slot's next tween.
            r.cold.generation = generation;
            // The slot keeps the room of its curve's keys: a tween made again and again
            // (a looping pulse) then copies its curve without allocating.
            r.cold.curve.keys = std::move(oldCold.curve.keys);
            r.cold.curve.keys.clear();
            freeSlots.push_back(slot);
        }
        releasing.clear();
    }
    --depth;
    collecting = false;
}

}  // namespace engine::detail
