#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Identity.h"

namespace engine {

namespace detail {
class TweenStore;
}

enum class LoopType {
    Restart,      // every loop plays from the start value to the end value
    Yoyo,         // every second loop plays backwards
    Incremental,  // every loop continues from where the last one ended (tweens only)
};

// Common part of the Tween and Sequence handles. A handle is a cheap value: copies name
// the same tween, and every operation on a tween that has ended (or whose manager is
// gone) does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;

    // The tween has not ended (completed or killed) and its link, if any, is alive.
    bool IsActive() const;
    // Active and past its delay, so its value is being driven.
    bool IsPlaying() const;
    // Seconds of play without the delay, loops included; infinity for endless loops.
    float Duration() const;
    // Seconds played since the delay ended, loops included.
    float Elapsed() const;

    // Stops the tween. Killing never runs the completion; with complete it completes.
    // Tweens inside a sequence are driven by it and cannot be killed or completed alone.
    void Kill(bool complete = false);
    // Jumps to the end value (the end of the last loop; for endless loops the end of the
    // current one), runs the update callback and then the completion. A sequence plays
    // what is left of its current pass at once, callbacks included.
    void Complete();

    // Both name the same tween (or both name none).
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.slot == b.slot && a.generation == b.generation && !a.store.owner_before(b.store) &&
               !b.store.owner_before(a.store);
    }

  protected:
    TweenHandle(std::weak_ptr<detail::TweenStore> store, std::uint32_t slot,
                std::uint32_t generation)
        : store(std::move(store)), slot(slot), generation(generation) {}

    void SetDelayImpl(float seconds);
    void SetIdImpl(TweenId id);
    void SetTargetImpl(TweenId target);
    void SetUpdateImpl(bool unscaledTime);
    void SetLoopsImpl(int loops, LoopType type);
    void SetLinkImpl(std::weak_ptr<const void> life);
    void OnUpdateImpl(std::function<void()> callback);
    void OnCompleteImpl(std::function<void()> callback);

    std::weak_ptr<detail::TweenStore> store;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    friend class Sequence;
};

// A running tween of a value through a getter and a setter. The start value is read
// through the getter when the tween starts (after its delay); each step sets
// start + (end - start) * ease(elapsed / duration), and the natural end sets exactly the
// end value, then runs OnUpdate and OnComplete.
class Tween : public TweenHandle {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // The curve's value over 0..1 is the progress (its last key's time maps to the end).
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return *this;
    }
    Tween& SetId(TweenId id) {
        SetIdImpl(id);
        return *this;
    }
    Tween& SetTarget(TweenId target) {
        SetTargetImpl(target);
        return *this;
    }
    // True: advance on unscaled time (the game's time scale does not slow it).
    Tween& SetUpdate(bool unscaledTime) {
        SetUpdateImpl(unscaledTime);
        return *this;
    }
    // -1 loops forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return *this;
    }
    // Once the life token has expired the tween is killed at its next step without running
    // any callback, its getter and setter included: tweens of destroyed objects stop on their
    // own, so a linked tween's getter and setter may hold the object's address.
    Tween& SetLink(std::weak_ptr<const void> life) {
        SetLinkImpl(std::move(life));
        return *this;
    }
    Tween& OnUpdate(std::function<void()> callback) {
        OnUpdateImpl(std::move(callback));
        return *this;
    }
    Tween& OnComplete(std::function<void()> callback) {
        OnCompleteImpl(std::move(callback));
        return *this;
    }

  private:
    using TweenHandle::TweenHandle;
    friend class TweenManager;
};

// A timeline of tweens, pauses and callbacks. Tweens put into a sequence are driven by it
// from then on (no longer on their own). A sequence can be filled until its first step.
class Sequence : public TweenHandle {
  public:
    Sequence() = default;

    // Plays the tween after everything appended so far; the tween's own delay becomes a
    // pause in front of it.
    Sequence& Append(const Tween& tween);
    // Plays the tween together with the last appended or inserted one (plus its delay).
    Sequence& Join(const Tween& tween);
    // Plays the tween from the given time of the sequence (plus its delay).
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    Sequence& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return *this;
    }
    Sequence& SetId(TweenId id) {
        SetIdImpl(id);
        return *this;
    }
    Sequence& SetTarget(TweenId target) {
        SetTargetImpl(target);
        return *this;
    }
    Sequence& SetUpdate(bool unscaledTime) {
        SetUpdateImpl(unscaledTime);
        return *this;
    }
    // Restart and Yoyo; Incremental plays as Restart. A backward (yoyo) pass rewinds the
    // tweens without running callbacks.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return *this;
    }
    Sequence& SetLink(std::weak_ptr<const void> life) {
        SetLinkImpl(std::move(life));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        OnUpdateImpl(std::move(callback));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        OnCompleteImpl(std::move(callback));
        return *this;
    }

  private:
    using TweenHandle::TweenHandle;
    enum class Placement { Append, Join, Insert };
    void Add(const Tween& tween, Placement placement, float time);
    friend class TweenManager;
};

}  // namespace engine
