#pragma once

#include "engine/core/Engine.h"
#include "engine/settings/StoredSettings.h"

namespace engine {

// Gives the current store's pending writes (kept while another process held it) a try at the
// end of every frame.
class PendingWritesSystem final : public EngineSystem {
  public:
    void FrameEnd() override { StoredSettings::Current().RetryPending(); }
};

}  // namespace engine
