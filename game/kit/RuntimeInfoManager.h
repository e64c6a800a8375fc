#pragma once

#include "engine/core/Routine.h"
#include "game/kit/RuntimeInfo.h"

namespace game {

// Gathers the device's run-time information once per run.
class RuntimeInfoManager {
  public:
    static inline bool isReady = false;
    static inline RuntimeInfo info;

    // Fills the information; the vendor identifier is taken from the stored record, or made
    // and stored once. The desktop has no advertising identifier, so it is ready at once.
    static engine::Routine initRoutine();
    static void Reset();
};

}  // namespace game
