#pragma once

namespace engine {
class SceneObject;
}

namespace app {

// --view-time on a window asset: opens the window the way the window manager would, with
// the info its type is shown with (an end of level with no coins, a revive at 45 %).
// The coin bar and the skip button slide in, a transition plays.
void ShowWindowForView(engine::SceneObject& copy);

// Before the copy is made: a level manager that only knows the catalogue (it makes no
// level), so that the progress bar counts the run's levels as in play.
void PrepareViewScene();

}  // namespace app
