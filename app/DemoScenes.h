#pragma once

#include <string>
#include <vector>

namespace app {

// The demo scenes of the presentation tools, by their --scene names.
const std::vector<std::string>& DemoSceneNames();
// The resource path of a demo scene ("Scenes/Text" for "text"); empty for an unknown name.
std::string DemoScenePath(const std::string& name);
// Makes the demo scene the only scene of the build list and loads it. False, with a printed
// message, when it cannot be loaded.
bool LoadDemoScene(const std::string& name);

}  // namespace app
