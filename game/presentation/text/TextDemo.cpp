/*
 * Runs two things side by side: a routine that changes the word and toggles the announcer, and a
 * per-frame sway of the glyphs' parent. They share the parent's rotation, which the routine zeroes
 * before each layout and Update() sets again. The sway's clock runs on across words.
 */
#include "game/presentation/text/TextDemo.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void TextDemo::Visit(engine::FieldVisitor& v) {
    v.Field("string3D", string3D);
    v.Field("announcer", announcer);
    v.Field("words", words);
    v.Field("wordSeconds", wordSeconds);
    v.Field("shownSeconds", shownSeconds);
    v.Field("swayDegrees", swayDegrees);
    v.Field("swaySeconds", swaySeconds);
}

void TextDemo::Start() {
    StartRoutine(Cycle());
}

void TextDemo::Update() {
    elapsed += engine::Time::DeltaTime();
    if (string3D && string3D->meshParentTransform && swaySeconds > 0.0f) {
        // With 15 degrees and 6 seconds the angle is 15 at 1.5 s, 0 at 3 s and -15 at 4.5 s.
        const float angle = swayDegrees * std::sin(elapsed * 2.0f * engine::Math::PI / swaySeconds);
        string3D->meshParentTransform->SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
}

engine::Routine TextDemo::Cycle() {
    size_t index = 0;
    while (true) {
        if (string3D && !words.empty()) {
            // The word is laid out unturned; the sway turns it afterwards.
            if (string3D->meshParentTransform) {
                string3D->meshParentTransform->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            }
            string3D->SetString(words[index % words.size()]);
            ++index;
        }
        if (announcer) {
            announcer->Show();
        }
        co_await engine::WaitSeconds{shownSeconds};
        if (announcer) {
            announcer->Hide();
        }
        // Waits out the rest of the period, 4 - 2.5 = 1.5 s by default; if shownSeconds is the
        // longer one, it alone sets the pace.
        co_await engine::WaitSeconds{wordSeconds > shownSeconds ? wordSeconds - shownSeconds
                                                                : 0.0f};
    }
}

}  // namespace game
