#include "tools/builder/Authoring.h"

#include <stdexcept>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "game/board/Chunk.h"
#include "tools/builder/AssetFiles.h"
#include "tools/builder/AuthoringOps.h"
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
    try {
        switch (request.command) {
            case AuthoringCommand::Resize:
                ResizeGrid(*chunk, request.columns, request.rows);
                break;
            case AuthoringCommand::Recalculate:
                RecalculateStart(*chunk);
                break;
            case AuthoringCommand::FillRenderers:
                FillPartRenderers(*chunk);
                break;
        }
    } catch (const std::out_of_range& error) {
        // The grid is smaller than its columns and rows say; nothing is saved.
        result.error = path + engine::PREFAB_EXTENSION + ": " + error.what();
        return result;
    }
    if (!SavePrefabOf(chunk->Owner())) {
        result.error = path + engine::PREFAB_EXTENSION + ": could not be saved\n    " + log.Take();
        return result;
    }
    result.saved = true;
    CheckChunk(*chunk, path + engine::PREFAB_EXTENSION, result.problems);
    return result;
}

}  // namespace content::builder
