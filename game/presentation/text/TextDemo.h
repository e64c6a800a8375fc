#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/presentation/text/Announcer.h"
#include "game/presentation/text/String3D.h"

namespace game {

// Drives the text demo scene: spells one word after another in 3D glyphs, sways the word,
// and shows and hides the announcer with every word.
class TextDemo : public engine::Component {
    PW_COMPONENT(TextDemo)
  public:
    void Visit(engine::FieldVisitor& v) override;

    // Editor-set.
    engine::Handle<String3D> string3D;
    engine::Handle<Announcer> announcer;
    std::vector<std::string> words;
    float wordSeconds = 4.0f;   // from one word to the next
    float shownSeconds = 2.5f;  // the announcer is shown this long with each word
    float swayDegrees = 15.0f;  // the word turns to and fro about y by this much
    float swaySeconds = 6.0f;   // one full sway

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine Cycle();

    float elapsed = 0.0f;
};

}  // namespace game
