#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class BaseAnimation;

// A screen transition: plays its UI animations.
class Transition : public engine::Component {
    PW_COMPONENT(Transition)
  public:
    void Play();

    void Visit(engine::FieldVisitor& v) override;

    std::vector<engine::Handle<BaseAnimation>> animations;
};

}  // namespace game
