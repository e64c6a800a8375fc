#pragma once

namespace engine {
class SceneObject;
}

namespace app {

// --view-time on a window asset: opens the window the way the window manager would, with
// the info its type is shown with (an end of level with no coins, a revive at 45 %).
// Nothing for a prefab without a window.
void ShowWindowForView(engine::SceneObject& copy);

}  // namespace app
