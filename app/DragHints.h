#pragma once

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/board/Chunk.h"
#include "game/board/Level.h"

namespace app {

// --print-drags: whenever the board lies still and a player could drag, prints the drag the
// solver would make next, without making it, as points on the screen: the press, then each
// point the finger passes through to the release, as fractions of the screen's width and
// height from its top left. A player script (the browser test's touches) plays from them:
//
//   drag 1  from 0,1  to 1,1  at 0.3012,0.4701 0.5220,0.4701
//
// A line comes again only when the board or its place on the screen changed.
class DragHints : public engine::EngineSystem {
  public:
    DragHints(engine::Engine& engine, std::FILE* out) : engine(engine), out(out) {}
    void FrameEnd() override;

  private:
    engine::Engine& engine;
    std::FILE* out;
    engine::Handle<game::Level> level;
    game::PartColumns arrangement;
    std::vector<engine::Vector2> points;
    int printed = 0;
};

}  // namespace app
