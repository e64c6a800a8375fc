/*
 * Checks the window and heads-up prefabs of a content folder and the main scene's window list, and
 * adds one line of text per fault to the caller's problem list. The asset check goes over the
 * window prefabs one by one, first the references in the raw JSON and then the loaded object,
 * groups them by window type, and at the end compares the groups with the types the game shows.
 * Faults are collected rather than thrown, so one run reports many of them.
 */
#include "tools/builder/WindowCheck.h"

#include <array>
#include <map>
#include <set>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/AssetFile.h"
#include "engine/assets/FileReferences.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowManager.h"
#include "game/ui/windows/WindowType.h"
#include "tools/builder/HudAssets.h"
#include "tools/builder/ResourceScope.h"

namespace content::builder {

namespace {

// Every type the game flow opens.
constexpr std::array SHOWN_TYPES{
    game::WindowType::MenuScreen, game::WindowType::GameScreen,  game::WindowType::WinScreen,
    game::WindowType::LoseScreen, game::WindowType::BonusScreen, game::WindowType::ReviveScreen,
    game::WindowType::RateUs,     game::WindowType::DebugScreen, game::WindowType::QuitScreen,
};

// Every {"asset": path} in a content file.
void CollectAssetReferences(const engine::Json& json, std::set<std::string>& found) {
    if (json.is_object()) {
        // Only an object whose single key is the asset key counts as a reference. One with further
        // keys is searched like any other object, and plain strings inside it are ignored.
        if (json.size() == 1 && json.contains(engine::ASSET_KEY) &&
            json[engine::ASSET_KEY].is_string()) {
            found.insert(json[engine::ASSET_KEY].get<std::string>());
            return;
        }
        for (const auto& [key, value] : json.items()) {
            CollectAssetReferences(value, found);
        }
    } else if (json.is_array()) {
        for (const auto& value : json) {
            CollectAssetReferences(value, found);
        }
    }
}

// The files of the resource path, whatever their kind.
std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& contentDir,
                                           const std::string& resourcePath) {
    std::vector<std::filesystem::path> files;
    const auto file = contentDir / resourcePath;
    std::error_code error;
    const auto folder = file.parent_path();
    // A missing folder gives an empty list, which References reports as an asset that does not
    // exist.
    if (!std::filesystem::is_directory(folder, error)) {
        return files;
    }
    // The dot ends the match at the full name: for "Hud/Play" the stem "Play." accepts "Play.png"
    // but not "PlayAgain.png".
    const std::string stem = file.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().starts_with(stem)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Holds the state of one asset check. It keeps references to the folder path and the problem list,
// so both must outlive it; CheckWindowAssets creates it as a temporary and runs it at once.
class WindowChecker {
  public:
    WindowChecker(const std::filesystem::path& contentDir, std::vector<std::string>& problems)
        : contentDir(contentDir), problems(problems) {}

    int Run() {
        std::map<game::WindowType, std::vector<std::string>> assetsByType;
        int windows = 0;
        for (const auto& path : PrefabsIn(WINDOWS_FOLDER)) {
            // Counted before any check, so a prefab that fails to load is still part of the
            // returned number.
            ++windows;
            const std::string file = path + engine::PREFAB_EXTENSION;
            // Runs before the load, so the references of a prefab that does not load are reported
            // as well.
            References(path);
            // Discards what was logged so far, so the text quoted below belongs to this load.
            log.Take();
            auto prefab = engine::Resources::Load<engine::Prefab>(path);
            if (!prefab) {
                Problem(file, "does not load:\n    " + log.Take());
                continue;
            }
            const auto window = prefab->Root().GetComponent<game::BaseWindow>();
            if (!window) {
                Problem(file, "its root carries no window");
                continue;
            }
            // Turning the value into a name and back exposes a number that matches no enum member.
            // Skipping the file here keeps such values out of assetsByType.
            if (!game::WindowTypeFromName(game::WindowTypeName(window->WindowType()))) {
                Problem(file, "windowType " +
                                  std::to_string(static_cast<std::int64_t>(window->WindowType())) +
                                  " is not a window type");
                continue;
            }
            assetsByType[window->WindowType()].push_back(file);
            // An end-level window needs both the claimButton and the button inside it; the message
            // names the first of the two that is missing.
            if (const auto end = prefab->Root().GetComponent<game::BaseEndLevelWindow>();
                end && (!end->claimButton || !end->claimButton->button)) {
                Problem(file, std::string(end->claimButton ? "claimButton.button" : "claimButton") +
                                  " is not set: the window could not be closed");
            }
            // Compared without the extension, as PrefabsIn returns it. A misplaced window was
            // already counted under its type, so it is not reported as missing too.
            const std::string expected = std::string(WINDOWS_FOLDER) + "/" +
                                         std::string(game::WindowTypeName(window->WindowType()));
            if (path != expected) {
                Problem(file, "is a " + std::string(game::WindowTypeName(window->WindowType())) +
                                  " window, which the game looks for at " + expected);
            }
            for (size_t i = 0; i < window->animations.size(); ++i) {
                if (!window->animations[i]) {
                    Problem(file, "animation " + std::to_string(i) + " of the window is missing");
                }
            }
        }
        for (const auto type : SHOWN_TYPES) {
            // Indexing creates an empty list for a type no prefab had, which is the missing case
            // below.
            const auto& files = assetsByType[type];
            const std::string name(game::WindowTypeName(type));
            if (files.empty()) {
                Problem(std::string(WINDOWS_FOLDER) + "/" + name + engine::PREFAB_EXTENSION,
                        "missing: the game shows a " + name + " window");
            } else if (files.size() > 1) {
                std::string list;
                for (const auto& f : files) {
                    list += (list.empty() ? "" : ", ") + f;
                }
                // The problem is filed under the first path in sorted order, since PrefabsIn
                // sorts.
                Problem(files.front(), "more than one " + name + " window asset: " + list);
            }
        }
        // Heads-up pieces get the reference check only: they are neither loaded as prefabs nor
        // counted.
        for (const auto& path : PrefabsIn("Hud")) {
            References(path);
        }
        return windows;
    }

  private:
    void Problem(const std::string& file, const std::string& what) {
        problems.push_back(file + ": " + what);
    }

    // Resource paths of the prefabs directly in a folder, sorted.
    std::vector<std::string> PrefabsIn(std::string_view folder) const {
        // The set gives a sorted result; a directory iterator promises no order, and the report
        // would otherwise vary between machines.
        std::set<std::string> paths;
        std::error_code error;
        const auto dir = contentDir / folder;
        if (!std::filesystem::is_directory(dir, error)) {
            return {};
        }
        const std::string extension(engine::PREFAB_EXTENSION);
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.ends_with(extension)) {
                paths.insert(std::string(folder) + "/" +
                             name.substr(0, name.size() - extension.size()));
            }
        }
        return {paths.begin(), paths.end()};
    }

