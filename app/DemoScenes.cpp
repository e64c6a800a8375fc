/*
 * Keeps the table of demo scenes and loads one by its short name. The list of names and the path
 * lookup both read that one table, so a scene added there is accepted on the command line and can
 * be loaded.
 */
#include "app/DemoScenes.h"

#include <cstdio>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/scenes/SceneManager.h"

namespace app {

namespace {

const std::vector<std::pair<std::string, std::string>>& Scenes() {
    static const std::vector<std::pair<std::string, std::string>> scenes{
        {"text", "Scenes/Text"}, {"lines", "Scenes/Lines"}, {"pathfinding", "Scenes/Pathfinding"}};
    return scenes;
}

}  // namespace

// Built once, on the first call, in the order of the table. The reference stays valid because the
// list is static.
const std::vector<std::string>& DemoSceneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, path] : Scenes()) {
            list.push_back(name);
        }
        return list;
    }();
    return names;
}

std::string DemoScenePath(const std::string& name) {
    for (const auto& [known, path] : Scenes()) {
        if (known == name) {
            return path;
        }
    }
    return "";
}

bool LoadDemoScene(const std::string& name) {
    const std::string path = DemoScenePath(name);
    if (path.empty()) {
        std::fprintf(stderr, "piecewise: there is no demo scene '%s'\n", name.c_str());
        return false;
    }
    engine::SceneManager::SetBuildList({path});
    // Index 0 is the demo scene, the only entry in the list just set.
    if (!engine::SceneManager::LoadScene(0)) {
        std::fprintf(stderr, "piecewise: cannot load the scene %s from %s\n", path.c_str(),
                     engine::Resources::Root().string().c_str());
        return false;
    }
    return true;
}

}  // namespace app
