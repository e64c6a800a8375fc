#pragma once

namespace engine {
class SceneObject;
}

namespace app {

// --view-time on a window asset: opens the window the way the window manager would, with
// the info its type is shown with (an end of level with no coins, a revive at 45 %).
// The coin bar and the skip button slide in, a transition plays.
void ShowWindowForView(engine::SceneObject& copy);

}  // namespace app
