/*
 * Turns a prefab file into a Prefab and back, all or nothing both ways. Loading has one
 * ObjectTreeReader build the tree and wraps it only if nothing failed; saving gathers every error
 * from WriteObjectTrees before any byte is written.
 */
#include "engine/assets/PrefabFile.h"

#include "engine/assets/ObjectTreeReader.h"
#include "engine/assets/ObjectTreeWriter.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Prefab> LoadPrefabFile(const AssetFile& file, const ComponentRegistry& registry) {
    auto json = ReadJsonFile(file);
    if (!json) {
        return nullptr;
    }
    if (!json->is_object() || !json->contains("root")) {
        file.Error("", R"(expected a prefab: {"root": {...}})");
        return nullptr;
    }
    ObjectTreeReader reader(file, registry);
    auto root = reader.Build((*json)["root"], "/root");
    // The objects have to exist before their fields are read, since a field may refer to an object
    // further down the tree.
    reader.ReadFields();
    if (reader.Failed() || !root) {
        reader.ReportErrors();
        return nullptr;
    }
    return std::make_shared<Prefab>(std::move(root));
}

bool SavePrefab(const SceneObject& root, const std::filesystem::path& file) {
    std::vector<std::string> errors;
    auto trees = WriteObjectTrees({&root}, {"/root"}, errors);
    if (!errors.empty()) {
        for (const auto& error : errors) {
            Log::Error(file.string() + ": cannot save: " + error);
        }
        return false;
    }
    OrderedJson json = OrderedJson::object();
    json["root"] = std::move(trees.front());
    return WriteJsonFile(file, std::move(json));
}

}  // namespace engine