    // Every asset the prefab file names exists; sprites also have their picture.
    void References(const std::string& path) {
        const std::string file = path + engine::PREFAB_EXTENSION;
        const auto json = engine::ReadJsonFile({path, contentDir / file});
        if (!json) {
            Problem(file, "is not readable JSON");
            return;
        }
        // A set, so an asset the prefab names several times is reported once for that file.
        std::set<std::string> references;
        CollectAssetReferences(*json, references);
        for (const auto& reference : references) {
            const auto files = FilesOf(contentDir, reference);
            if (files.empty()) {
                Problem(file, "names " + reference + ", which does not exist");
                continue;
            }
            // A reference carries no extension, so its kind is judged by the files found under its
            // name.
            const bool isSprite =
                std::any_of(files.begin(), files.end(), [](const std::filesystem::path& f) {
                    return f.filename().string().ends_with(engine::SPRITE_EXTENSION);
                });
            if (isSprite) {
                log.Take();
                auto sprite = engine::Resources::Load<engine::Sprite>(reference);
                // A sprite can load while its texture is null, so both are tested.
                if (!sprite || !sprite->texture) {
                    Problem(file, "names the sprite " + reference +
                                      ", whose picture does not load:\n    " + log.Take());
                }
            }
        }
    }

    const std::filesystem::path& contentDir;
    std::vector<std::string>& problems;
    LogCapture log;
};

}  // namespace

// Null entries and prefabs without a BaseWindow on the root are skipped, not reported. Duplicates
// collapse in the set, so this check finds absent types but not repeated ones.
void CheckWindowList(const game::WindowManager& manager, const std::string& file,
                     std::vector<std::string>& problems) {
    std::set<game::WindowType> listed;
    for (const auto& prefab : manager.windowsPrefabs) {
        if (const auto window =
                prefab ? prefab->Root().GetComponent<game::BaseWindow>() : nullptr) {
            listed.insert(window->WindowType());
        }
    }
    for (const auto type : SHOWN_TYPES) {
        if (!listed.contains(type)) {
            problems.push_back(file + ": WindowManager.windowsPrefabs has no " +
                               std::string(game::WindowTypeName(type)) +
                               " window: the game stops when it opens one");
        }
    }
}

int CheckWindowAssets(const std::filesystem::path& contentDir, std::vector<std::string>& problems) {
    return WindowChecker(contentDir, problems).Run();
}

}  // namespace content::builder
