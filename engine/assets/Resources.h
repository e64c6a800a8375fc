#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetFile.h"
#include "engine/core/Asset.h"

namespace engine {

class Texture;

// Reads one file into an asset; nullptr after logging what is wrong (through AssetFile).
using AssetLoader = std::function<std::shared_ptr<Asset>(const AssetFile&)>;

// Loading content assets by resource path. The content root is the source tree's content/
// folder in development, else the installed data folder; SetRoot overrides it.
//
// A resource path has no extension: the file is the path plus the extension of one of the
// registered loaders, tried in registration order. When several files share a path
// ("UI/coin.png" and "UI/coin.sprite.json"), Load<T> returns the one that is a T.
//
// Loaded assets are cached by file: loading again returns the same pointer until
// UnloadUnusedAssets drops it (when nothing outside the cache holds it) or the cache is
// cleared. Errors are logged; the load returns nullptr and the caller decides.
//
// The state is process wide, like the engine's resource loading; Reset() puts it back to
// its start (no loaders, default root, empty cache) for tests.
class Resources {
  public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAsset(path, typeid(T), [](const Asset& asset) {
            if constexpr (std::is_base_of_v<T, Asset>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&asset) != nullptr;
            }
        }));
    }
    // The asset at path that accept takes; nullptr with a logged error.
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, const std::type_info& wanted,
                                            const std::function<bool(const Asset&)>& accept);

    // For asset references inside content files: the asset at path whose type is exactly
    // wanted, else the first one there (the caller checks the type). Nullptr with error
    // set when there is none; a file that exists but is broken has logged its own error.
    static std::shared_ptr<Asset> LoadForReference(std::string_view path,
                                                   const std::type_info& wanted,
                                                   std::string& error);

    // Loaders by file extension with its dot (".png", ".prefab.json"). Registering an
    // extension again replaces its loader and keeps its place in the order. A loader that
    // names the type it makes is tried first when that type is asked for, which spares a
    // look at the files of every other extension.
    static void RegisterLoader(std::string extension, AssetLoader loader,
                               const std::type_info* makes = nullptr);
    static bool HasLoader(std::string_view extension);

    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // The installed data folder beside the executable (../share/piecewise/content, or
    // content/ next to it); for a program inside its build folder, PW_SOURCE_CONTENT_DIR.
    // An installed game never reads the source tree compiled in.
    static std::filesystem::path DefaultRoot();

    // The file for a resource path and extension, after checking the path stays inside the
    // root. Empty with error set when the path is not acceptable.
    static std::filesystem::path FilePath(std::string_view path, std::string_view extension,
                                          std::string& error);

    // Cached assets of type T (settings assets "among the loaded objects").
    template <class T>
    static std::vector<std::shared_ptr<T>> FindLoaded() {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& asset : CachedAssets()) {
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }
    static std::vector<std::shared_ptr<Asset>> CachedAssets();
    static size_t CachedCount();

    // Drops cached assets that nothing else holds (repeating, so that a dropped prefab's
    // meshes go too). Returns how many were dropped. Dropped assets are no longer loaded
    // (CachedAssets, FindLoaded); with a released-asset budget they are kept aside, newest
    // last, and a later load of the same file takes them back instead of reading it again.
    static size_t UnloadUnusedAssets();
    // Bytes (estimated) of dropped assets kept aside; the oldest go first beyond it. 0, the
    // start value, keeps none: dropping frees at once.
    static void SetReleasedCacheBytes(size_t bytes);
    // False: textures read from files keep only the encoded file and decode it when they are
    // uploaded (Texture::RestorePixels), for a game whose pictures live on the GPU. True, the
    // start value, keeps the decoded pixels of every loaded texture.
    static void SetKeepDecodedPixels(bool keep);
    static bool KeepsDecodedPixels();
    // Without decoded pixels kept, a texture just read from its file holds the pixels its
    // check decoded until ReleaseFreshPixels, which the renderer calls after every frame: a
    // picture drawn in the frame it was loaded for is then decoded once, not twice.
    static void HoldFreshPixels(const std::shared_ptr<const Texture>& texture);
    static void ReleaseFreshPixels();
    static size_t ReleasedCacheBytes();
    static size_t ReleasedCount();
    static size_t ReleasedBytes();
    // Lets go of what is kept aside of a resource path (every extension) and of the kept-aside
    // assets it refers to, so that the next load reads the files again. True when there was
    // any.
    static bool DropReleased(std::string_view path);
    // Drops every cached asset, the ones kept aside too; assets still held elsewhere live
    // on, uncached.
    static void ClearCache();
    static void Reset();
};

}  // namespace engine
