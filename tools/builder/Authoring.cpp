#include "tools/builder/Authoring.h"

#include <stdexcept>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "game/board/Chunk.h"
#include "game/common/Prefabs.h"
#include "tools/builder/AssetFiles.h"
#include "tools/builder/ChunkCheck.h"
#include "tools/builder/ContentTypes.h"
#include "tools/builder/ResourceScope.h"

namespace content::builder {

AuthoringResult RunAuthoring(const AuthoringRequest& request) {
    RegisterContentTypes();
    AuthoringResult result;
    if (request.command == AuthoringCommand::Resize && (request.columns < 1 || request.rows < 1)) {
        result.error = "resize needs at least one column and one row";
        return result;
    }
    ResourceRootScope scope(request.contentDir);
    LogCapture log;
    std::string path = request.chunkPath;
    std::string ignored;
    if (path.rfind("Chunks/", 0) != 0 &&
        !std::filesystem::is_regular_file(
            engine::Resources::FilePath(path, engine::PREFAB_EXTENSION, ignored))) {
        path = "Chunks/" + path;
    }
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        result.error = path + ": no chunk asset loads from there\n    " + log.Take();
        return result;
    }
    const auto chunk = prefab->Root().GetComponent<game::Chunk>();
    if (!chunk) {
        result.error = path + engine::PREFAB_EXTENSION + ": its root has no Chunk component";
        return result;
    }
    // The commands save through the game's Prefabs hooks, as in the content editor.
    PrefabHooksScope hooks;
    try {
        switch (request.command) {
            case AuthoringCommand::Resize:
                // An empty grid is made from the starting arrangement first; otherwise that
                // would also reset columns and rows, and the requested size would be lost.
                if (chunk->randomParts.empty() || chunk->randomParts.front().empty()) {
                    chunk->Resize();
                }
                chunk->columns = request.columns;
                chunk->rows = request.rows;
                chunk->Resize();
                // Resize leaves saving to the editor.
                game::Prefabs::SavePrefab(chunk->Owner());
                break;
            case AuthoringCommand::Recalculate:
                chunk->Recalculate();
                break;
            case AuthoringCommand::FillRenderers:
                chunk->FillModulePartMeshRendererDebug();
                break;
        }
    } catch (const std::logic_error& error) {
        // A grid smaller than its columns and rows say, or a size the chunk refuses; nothing
        // is saved.
        result.error = path + engine::PREFAB_EXTENSION + ": " + error.what();
        return result;
    }
    if (hooks.Saves() == 0 || hooks.FailedSaves() > 0) {
        result.error = path + engine::PREFAB_EXTENSION + ": could not be saved\n    " + log.Take();
        return result;
    }
    result.saved = true;
    CheckChunk(*chunk, path + engine::PREFAB_EXTENSION, result.problems);
    return result;
}

}  // namespace content::builder
