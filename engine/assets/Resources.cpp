#include "engine/assets/Resources.h"

#include <exception>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct LoaderEntry {
    std::string extension;
    AssetLoader loader;
    const std::type_info* makes = nullptr;
};

struct ResourceState {
    std::optional<std::filesystem::path> root;
    std::optional<std::filesystem::path> defaultRoot;
    std::vector<LoaderEntry> loaders;
    // By file: resource path plus extension.
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
    // Files being loaded now, to refuse assets that refer back to themselves.
    std::set<std::string, std::less<>> loading;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

struct Lookup {
    std::shared_ptr<Asset> accepted;
    std::shared_ptr<Asset> first;  // the first asset found, accepted or not
    bool anyFile = false;
    std::string error;  // why nothing could be found or loaded
};

std::shared_ptr<Asset> RunLoader(const AssetLoader& loader, const AssetFile& file) {
    try {
        return loader(file);
    } catch (const std::exception& error) {
        file.Error("", std::string("cannot load: ") + error.what());
        return nullptr;
    }
}

// Loader indices, those that make the wanted type first, the others in registration order.
std::vector<size_t> LoaderOrder(const std::vector<LoaderEntry>& loaders,
                                const std::type_info* wanted) {
    std::vector<size_t> order;
    order.reserve(loaders.size());
    for (size_t i = 0; i < loaders.size(); ++i) {
        if (wanted && loaders[i].makes && *loaders[i].makes == *wanted) {
            order.push_back(i);
        }
    }
    for (size_t i = 0; i < loaders.size(); ++i) {
        if (!(wanted && loaders[i].makes && *loaders[i].makes == *wanted)) {
            order.push_back(i);
        }
    }
    return order;
}

Lookup Find(std::string_view path, const std::type_info* wanted,
            const std::function<bool(const Asset&)>& accept) {
    Lookup result;
    if (std::string why = CheckResourcePath(path); !why.empty()) {
        result.error = "'" + std::string(path) + "': " + why;
        return result;
    }
    ResourceState& state = State();
    // Cached files first, without touching the file system.
    for (const auto& entry : state.loaders) {
        const std::string key = std::string(path) + entry.extension;
        if (auto it = state.cache.find(key); it != state.cache.end() && accept(*it->second)) {
            result.accepted = it->second;
            return result;
        }
    }
    const std::filesystem::path root = Resources::Root();
    // By index: a loader may load other assets (and in theory register loaders).
    for (const size_t i : LoaderOrder(state.loaders, wanted)) {
        if (i >= state.loaders.size()) {
            continue;
        }
        const std::string key = std::string(path) + state.loaders[i].extension;
        std::shared_ptr<Asset> asset;
        if (auto it = state.cache.find(key); it != state.cache.end()) {
            asset = it->second;
        } else {
            std::error_code ec;
            const std::filesystem::path file = root / key;
            if (!std::filesystem::is_regular_file(file, ec)) {
                continue;
            }
            result.anyFile = true;
            if (state.loading.contains(key)) {
                result.error = "'" + key + "' refers back to itself (it is still being loaded)";
                continue;
            }
            const AssetLoader loader = state.loaders[i].loader;
            state.loading.insert(key);
            asset = RunLoader(loader, AssetFile{std::string(path), file});
            state.loading.erase(key);
            if (!asset) {
                if (result.error.empty()) {
                    result.error = "the asset '" + std::string(path) + "' could not be loaded";
                }
                continue;
            }
            asset->SetResourcePath(std::string(path));
            state.cache[key] = asset;
        }
        result.anyFile = true;
        if (!result.first) {
            result.first = asset;
        }
        if (accept(*asset)) {
            result.accepted = asset;
            return result;
        }
    }
    if (!result.anyFile) {
        result.error = "no asset at resource path '" + std::string(path) + "'";
    }
    return result;
}

}  // namespace

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path, const std::type_info& wanted,
                                            const std::function<bool(const Asset&)>& accept) {
    Lookup found = Find(path, &wanted, accept);
    if (found.accepted) {
        return found.accepted;
    }
    if (found.first) {
        const Asset& other = *found.first;
        Log::Error("Resources: '" + std::string(path) + "' is a " + TypeDisplayName(typeid(other)) +
                   ", not a " + TypeDisplayName(wanted));
    } else if (!found.anyFile) {
        Log::Error("Resources: cannot load " + TypeDisplayName(wanted) + ": " + found.error +
                   " (content root " + Root().string() + ")");
    } else {
        // The broken file has said what is wrong with it.
        Log::Error("Resources: cannot load " + TypeDisplayName(wanted) + ": " + found.error);
    }
    return nullptr;
}

