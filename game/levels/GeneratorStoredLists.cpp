// The catalogue's stored level lists: the pregenerated-level text, the excluded paths and
// the saved choice, and the asset-path to resource-path conversion.
#include <algorithm>
#include <string>

#include "engine/settings/StoredSettings.h"
#include "game/common/CustomDebug.h"
#include "game/levels/DecimalText.h"
#include "game/levels/Generator.h"

namespace game {

namespace {

std::string SavedChunkKey(int index) {
    return std::string(Generator::CHUNK_KEY) + std::to_string(index);
}

// One pass over the text, like a replace with nothing: pieces that only meet once a part
// has been taken out are left alone.
std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string result;
    size_t start = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, start)) {
        result.append(text.substr(start, at - start));
        start = at + part.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace

const std::vector<PregeneratedChunksPaths>& Generator::GetPregeneratedChunkPaths(
    const std::optional<std::string>& info) {
    if (currentPregeneratedChunks) {
        return *currentPregeneratedChunks;
    }
    // Not cached, so that a remote value that arrives later is still used.
    if (!info) {
        return pregeneratedChunksPaths;
    }
    std::vector<PregeneratedChunksPaths> levels;
    for (std::string_view levelText : DecimalText::Split(*info, ';')) {
        PregeneratedChunksPaths level;
        for (std::string_view indexText : DecimalText::Split(levelText, ',')) {
            const std::optional<int> index = DecimalText::ParseInt32(indexText);
            if (index && *index >= 0 && *index < static_cast<int>(allChunks.size())) {
                level.paths.push_back(allChunks[*index]);
            }
        }
        // A level without any valid index is dropped; the later ones move up.
        if (!level.paths.empty()) {
            levels.push_back(std::move(level));
        }
    }
    currentPregeneratedChunks = levels.empty() ? pregeneratedChunksPaths : std::move(levels);
    return *currentPregeneratedChunks;
}

std::string Generator::PregeneratedLevelsString() const {
    std::string text;
    for (size_t i = 0; i < pregeneratedChunksPaths.size(); ++i) {
        const std::vector<std::string>& paths = pregeneratedChunksPaths[i].paths;
        for (size_t j = 0; j < paths.size(); ++j) {
            const auto found = std::find(allChunks.begin(), allChunks.end(), paths[j]);
            const long index = found == allChunks.end() ? -1 : found - allChunks.begin();
            text += std::to_string(index);
            if (j + 1 < paths.size()) {
                text += ',';
            }
        }
        if (i + 1 < pregeneratedChunksPaths.size()) {
            text += ';';
        }
    }
    return text;
}

void Generator::LogPregeneratedLevelsString() const {
    CustomDebug::Log(PregeneratedLevelsString());
}

ExcludedPaths Generator::GetExcludedPaths() const {
    const std::string text = engine::StoredSettings::Current().GetString(EXCLUDED_LEVEL_PATHS, "");
    ExcludedPaths excluded;
    for (std::string_view entryText : DecimalText::Split(text, ';')) {
        const std::vector<std::string_view> parts = DecimalText::Split(entryText, ',');
        if (parts.size() != 2) {
            continue;
        }
        // Only the written format is expected here; anything else is passed over rather
        // than taken for a level number.
        const std::optional<int> level = DecimalText::ParseInt32(parts[1]);
        const std::string path(parts[0]);
        if (level && !excluded.Contains(path)) {
            excluded.Set(path, *level);
        }
    }
    return excluded;
}

void Generator::SetExcludedPaths(const ExcludedPaths& excludedPaths) const {
    std::string text;
    for (const auto& [path, level] : excludedPaths.Entries()) {
        text += path + ',' + std::to_string(level) + ';';
    }
    CustomDebug::Log("Excluded paths: " + text);
    engine::StoredSettings::Current().SetString(EXCLUDED_LEVEL_PATHS, text);
}

std::optional<std::vector<std::string>> Generator::GetSavedChunks(int currentLevelNumber) const {
    const engine::StoredSettings& settings = engine::StoredSettings::Current();
    if (settings.GetInt(LAST_SAVED_LEVEL_KEY, 0) != currentLevelNumber) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (int k = 0;; ++k) {
        const std::string key = SavedChunkKey(k);
        if (!settings.HasKey(key)) {
            return paths;
        }
        std::string path = settings.GetString(key, "");
        // A chunk that is gone (an update removed it) discards the whole saved choice.
        if (std::find(allChunks.begin(), allChunks.end(), path) == allChunks.end()) {
            return std::nullopt;
        }
        paths.push_back(std::move(path));
    }
}

void Generator::SaveLevels(const std::vector<std::string>& chunks, int levelNUmber) const {
    engine::StoredSettings& settings = engine::StoredSettings::Current();
    for (size_t k = 0; k < chunks.size(); ++k) {
        settings.SetString(SavedChunkKey(static_cast<int>(k)), chunks[k]);
    }
    settings.SetInt(LAST_SAVED_LEVEL_KEY, levelNUmber);
}

void Generator::ClearSavedChunks() const {
    engine::StoredSettings& settings = engine::StoredSettings::Current();
    for (int k = 0;; ++k) {
        const std::string key = SavedChunkKey(k);
        if (!settings.HasKey(key)) {
            settings.DeleteKey(LAST_SAVED_LEVEL_KEY);
            return;
        }
        settings.DeleteKey(key);
    }
}

std::string Generator::RemovePrePathFromPath(const std::string& path) {
    return RemoveAll(RemoveAll(path, CHUNCKS_PREPATH), CONTENT_ASSET_EXTENSION);
}

void Generator::RemovePrePathFromPaths(std::vector<std::string>& paths) {
    for (std::string& path : paths) {
        path = RemovePrePathFromPath(path);
    }
}

}  // namespace game
