#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {
class WindowManager;
}

namespace content::builder {

// The window assets under Windows/ and the heads-up pieces under Hud/: every window type
// the game shows has exactly one asset, at Windows/<type name>, whose root carries a window
// of that type; every asset a window or piece names (sprites with their pictures, fonts,
// prefabs, materials) exists and every animation in a window's list is there. Returns the
// number of window assets looked at. The caller has pointed Resources at contentDir.
int CheckWindowAssets(const std::filesystem::path& contentDir, std::vector<std::string>& problems);

// The main scene's window list (WindowManager.windowsPrefabs): one window of every type the
// game shows. `file` is the scene file the list comes from.
void CheckWindowList(const game::WindowManager& manager, const std::string& file,
                     std::vector<std::string>& problems);

}  // namespace content::builder
