#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetFile.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileReferences.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Builds scene objects from the object entries of prefab and scene files (the format is in
// README.md) in two passes: Build makes every object and component, so that local ids
// resolve whatever their order in the file; ReadFields then reads the component fields.
// Nothing is placed in a scene: on failure the caller drops what was built.
class ObjectTreeReader {
  public:
    ObjectTreeReader(const AssetFile& file, const ComponentRegistry& registry)
        : file(file), registry(registry) {}

    // Pass one for the object at pointer (e.g. "/root") and its subtree.
    // Objects nest at most MAX_OBJECT_DEPTH deep; deeper is an error, not a stack overflow.
    static constexpr int MAX_OBJECT_DEPTH = 64;
    std::unique_ptr<SceneObject> Build(const Json& node, const std::string& pointer);
    // Pass two, once every tree of the file is built.
    void ReadFields();

    bool Failed() const { return !errors.empty(); }
    // Logs every error, each with the file and the JSON pointer of the bad field.
    void ReportErrors() const;

  private:
    struct PendingFields {
        Component* component;
        const Json* fields;
        std::string pointer;
    };

    void Fail(const std::string& pointer, std::string message);
    void TakeId(const Json& node, const std::string& pointer, Object& object);
    void ReadPlacement(const Json& node, const std::string& pointer, SceneObject& object);
    void BuildComponent(const Json& node, const std::string& pointer, SceneObject& object);
    void WarnUnknownFields(Component& component, const Json& fields, const std::string& pointer);

    const AssetFile& file;
    const ComponentRegistry& registry;
    LocalIds ids;
    std::vector<PendingFields> pending;
    std::vector<std::string> errors;
    int depth = 0;  // of the object being built
};

}  // namespace engine
