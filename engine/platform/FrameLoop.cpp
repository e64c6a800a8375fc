/*
 * Blocks the caller, repeating frames until one returns false, then finishes.
 */
#include "engine/platform/FrameLoop.h"

namespace engine {

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

}  // namespace engine
