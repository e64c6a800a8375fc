/*
 * Turns a JSON settings file into a registered settings object and back. Both directions run
 * through the object's own Visit, given a reader to load and a writer to save, so one field list
 * serves both. Loading stops at the first structural problem but reports the reader's field errors
 * together, and saving checks the collected fields before it writes.
 */
#include "engine/assets/SettingsFile.h"

#include "engine/assets/FieldNames.h"
#include "engine/assets/FileReferences.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<SettingsAsset> LoadSettingsFile(const AssetFile& file,
                                                const ComponentRegistry& registry) {
    auto json = ReadJsonFile(file);
    if (!json) {
        return nullptr;
    }
    if (!json->is_object()) {
        file.Error("", R"(expected a settings asset: {"type": "...", "fields": {...}})");
        return nullptr;
    }
    auto type = json->find("type");
    if (type == json->end() || !type->is_string()) {
        file.Error("/type", "expected the settings asset's type name");
        return nullptr;
    }
    auto asset = registry.CreateSettings(type->get<std::string>());
    if (!asset) {
        file.Error("/type", "unknown settings asset type '" + type->get<std::string>() + "'");
        return nullptr;
    }
    auto fields = json->find("fields");
    // A file without "fields" is valid: the asset keeps the values it was created with.
    if (fields == json->end()) {
        return asset;
    }
    if (!fields->is_object()) {
        file.Error("/fields", "expected an object");
        return nullptr;
    }
    // Unknown names only warn, so a file with a leftover field still loads.
    for (const auto& name :
         UnknownFieldNames(*fields, [&](FieldVisitor& visitor) { asset->Visit(visitor); })) {
        file.Warning("/fields", "the settings asset " + type->get<std::string>() +
                                    " has no field '" + name + "' (ignored)");
    }
    FileReferenceResolver resolver(nullptr);
    JsonFieldReader reader(*fields, resolver, "/fields");
    asset->Visit(reader);
    // One bad field rejects the whole asset, since Visit may have filled only some of the others.
    if (!reader.Errors().empty()) {
        for (const auto& error : reader.Errors()) {
            file.Error("", error);
        }
        return nullptr;
    }
    return asset;
}

bool SaveSettingsAsset(const SettingsAsset& asset, const std::filesystem::path& file) {
    Json fields = Json::object();
    FileReferenceEncoder encoder(nullptr);
    JsonFieldWriter writer(fields, encoder);
    // Visit is not const, but a writer only reads the fields.
    const_cast<SettingsAsset&>(asset).Visit(writer);
    // This has to follow Visit, which fills the fields, and precede the write, so that a refused
    // save leaves an existing file as it was.
    const auto problems = encoder.Problems(fields, "/fields");
    if (!problems.empty()) {
        for (const auto& problem : problems) {
            Log::Error(file.string() + ": cannot save: " + problem);
        }
        return false;
    }
    OrderedJson json = OrderedJson::object();
    json["type"] = std::string(asset.TypeName());
    json["fields"] = ToOrderedJson(fields);
    return WriteJsonFile(file, std::move(json));
}

}  // namespace engine