std::shared_ptr<Asset> Resources::LoadForReference(std::string_view path,
                                                   const std::type_info& wanted,
                                                   std::string& error) {
    Lookup found = Find(path, &wanted, [&](const Asset& asset) { return typeid(asset) == wanted; });
    if (found.accepted) {
        return found.accepted;
    }
    if (found.first) {
        return found.first;
    }
    error = found.error;
    return nullptr;
}

void Resources::RegisterLoader(std::string extension, AssetLoader loader,
                               const std::type_info* makes) {
    auto& loaders = State().loaders;
    for (auto& entry : loaders) {
        if (entry.extension == extension) {
            entry.loader = std::move(loader);
            entry.makes = makes;
            return;
        }
    }
    loaders.push_back({std::move(extension), std::move(loader), makes});
}

bool Resources::HasLoader(std::string_view extension) {
    for (const auto& entry : State().loaders) {
        if (entry.extension == extension) {
            return true;
        }
    }
    return false;
}

void Resources::SetRoot(std::filesystem::path root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        Log::Warning("Resources: the content root " + root.string() + " is not a folder");
    }
    State().root = std::move(root);
}

std::filesystem::path Resources::Root() {
    ResourceState& state = State();
    if (state.root) {
        return *state.root;
    }
    if (!state.defaultRoot) {
        state.defaultRoot = DefaultRoot();
    }
    return *state.defaultRoot;
}

std::filesystem::path Resources::DefaultRoot() {
    std::error_code ec;
#ifdef PW_SOURCE_CONTENT_DIR
    const std::filesystem::path source(PW_SOURCE_CONTENT_DIR);
    if (std::filesystem::is_directory(source, ec)) {
        return source;
    }
#endif
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "content";
    }
    const std::filesystem::path folder = executable.parent_path();
    const std::filesystem::path installed =
        folder.parent_path() / "share" / "piecewise" / "content";
    if (std::filesystem::is_directory(installed, ec)) {
        return installed;
    }
    return folder / "content";
}

std::filesystem::path Resources::FilePath(std::string_view path, std::string_view extension,
                                          std::string& error) {
    if (std::string why = CheckResourcePath(path); !why.empty()) {
        error = "'" + std::string(path) + "': " + why;
        return {};
    }
    return Root() / (std::string(path) + std::string(extension));
}

std::vector<std::shared_ptr<Asset>> Resources::CachedAssets() {
    std::vector<std::shared_ptr<Asset>> assets;
    for (const auto& [key, asset] : State().cache) {
        assets.push_back(asset);
    }
    return assets;
}

size_t Resources::CachedCount() {
    return State().cache.size();
}

size_t Resources::UnloadUnusedAssets() {
    auto& cache = State().cache;
    size_t dropped = 0;
    bool again = true;
    while (again) {
        again = false;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
                ++dropped;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

void Resources::ClearCache() {
    // Moved out first: destroying an asset may release others.
    auto dropped = std::move(State().cache);
    State().cache.clear();
    dropped.clear();
}

void Resources::Reset() {
    ClearCache();
    ResourceState& state = State();
    state.root.reset();
    state.defaultRoot.reset();
    state.loaders.clear();
    state.loading.clear();
}

}  // namespace engine
