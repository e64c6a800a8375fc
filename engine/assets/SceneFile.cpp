/*
 * Reads a scene file into a list of root objects and writes such a list back, all or nothing both
 * ways. ReadScene turns a resource path into a file and hands it to ReadSceneFile; it does not use
 * the asset cache, so each call builds new objects.
 */
#include "engine/assets/SceneFile.h"

#include <system_error>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/ObjectTreeReader.h"
#include "engine/assets/ObjectTreeWriter.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<SceneRoots> ReadSceneFile(const AssetFile& file, const ComponentRegistry& registry) {
    auto json = ReadJsonFile(file);
    if (!json) {
        return std::nullopt;
    }
    const Json* roots = json->is_object() && json->contains("roots") ? &(*json)["roots"] : nullptr;
    if (!roots || !roots->is_array()) {
        file.Error("", R"(expected a scene: {"roots": [...]})");
        return std::nullopt;
    }
    ObjectTreeReader reader(file, registry);
    SceneRoots built;
    for (size_t i = 0; i < roots->size(); ++i) {
        // A root that cannot be built does not stop the loop, so the errors of later roots are
        // reported in the same run. The pointer uses the index in the file, which can differ from
        // the position in built.
        if (auto root = reader.Build((*roots)[i], "/roots/" + std::to_string(i))) {
            built.push_back(std::move(root));
        }
    }
    // Runs once, after the last root is built, so that a field in /roots/0 can refer to an object
    // in /roots/1.
    reader.ReadFields();
    if (reader.Failed()) {
        reader.ReportErrors();
        return std::nullopt;
    }
    // An empty "roots" array gives an empty list, which is a valid scene and not the same as
    // nullopt.
    return built;
}

std::optional<SceneRoots> ReadScene(std::string_view resourcePath) {
    std::string error;
    const auto path = Resources::FilePath(resourcePath, SCENE_EXTENSION, error);
    if (path.empty()) {
        Log::Error("cannot load the scene: " + error);
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("cannot load the scene '" + std::string(resourcePath) + "': no file " +
                   path.string());
        return std::nullopt;
    }
    return ReadSceneFile(AssetFile{std::string(resourcePath), path});
}

bool SaveScene(const std::vector<const SceneObject*>& roots, const std::filesystem::path& file) {
    // One pointer per root in the same order, "/roots/0", "/roots/1" and so on, so a logged error
    // names the place the field would have in the file.
    std::vector<std::string> pointers;
    for (size_t i = 0; i < roots.size(); ++i) {
        pointers.push_back("/roots/" + std::to_string(i));
    }
    std::vector<std::string> errors;
    auto trees = WriteObjectTrees(roots, pointers, errors);
    if (!errors.empty()) {
        for (const auto& error : errors) {
            Log::Error(file.string() + ": cannot save: " + error);
        }
        return false;
    }
    OrderedJson json = OrderedJson::object();
    json["roots"] = OrderedJson::array();
    for (auto& tree : trees) {
        json["roots"].push_back(std::move(tree));
    }
    return WriteJsonFile(file, std::move(json));
}

}  // namespace engine
