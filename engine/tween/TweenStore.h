#pragma once

// The tween library's storage and stepping, shared by the manager and the handles. Not
// for use outside engine/tween.

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Identity.h"
#include "engine/tween/InlineSetter.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine::detail {

inline constexpr std::uint32_t NO_SLOT = 0xffffffffu;

using AnySetter = std::variant<TweenSetter<float>, TweenSetter<Vector2>, TweenSetter<Vector3>,
                               TweenSetter<Vector4>, TweenSetter<Color>, DirectSetter>;
using AnyGetter = std::variant<TweenGetter<float>, TweenGetter<Vector2>, TweenGetter<Vector3>,
                               TweenGetter<Vector4>, TweenGetter<Color>>;

// A tween value as four floats (unused ones left alone).
template <TweenValue T>
void StoreValue(const T& value, float out[4]) {
    if constexpr (std::is_same_v<T, float>) {
        out[0] = value;
    } else if constexpr (std::is_same_v<T, Color>) {
        out[0] = value.r;
        out[1] = value.g;
        out[2] = value.b;
        out[3] = value.a;
    } else {
        for (int i = 0; i < T::length(); ++i) {
            out[i] = value[i];
        }
    }
}

enum class RecordState : std::uint8_t { Free, Alive, Dead };
enum class RecordKind : std::uint8_t { Tween, Sequence };

// One entry of a sequence's timeline: a tween or a callback.
struct SequenceChild {
    double start = 0.0;            // position in the sequence
    double span = 0.0;             // play time of the tween, loops included; 0 for callbacks
    std::uint32_t slot = NO_SLOT;  // the tween, or NO_SLOT for a callback
    std::function<void()> callback;
    bool done = false;  // reached in the current pass
};

// The state and flags of a record: four bytes, which the step reads as one word to test
// the common case at once.
struct HotHead {
    RecordState state = RecordState::Free;
    RecordKind kind = RecordKind::Tween;
    std::uint8_t ease = static_cast<std::uint8_t>(Ease::OutQuad);
    bool started : 1 = false;  // past the delay (a tween has read its start value)
    bool nested : 1 = false;   // driven by a sequence
    bool unscaled : 1 = false;
    bool hasLink : 1 = false;
    bool hasOnUpdate : 1 = false;
    bool simple : 1 = false;  // one loop, a named ease and a duration: the short path
    bool spare0 : 1 = false;  // named and zeroed, so that the word is well defined
    bool spare1 : 1 = false;
};

static_assert(sizeof(HotHead) == 4);

// What a step of a plain tween touches, in one cache line.
struct alignas(64) HotRecord : HotHead {
    AnySetter setter;
    double time = 0.0;  // seconds stepped, delay included (inside a sequence: its own play)
    float delay = 0.0f;
    float inverseDuration = 0.0f;
};

static_assert(sizeof(HotRecord) == 64, "a step's record stays in one cache line");

inline std::uint32_t HeadBits(const HotHead& head) {
    return std::bit_cast<std::uint32_t>(head);
}

// The bits a record for the step's short path has (alive, a tween of its own, started, one
// loop, no link), and the mask of those that count: the ease and the other flags may be
// anything. Made from HotHead values, so they follow the compiler's bit-field layout; at run
// time, because not every compiler can bit_cast bit-fields in a constant expression.
struct ShortPathTest {
    std::uint32_t mask = std::bit_cast<std::uint32_t>(HotHead{.state = RecordState{0xff},
                                                              .kind = RecordKind{0xff},
                                                              .ease = 0,
                                                              .started = true,
                                                              .nested = true,
                                                              .hasLink = true,
                                                              .simple = true});
    std::uint32_t bits = std::bit_cast<std::uint32_t>(HotHead{.state = RecordState::Alive,
                                                              .kind = RecordKind::Tween,
                                                              .ease = 0,
                                                              .started = true,
                                                              .simple = true});

    bool operator()(const HotHead& head) const { return (HeadBits(head) & mask) == bits; }
};

struct TweenValues {
    float from[4] = {};
    float to[4] = {};
};

