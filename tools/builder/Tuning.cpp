#include "tools/builder/Tuning.h"

#include "tools/builder/Curves.h"
#include "tools/content/ChunkModel.h"

namespace content::builder {

engine::Color UnfilledPartColor() {
    return {0.80f, 0.82f, 0.87f, 1.0f};
}

void TuneLevel(game::Level& level, const std::shared_ptr<engine::Prefab>& winEffect) {
    // A neighbouring slot is about one unit away: a part gets there in an eighth of a second.
    level.changeObjectsSpeed = 8.0f;
    level.changeObjectCurve = Curves::EaseOut();
    level.minDistanceForSuccessSwipe = 0.3f;
    level.fixedColor = UnfilledPartColor();
    // The board pops in, and shrinks away quicker than it came.
    level.showObjectAnimationInfo = Animation(0.4f, Curves::BackOut(), 0.1f);
    level.hideObjectAnimationInfo = Animation(0.25f, Curves::EaseIn());
    // After a win the object whirls at up to two turns a second and winds down to a slow
    // turntable spin; the curve ends where the steady speed takes over.
    level.fastRotateSpeed = 720.0f;
    level.rotateSpeed = 45.0f;
    level.fastRotateAnimationInfo =
        Animation(1.2f, Curves::DecayTo(level.rotateSpeed / level.fastRotateSpeed));
    level.winEffectGenerationInfos.clear();
    if (winEffect) {
        game::EffectGenerateInfo confetti;
        confetti.effect = winEffect;
        confetti.delay = 0.35f;  // when the parts have closed up
        level.winEffectGenerationInfos.push_back(std::move(confetti));
    }
    // The chunks are sized for these gaps.
    level.xDistanceBetweenParts = DEFAULT_LEVEL_GAP;
    level.yDistanceBetweenParts = DEFAULT_LEVEL_GAP;
    level.endPartAnimationInfo = Animation(0.35f, Curves::EaseInOut(), 0.05f);
    // A pressed part lifts a little; a released one settles back to its size.
    level.endUpScale = 1.08f;
    level.upScaleAnimationInfo = Animation(0.12f, Curves::EaseOut());
    level.endDownScale = 1.0f;
    level.downScaleAnimationInfo = Animation(0.15f, Curves::EaseOut());
}

void TuneObjectPartSettings(game::ObjectPartSettings& settings) {
    settings.fillAnimationInfo = Animation(0.35f, Curves::EaseOut());
    settings.bounceScale = 1.15f;
    settings.normalScale = 1.0f;
    settings.bounceScaleAnimationInfo = Animation(0.12f, Curves::EaseOut());
    settings.normalScaleAnimationInfo = Animation(0.2f, Curves::BackOut());
}

game::AnimationInfo WinRotationAnimation(const AnimationTiming& timing) {
    return Animation(timing.duration, Curves::EaseInOut(), timing.delay);
}

game::AnimationInfo WinRiseAnimation(const AnimationTiming& timing) {
    return Animation(timing.duration, Curves::BackOut(), timing.delay);
}

DecorationMotion MotionOfDecoration(std::string_view name) {
    // Slow enough to stay on screen for a level or two; the background picks a random
    // point in each range.
    DecorationMotion motion;
    motion.minRotateSpeed = {-4, -20, -4};
    motion.maxRotateSpeed = {4, 20, 4};
    motion.minMoveSpeed = {-0.06f, -0.02f, 0};
    motion.maxMoveSpeed = {0.06f, 0.02f, 0};
    motion.minStartEulerAngles = {-10, 0, -10};
    motion.maxStartEulerAngles = {10, 360, 10};
    if (name == "balloon" || name == "bubble") {
        // Float upward, swaying.
        motion.minMoveSpeed = {-0.04f, 0.05f, 0};
        motion.maxMoveSpeed = {0.04f, 0.12f, 0};
        motion.minRotateSpeed = {-3, -10, -6};
        motion.maxRotateSpeed = {3, 10, 6};
    } else if (name == "leaf" || name == "snowflake") {
        // Drift down, tumbling.
        motion.minMoveSpeed = {-0.05f, -0.12f, 0};
        motion.maxMoveSpeed = {0.05f, -0.05f, 0};
        motion.minRotateSpeed = {-25, -40, -25};
        motion.maxRotateSpeed = {25, 40, 25};
        motion.minStartEulerAngles = {0, 0, 0};
        motion.maxStartEulerAngles = {360, 360, 360};
    } else if (name == "cloud") {
        // Sail sideways, barely turning.
        motion.minMoveSpeed = {0.03f, -0.005f, 0};
        motion.maxMoveSpeed = {0.08f, 0.005f, 0};
        motion.minRotateSpeed = {0, -3, 0};
        motion.maxRotateSpeed = {0, 3, 0};
        motion.minStartEulerAngles = {0, -15, 0};
        motion.maxStartEulerAngles = {0, 15, 0};
    } else if (name == "star") {
        // Twinkle in place.
        motion.minMoveSpeed = {-0.01f, -0.01f, 0};
        motion.maxMoveSpeed = {0.01f, 0.01f, 0};
        motion.minRotateSpeed = {0, 30, -8};
        motion.maxRotateSpeed = {0, 60, 8};
        motion.minStartEulerAngles = {0, 0, -15};
        motion.maxStartEulerAngles = {0, 360, 15};
    }
    return motion;
}

}  // namespace content::builder
