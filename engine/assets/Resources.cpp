/*
 * Finds, loads and caches assets by resource path, trying the path with each registered extension.
 * A lookup goes to the cache, then to assets kept aside after being dropped, and only then to a
 * loader, whose result is cached under path plus extension. UnloadUnusedAssets moves unheld assets
 * from the cache to the kept-aside list, where a byte budget evicts the oldest; a later lookup
 * brings them back together with what they refer to. All of this shares one state object without
 * locking, so calls must not overlap between threads. Loaders have to be registered before
 * anything can be found.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <exception>
#include <list>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <system_error>

#include "SourcePaths.h"
#include "engine/assets/AssetReferences.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The extension is appended to the path as it is, so it includes the dot. A null makes only means
// that the type is not known in advance: the loader still runs, but gets no preference and is not
// named in error messages.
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

    // Dropped assets kept aside, oldest first, within releasedBudget bytes.
    struct Released {
        std::string key;
        std::shared_ptr<Asset> asset;
        // Measured once when the asset is dropped, so that exactly the same amount is taken off
        // releasedBytes later.
        size_t bytes = 0;
    };
    std::list<Released> released;
    // List iterators stay valid while other entries come and go, which is why they can be stored
    // here.
    std::map<std::string, std::list<Released>::iterator, std::less<>> releasedByKey;
    // The way back from an asset pointer to its key, for following references from one kept-aside
    // asset to another.
    std::map<const Asset*, std::string> releasedKeyOf;
    // How many pointers the kept-aside assets hold to each asset.
    std::map<const Asset*, long> heldByReleased;
    // The sum of bytes over released; it has to change together with the list.
    size_t releasedBytes = 0;
    // Zero turns keeping aside off, and dropped assets are then let go at once.
    size_t releasedBudget = 0;
    bool keepDecodedPixels = true;
    std::vector<std::weak_ptr<const Texture>> freshPixels;
};

// Constructed on the first call, so it can be used from static initialisers in other source files.
ResourceState& State() {
    static ResourceState state;
    return state;
}

// Adds delta for each reference the asset holds. Entries that reach zero are erased, so the map
// lists just the assets that are held. A call with -1 must see the same references as the earlier
// call with 1, or the counts drift.
void CountReferences(std::map<const Asset*, long>& held, const Asset& asset, long delta) {
    ForEachAssetReference(asset, [&](const std::shared_ptr<Asset>& reference) {
        if ((held[reference.get()] += delta) == 0) {
            held.erase(reference.get());
        }
    });
}

// Takes an entry out of the list, both indexes, the byte total and the reference counts together.
// The list erase comes last, because the key and the asset are read from the entry until then and
// the asset may be destroyed with it. Returns the following entry.
std::list<ResourceState::Released>::iterator Forget(
    ResourceState& state, std::list<ResourceState::Released>::iterator it) {
    state.releasedBytes -= it->bytes;
    state.releasedByKey.erase(it->key);
    state.releasedKeyOf.erase(it->asset.get());
    CountReferences(state.heldByReleased, *it->asset, -1);
    return state.released.erase(it);
}

// With entries of 40, 30 and 50 bytes and a budget of 80, the total of 120 loses the oldest entry
// and stops at 80, since a total equal to the budget is allowed.
void EvictReleased(ResourceState& state) {
    while (state.releasedBytes > state.releasedBudget && !state.released.empty()) {
        Forget(state, state.released.begin());
    }
}

// Back into the cache, with the kept-aside assets it refers to.
void Revive(ResourceState& state, std::list<ResourceState::Released>::iterator it) {
    // The local pointer keeps the asset alive once its entry is gone. Forgetting it before
    // following its references also ends the recursion when assets refer to each other in a
    // circle. If a referenced asset stayed aside, it could be evicted while still in use, and the
    // next lookup would load a second copy.
    std::shared_ptr<Asset> asset = it->asset;
    state.cache[it->key] = asset;
    Forget(state, it);
    ForEachAssetReference(*asset, [&](const std::shared_ptr<Asset>& reference) {
        auto key = state.releasedKeyOf.find(reference.get());
        if (key != state.releasedKeyOf.end()) {
            Revive(state, state.releasedByKey.at(key->second));
        }
    });
}

// The cached asset of a file, taking it back from the kept-aside ones when it is there and
// accepted; nullptr when neither holds it.
std::shared_ptr<Asset> Cached(ResourceState& state, const std::string& key,
                              const std::function<bool(const Asset&)>& accept) {
    // A cached asset is returned without asking accept, so callers check it themselves. Only a
    // kept-aside asset is tested here, and one that is refused stays aside; an empty accept takes
    // whatever is there.
    if (auto it = state.cache.find(key); it != state.cache.end()) {
        return it->second;
    }
    if (auto it = state.releasedByKey.find(key); it != state.releasedByKey.end()) {
        if (!accept || accept(*it->second->asset)) {
            // Copied before Revive, which erases the entry that it points to.
            std::shared_ptr<Asset> asset = it->second->asset;
            Revive(state, it->second);
            return asset;
        }
    }
    return nullptr;
}

struct Lookup {
    std::shared_ptr<Asset> accepted;
    std::shared_ptr<Asset> first;  // the first asset found, accepted or not
    bool anyFile = false;
    std::string error;  // why nothing could be found or loaded
};

// Turns a standard exception into a logged error and nullptr. Find can then always take the key
// out of the loading set again; left there, the file would be refused from then on as referring to
// itself.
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
    // For loaders making A, B and A with A wanted, the order is 0, 2, 1: the partition is stable,
    // so registration order holds within both groups. With no wanted type nothing moves.
    std::vector<size_t> order(loaders.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_partition(order.begin(), order.end(), [&](size_t i) {
        return wanted && loaders[i].makes && *loaders[i].makes == *wanted;
    });
    return order;
}

// The files that would hold an asset of the wanted kind at path ("Skies/day.png"), or "".
std::string FilesOfKind(const ResourceState& state, std::string_view path,
                        const std::type_info* wanted) {
    std::string files;
    for (const auto& entry : state.loaders) {
        if (wanted && entry.makes && *entry.makes == *wanted) {
            files += (files.empty() ? "" : " or ") + std::string(path) + entry.extension;
        }
    }
    return files;
}

// Looks for an asset that accept takes, and otherwise reports the first one found or the reason
// there is none. The wanted type sets the order of loaders and the wording of errors, while accept
// alone decides, so accept must not be empty.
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
        if (auto asset = Cached(state, key, accept); asset && accept(*asset)) {
            result.accepted = std::move(asset);
            return result;
        }
    }
    const std::filesystem::path root = Resources::Root();
    // By index: a loader may load other assets (and in theory register loaders).
    for (const size_t i : LoaderOrder(state.loaders, wanted)) {
        // The order was fixed before the loop, and a loader that ran meanwhile may have left a
        // shorter list.
        if (i >= state.loaders.size()) {
            continue;
        }
        const std::string key = std::string(path) + state.loaders[i].extension;
        // With no accept, a kept-aside asset of another type comes back too. It can then serve as
        // the first one found instead of being loaded a second time.
        std::shared_ptr<Asset> asset = Cached(state, key, nullptr);
        if (!asset) {
            std::error_code ec;
            const std::filesystem::path file = root / key;
            // With the error code overload, a path that cannot be examined counts as no file
            // instead of throwing.
            if (!std::filesystem::is_regular_file(file, ec)) {
                continue;
            }
            if (state.loading.contains(key)) {
                // A sprite naming its picture by its own resource path asks for the picture,
                // not for itself: a file of another kind that is being loaded is no answer.
                if (wanted && state.loaders[i].makes && *state.loaders[i].makes != *wanted) {
                    continue;
                }
                result.anyFile = true;
                result.error = "'" + key + "' refers back to itself (it is still being loaded)";
                continue;
            }
            result.anyFile = true;
            // A copy, because registering a loader during the call could reallocate the list and
            // destroy the function while it runs.
            const AssetLoader loader = state.loaders[i].loader;
            // The key is marked only while its loader runs, so a nested lookup for the same file
            // ends in an error instead of endless recursion.
            state.loading.insert(key);
            asset = RunLoader(loader, AssetFile{std::string(path), file});
            state.loading.erase(key);
            if (!asset) {
                // An earlier reason, such as a reference back to itself, is more precise and is
                // kept.
                if (result.error.empty()) {
                    result.error = "the asset '" + std::string(path) + "' could not be loaded";
                }
                continue;
            }
            asset->SetResourcePath(std::string(path));
            // Cached even if accept refuses it below, so a later request for its real type needs
            // no second load. The key has the extension but the resource path does not, so two
            // files that differ only in extension share a path and still get separate entries.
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
        const std::string files = FilesOfKind(state, path, wanted);
        result.error = "no asset at resource path '" + std::string(path) + "'";
        // Names are collected only when wanted is set, so a non-empty list also guarantees that
        // wanted can be dereferenced.
        if (!files.empty()) {
            result.error += " for an " + TypeDisplayName(*wanted) + " (no file " + files + ")";
        }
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
    // An asset of the wrong type is reported before any loader's failure, even if another file at
    // the same path was broken.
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
    // Accepts the exact type only. An asset of another type, derived classes included, is still
    // returned but with error filled in, so callers must test the pointer and not the message.
    // Nullptr means that nothing was loaded at all.
    Lookup found = Find(path, &wanted, [&](const Asset& asset) { return typeid(asset) == wanted; });
    if (found.accepted) {
        return found.accepted;
    }
    if (found.first) {
        // The caller may take a base type; when it does not, this says why.
        const Asset& other = *found.first;
        const std::string files = FilesOfKind(State(), path, &wanted);
        error = "'" + std::string(path) + "' is of type " + TypeDisplayName(typeid(other)) +
                ", not " + TypeDisplayName(wanted) +
                (files.empty() ? std::string() : " (there is no file " + files + ")");
        return found.first;
    }
    error = found.error;
    return nullptr;
}

// A known extension keeps its place in the order and gets the new loader. Assets already cached
// from the old one stay as they are.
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

// The folder is used even after the warning. Cache keys do not contain the root, so assets loaded
// from the previous one are still returned until the cache is cleared.
void Resources::SetRoot(std::filesystem::path root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        Log::Warning("Resources: the content root " + root.string() + " is not a folder");
    }
    State().root = std::move(root);
}

// A root that was set wins. The default is worked out on first need and remembered, which saves
// repeating its file system checks on each lookup.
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
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, folder stays empty and the steps below do without it.
    const std::filesystem::path folder = ec ? std::filesystem::path() : executable.parent_path();
    // An installed game: its content beside its executable, never the source tree.
    if (!folder.empty()) {
        // For an executable in /opt/game/bin this tries the share folder under /opt/game first and
        // then /opt/game/bin/content.
        for (const std::filesystem::path& candidate :
             {folder.parent_path() / "share" / "piecewise" / "content", folder / "content"}) {
            if (std::filesystem::is_directory(candidate, ec)) {
                return candidate;
            }
        }
    }
#if defined(PW_SOURCE_CONTENT_DIR) && defined(PW_BINARY_DIR)
    // A program run from its build folder (the game while developing, the tests) reads the
    // source tree's content.
    const std::filesystem::path build(PW_BINARY_DIR);
    // Compares the paths as text. With a build folder /w/build, /w/build/tests gives "tests" and
    // qualifies, while /w/other gives "../other" and does not. An empty result means the paths
    // cannot be related.
    const std::string relative = folder.lexically_relative(build).generic_string();
    const std::filesystem::path source(PW_SOURCE_CONTENT_DIR);
    if (folder.empty() || (!relative.empty() && !relative.starts_with(".."))) {
        if (std::filesystem::is_directory(source, ec)) {
            return source;
        }
    }
#endif
    // The last resort is returned without checking that it exists; with no known executable it is
    // relative to the working directory.
    return folder.empty() ? std::filesystem::path("content") : folder / "content";
}

// Only the form of the path is checked, not whether the file exists. A refused path gives an empty
// result and sets error.
std::filesystem::path Resources::FilePath(std::string_view path, std::string_view extension,
                                          std::string& error) {
    if (std::string why = CheckResourcePath(path); !why.empty()) {
        error = "'" + std::string(path) + "': " + why;
        return {};
    }
    return Root() / (std::string(path) + std::string(extension));
}

// The returned pointers count as holders, so UnloadUnusedAssets drops none of these assets while
// the caller keeps the list. Kept-aside assets are not included.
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

// Returns how many assets left the cache, whether they were destroyed or kept aside. Assets that
// refer to each other in a circle hold one another and so stay cached.
size_t Resources::UnloadUnusedAssets() {
    ResourceState& state = State();
    auto& cache = state.cache;
    // An asset is unused when the only pointers to it besides the cache's are held by assets
    // dropped before it (a prefab's meshes) or kept aside.
    std::vector<ResourceState::Released> dropped;
    std::map<const Asset*, long> heldByDropped;
    size_t count = 0;
    const bool keep = state.releasedBudget > 0;
    bool again = true;
    // Repeats until a pass drops nothing, because a held asset may come before its holder in key
    // order. If b holds a, the first pass skips a and drops b, and the second drops a.
    while (again) {
        again = false;
        for (auto it = cache.begin(); it != cache.end();) {
            const Asset* asset = it->second.get();
            // One pointer is the cache's own. When assets are kept aside, dropped holders stay
            // alive and their pointers still count, so these are subtracted below; otherwise
            // erasing a holder lowers the count by itself.
            long holders = it->second.use_count() - 1;
            if (keep) {
                auto byDropped = heldByDropped.find(asset);
                holders -= byDropped == heldByDropped.end() ? 0 : byDropped->second;
                auto byReleased = state.heldByReleased.find(asset);
                holders -= byReleased == state.heldByReleased.end() ? 0 : byReleased->second;
            }
            if (holders <= 0) {
                if (keep) {
                    CountReferences(heldByDropped, *asset, 1);
                    dropped.push_back({it->first, it->second, EstimatedBytes(*asset)});
                }
                it = cache.erase(it);
                again = true;
                ++count;
            } else {
                ++it;
            }
        }
    }
    // Holders first, so that evicting the oldest lets go of what they hold.
    for (auto& entry : dropped) {
        // An asset larger than the whole budget would push out everything else and then itself. It
        // is skipped and let go when dropped goes out of scope.
        if (entry.bytes > state.releasedBudget) {
            continue;
        }
        CountReferences(state.heldByReleased, *entry.asset, 1);
        state.releasedBytes += entry.bytes;
        state.releasedKeyOf[entry.asset.get()] = entry.key;
        // Copied because the entry, key included, is moved into the list on the next line.
        const std::string key = entry.key;
        state.releasedByKey[key] = state.released.insert(state.released.end(), std::move(entry));
    }
    EvictReleased(state);
    return count;
}

// A smaller budget evicts at once, without waiting for the next unload.
void Resources::SetReleasedCacheBytes(size_t bytes) {
    State().releasedBudget = bytes;
    EvictReleased(State());
}

// Releases nothing by itself; the setting is read when ReleaseFreshPixels runs.
void Resources::SetKeepDecodedPixels(bool keep) {
    State().keepDecodedPixels = keep;
}

bool Resources::KeepsDecodedPixels() {
    return State().keepDecodedPixels;
}

// Stored as a weak pointer, so waiting here neither keeps a texture alive nor makes it look used
// to UnloadUnusedAssets.
void Resources::HoldFreshPixels(const std::shared_ptr<const Texture>& texture) {
    State().freshPixels.push_back(texture);
}

void Resources::ReleaseFreshPixels() {
    ResourceState& state = State();
    if (!state.keepDecodedPixels) {
        for (const auto& fresh : state.freshPixels) {
            if (const auto texture = fresh.lock()) {
                texture->ReleasePixels();
            }
        }
    }
    // Cleared even when pixels are kept, so switching the setting off later does not reach
    // textures from before this call.
    state.freshPixels.clear();
}

size_t Resources::ReleasedCacheBytes() {
    return State().releasedBudget;
}

size_t Resources::ReleasedCount() {
    return State().released.size();
}

size_t Resources::ReleasedBytes() {
    return State().releasedBytes;
}

namespace {

// With the kept-aside assets it refers to.
void ForgetWithReferences(ResourceState& state, std::list<ResourceState::Released>::iterator it) {
    // Holds the asset while its references are followed, since Forget may drop the last other
    // pointer. As the entry is already gone by then, circular references end.
    const std::shared_ptr<Asset> asset = it->asset;
    Forget(state, it);
    ForEachAssetReference(*asset, [&](const std::shared_ptr<Asset>& reference) {
        auto key = state.releasedKeyOf.find(reference.get());
        if (key != state.releasedKeyOf.end()) {
            ForgetWithReferences(state, state.releasedByKey.at(key->second));
        }
    });
}

}  // namespace

// Makes the next load of the path read its files again, unless the asset is in the cache, which is
// not touched. The path has no extension, so each registered one is tried.
bool Resources::DropReleased(std::string_view path) {
    ResourceState& state = State();
    bool any = false;
    for (const auto& entry : state.loaders) {
        auto it = state.releasedByKey.find(std::string(path) + entry.extension);
        if (it != state.releasedByKey.end()) {
            ForgetWithReferences(state, it->second);
            any = true;
        }
    }
    return any;
}

void Resources::ClearCache() {
    ResourceState& state = State();
    // Moved out first: destroying an asset may release others.
    auto dropped = std::move(state.cache);
    auto released = std::move(state.released);
    // A moved-from container may still have contents, so both are cleared explicitly. By the time
    // assets are destroyed below, the state is empty and consistent for any call their destructors
    // cause.
    state.cache.clear();
    state.released.clear();
    state.releasedByKey.clear();
    state.releasedKeyOf.clear();
    state.heldByReleased.clear();
    state.releasedBytes = 0;
    dropped.clear();
    released.clear();
}

// Also forgets the loaders, so they must be registered again before the next lookup can find a
// file.
void Resources::Reset() {
    ClearCache();
    ResourceState& state = State();
    state.root.reset();
    state.defaultRoot.reset();
    state.loaders.clear();
    state.loading.clear();
    state.releasedBudget = 0;
    state.keepDecodedPixels = true;
    state.freshPixels.clear();
}

}  // namespace engine