struct ColdRecord {
    std::uint32_t generation = 0;  // bumped when the record dies; handles compare it
    std::int32_t loops = 1;        // -1: endless
    LoopType loopType = LoopType::Restart;
    float duration = 0.0f;  // of one pass
    bool useCurve = false;
    std::uint8_t updateEpoch = 0;  // changed by every OnUpdate, so a running one is not restored
    std::uint8_t completeEpoch = 0;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    AnyGetter getter;
    AnimationCurve curve;
    std::weak_ptr<const void> link;
    TweenId id = nullptr;
    TweenId target = nullptr;

    // Sequences only.
    std::vector<SequenceChild> children;
    double lastInsert = 0.0;  // where the last appended or inserted tween was placed
    std::int32_t cycle = 0;   // current pass
    bool locked = false;      // has stepped: the timeline no longer changes
};

// A tween or a sequence: its three parts, which live in parallel arrays.
struct TweenRecord {
    HotRecord& hot;
    TweenValues& values;
    ColdRecord& cold;
    std::uint32_t slot;

    bool Alive() const { return hot.state == RecordState::Alive; }
    // Recomputes whether the short stepping path applies.
    void Refresh() const {
        hot.simple = cold.loops == 1 && !cold.useCurve && cold.duration > 0.0f;
        hot.inverseDuration = cold.duration > 0.0f ? 1.0f / cold.duration : 0.0f;
    }
};

class TweenStore {
  public:
    static constexpr std::uint32_t CHUNK_SIZE = 256;

    enum class Placement { Append, Join, Insert };

    TweenStore() = default;
    TweenStore(const TweenStore&) = delete;
    TweenStore& operator=(const TweenStore&) = delete;

    // Holds records in place while user code may run; the last scope out frees the dead.
    class Scope {
      public:
        explicit Scope(TweenStore& store) : store(store) { ++store.depth; }
        ~Scope() {
            if (--store.depth == 0) {
                store.Collect();
            }
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        TweenStore& store;
    };

    TweenRecord At(std::uint32_t slot) const {
        Chunk& chunk = *chunks[slot / CHUNK_SIZE];
        const std::uint32_t i = slot % CHUNK_SIZE;
        return {chunk.hot[i], chunk.values[i], chunk.cold[i], slot};
    }
    // The live record, or nothing once it has ended.
    std::optional<TweenRecord> Find(std::uint32_t slot, std::uint32_t generation) const;

    TweenRecord NewRecord(RecordKind kind);

    void Update(float deltaTime, float unscaledDeltaTime);
    // Silently, with a sequence's tweens.
    void Kill(const TweenRecord& record);
    void Complete(const TweenRecord& record);
    int KillMatching(TweenId idOrTarget, bool complete);
    int CompleteMatching(TweenId idOrTarget);
    bool IsTweening(TweenId idOrTarget) const;
    std::size_t ActiveCount() const;
    void KillAll();

    void Add(const TweenRecord& sequence, const TweenRecord& tween, Placement placement,
             double time);
    void AddCallback(const TweenRecord& sequence, std::function<void()> callback, double time);
    void AddInterval(const TweenRecord& sequence, double seconds);

  private:
    struct Chunk {
        std::array<HotRecord, CHUNK_SIZE> hot;
        std::array<TweenValues, CHUNK_SIZE> values;
        std::array<ColdRecord, CHUNK_SIZE> cold;
    };

    void StepTween(const TweenRecord& tween, double deltaTime);
    void StepSequence(const TweenRecord& sequence, double deltaTime);
    bool PlaySequence(const TweenRecord& sequence, double elapsed);
    bool PlayForward(const TweenRecord& sequence, double position);
    bool PlayBackward(const TweenRecord& sequence, double position);
    bool BeginPass(const TweenRecord& sequence);
    bool Snap(const TweenRecord& sequence, bool toEnd);
    void CompleteSequence(const TweenRecord& sequence);
    void Finish(const TweenRecord& record);
    bool CanChange(const TweenRecord& sequence) const;
    void Collect();

    std::vector<std::unique_ptr<Chunk>> chunks;
    std::uint32_t used = 0;  // slots ever handed out
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> active;  // records on their own, in creation order
    std::vector<std::uint32_t> pendingFree;
    std::vector<std::uint32_t> releasing;
    int depth = 0;
    bool updating = false;
    bool collecting = false;
    bool dirty = false;  // active holds ended or nested records
};

}  // namespace engine::detail
