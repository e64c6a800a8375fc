/*
 * Stores named floats, colours and textures in three lists that are searched from the front.
 * Setting a name overwrites its entry or appends a new one, so a name occurs at most once per list
 * and entries keep the order in which they were first set. That order counts in the defaulted
 * comparison.
 */
#include "engine/render/MaterialProperties.h"

#include <algorithm>

namespace engine {

namespace {

template <typename T>
auto Find(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(),
                        [name](const auto& p) { return p.first == name; });
}

// The const twin of the overload above, needed by the getters, whose lists are const.
template <typename T>
auto Find(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(),
                        [name](const auto& p) { return p.first == name; });
}

template <typename T>
void Set(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    auto it = Find(list, name);
    if (it != list.end()) {
        it->second = std::move(value);
    } else {
        // The name is copied into a string, since the characters behind a string_view may not
        // outlive the call.
        list.emplace_back(std::string(name), std::move(value));
    }
}

}  // namespace

void MaterialProperties::SetFloat(std::string_view name, float value) {
    Set(floats, name, value);
}

void MaterialProperties::SetColor(std::string_view name, const Color& value) {
    Set(colors, name, value);
}

void MaterialProperties::SetTexture(std::string_view name,
                                    std::shared_ptr<const GpuTexture> texture) {
    // Returning here keeps null pointers out of the list; removing a name that is not set does
    // nothing.
    if (texture == nullptr) {
        auto it = Find(textures, name);
        if (it != textures.end()) {
            textures.erase(it);
        }
        return;
    }
    Set(textures, name, std::move(texture));
}

std::optional<float> MaterialProperties::GetFloat(std::string_view name) const {
    auto it = Find(floats, name);
    return it == floats.end() ? std::nullopt : std::optional<float>(it->second);
}

std::optional<Color> MaterialProperties::GetColor(std::string_view name) const {
    auto it = Find(colors, name);
    return it == colors.end() ? std::nullopt : std::optional<Color>(it->second);
}

// The pointer is borrowed: it stays valid only while this entry or another owner holds the
// texture.
const GpuTexture* MaterialProperties::GetTexture(std::string_view name) const {
    auto it = Find(textures, name);
    return it == textures.end() ? nullptr : it->second.get();
}

}  // namespace engine
