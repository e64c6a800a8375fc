/*
 * Carries out the calls made on tween and sequence handles. A handle holds only a weak reference
 * to its store plus a slot and a generation, so each call first locks the store and looks the
 * record up again, then reads it, changes it or passes it on to the store. A handle may therefore
 * outlive its tween: setters do nothing then, and readers give a fallback. Time stepping is not
 * done here; the setters only leave their values in the record's hot and cold parts.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenStore.h"

namespace engine {
namespace {

using detail::RecordKind;
using detail::TweenRecord;
using detail::TweenStore;

// The test is written so that NaN, which fails every comparison, also gives 0, as -0.5 does.
float NonNegative(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f;
}

// Runs op on the live record behind a handle; nothing happens for an ended tween.
template <class Op>
void WithRecord(const std::weak_ptr<TweenStore>& weak, std::uint32_t slot, std::uint32_t generation,
                Op&& op) {
    // The locked pointer keeps the store alive until op returns, even if its last other owner lets
    // go meanwhile.
    if (const auto store = weak.lock()) {
        if (const auto r = store->Find(slot, generation)) {
            op(*store, *r);
        }
    }
}

// The reading twin of WithRecord: the fallback covers both a destroyed store and a slot whose
// generation no longer matches.
template <class Result, class Op>
Result ReadRecord(const std::weak_ptr<TweenStore>& weak, std::uint32_t slot,
                  std::uint32_t generation, Result fallback, Op&& op) {
    if (const auto store = weak.lock()) {
        if (const auto r = store->Find(slot, generation)) {
            return op(*r);
        }
    }
    return fallback;
}

// The flag is needed because a weak_ptr that was never set also reports expired; without it,
// unlinked tweens would look dead.
bool LinkAlive(const TweenRecord& r) {
    return !r.hot.hasLink || !r.cold.link.expired();
}

// Leaves the delay out: 0.5 s with 3 loops gives 1.5. Negative loops mean endless.
float TotalDuration(const TweenRecord& r) {
    if (r.cold.loops < 0) {
        return std::numeric_limits<float>::infinity();
    }
    return r.cold.duration * static_cast<float>(r.cold.loops);
}

}  // namespace

bool TweenHandle::IsActive() const {
    return ReadRecord(store, slot, generation, false, LinkAlive);
}

bool TweenHandle::IsPlaying() const {
    return ReadRecord(store, slot, generation, false,
                      [](const TweenRecord& r) { return LinkAlive(r) && r.hot.started; });
}

float TweenHandle::Duration() const {
    return ReadRecord(store, slot, generation, 0.0f, TotalDuration);
}

float TweenHandle::Elapsed() const {
    return ReadRecord(store, slot, generation, 0.0f, [](const TweenRecord& r) {
        const double played = r.hot.nested ? r.hot.time : r.hot.time - r.hot.delay;
        return std::min(static_cast<float>(std::max(played, 0.0)), TotalDuration(r));
    });
}

void TweenHandle::Kill(bool complete) {
    WithRecord(store, slot, generation, [&](TweenStore& s, const TweenRecord& r) {
        if (r.hot.nested) {
            Log::Warning("A tween inside a sequence is killed or completed with its sequence");
            return;
        }
        // Ends with this lambda, while WithRecord still holds the store, so the scope cannot
        // outlive it.
        TweenStore::Scope scope(s);
        if (complete) {
            s.Complete(r);
        } else {
            s.Kill(r);
        }
    });
}

void TweenHandle::Complete() {
    Kill(true);
}

// Ignored once the tween has started or is locked; a negative delay becomes 0.
void TweenHandle::SetDelayImpl(float seconds) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) {
        // Inside a sequence the delay has already become a pause on its timeline.
        if (!r.hot.started && !r.hot.nested && !r.cold.locked) {
            r.hot.delay = NonNegative(seconds);
        }
    });
}

void TweenHandle::SetIdImpl(TweenId id) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) { r.cold.id = id; });
}

void TweenHandle::SetTargetImpl(TweenId target) {
    WithRecord(store, slot, generation,
               [&](TweenStore&, const TweenRecord& r) { r.cold.target = target; });
}

void TweenHandle::SetUpdateImpl(bool unscaledTime) {
    WithRecord(store, slot, generation,
               [&](TweenStore&, const TweenRecord& r) { r.hot.unscaled = unscaledTime; });
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) {
        if (r.hot.nested) {  // its place on the sequence's timeline is fixed
            return;
        }
        // Any negative count is stored as -1 and 0 becomes 1, so a stored count is never 0.
        r.cold.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r.cold.loopType = type;
        // Comes after the writes so that it sees the new loop settings; both SetEase overloads
        // keep the same order.
        r.Refresh();
    });
}

void TweenHandle::SetLinkImpl(std::weak_ptr<const void> life) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) {
        r.cold.link = std::move(life);
        // Set even if the given object is already gone; the tween then counts as inactive at once.
        r.hot.hasLink = true;
    });
}

void TweenHandle::OnUpdateImpl(std::function<void()> callback) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) {
        r.cold.onUpdate = std::move(callback);
        // Mirrors whether a callback is present, so passing an empty function clears the flag. The
        // two must change together.
        r.hot.hasOnUpdate = static_cast<bool>(r.cold.onUpdate);
        // std::function objects cannot be compared with each other, so this count is what shows a
        // replacement.
        ++r.cold.updateEpoch;
    });
}

void TweenHandle::OnCompleteImpl(std::function<void()> callback) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) {
        r.cold.onComplete = std::move(callback);
        ++r.cold.completeEpoch;
    });
}

Tween& Tween::SetEase(Ease ease) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) {
        r.hot.ease = static_cast<std::uint8_t>(ease);
        r.cold.useCurve = false;
        r.cold.curve.keys.clear();  // the room stays for a later curve
        r.Refresh();
    });
    return *this;
}

// Copies the curve, so later edits to the caller's curve do not reach the tween. The keys must
// already be in time order, as they are not sorted here. The named ease stays in the record, and
// useCurve tells which one applies.
Tween& Tween::SetEase(const AnimationCurve& curve) {
    WithRecord(store, slot, generation, [&](TweenStore&, const TweenRecord& r) {
        r.cold.curve = curve;
        r.cold.useCurve = true;
        r.Refresh();
    });
    return *this;
}

void Sequence::Add(const Tween& tween, Placement placement, float time) {
    WithRecord(store, slot, generation, [&](TweenStore& s, const TweenRecord& seq) {
        // Must come before Find, since a slot and generation mean something only within their own
        // store. An expired store locks to null, which never equals &s, so this also catches a
        // tween whose store is gone.
        if (tween.store.lock().get() != &s) {
            Log::Warning("Sequence: the tween has ended or belongs to another manager; ignored");
            return;
        }
        const auto r = s.Find(tween.slot, tween.generation);
        if (!r) {
            Log::Warning("Sequence: the tween has ended; ignored");
            return;
        }
        const auto where = placement == Placement::Append ? TweenStore::Placement::Append
                           : placement == Placement::Join ? TweenStore::Placement::Join
                                                          : TweenStore::Placement::Insert;
        s.Add(seq, *r, where, time);
    });
}

Sequence& Sequence::Append(const Tween& tween) {
    Add(tween, Placement::Append, 0.0f);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Add(tween, Placement::Join, 0.0f);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    Add(tween, Placement::Insert, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    WithRecord(store, slot, generation,
               [&](TweenStore& s, const TweenRecord& seq) { s.AddInterval(seq, seconds); });
    return *this;
}

// Places the callback at the sequence's duration as it is now: after 2 s of content it goes at 2.
// If the sequence has ended, the callback is dropped without being run.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    WithRecord(store, slot, generation, [&](TweenStore& s, const TweenRecord& seq) {
        s.AddCallback(seq, std::move(callback), seq.cold.duration);
    });
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    WithRecord(store, slot, generation, [&](TweenStore& s, const TweenRecord& seq) {
        s.AddCallback(seq, std::move(callback), time);
    });
    return *this;
}

}  // namespace engine
