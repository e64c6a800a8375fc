/*
 * Turns the directly listed chunk prefabs into lists of asset-file paths. The three public
 * conversions share PathsOf, which checks each entry and keeps its position, and Visit exposes the
 * authored fields to the engine. Nothing is cached, so each call reflects the lists as they stand.
 */
#include "game/levels/GeneratorPrefabsInfo.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "game/common/Prefabs.h"

namespace game {

namespace {

std::vector<std::string> PathsOf(const std::vector<std::shared_ptr<engine::Prefab>>& chunks,
                                 const char* listName) {
    std::vector<std::string> paths;
    paths.reserve(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (!chunks[i]) {
            // Carries the list name and index, so that the empty slot can be found: a gap in
            // second place of testChunks reads "testChunks[1] is none".
            throw engine::MissingObjectError(std::string("GeneratorPrefabsInfo: ") + listName +
                                             "[" + std::to_string(i) + "] is none");
        }
        paths.push_back(Prefabs::PathByGameObject(chunks[i]->Root()).value_or(""));
    }
    return paths;
}

}  // namespace

std::vector<std::string> GeneratorPrefabsInfo::TestChunkPaths() const {
    return PathsOf(testChunks, "testChunks");
}

std::vector<std::string> GeneratorPrefabsInfo::PregeneratedBonusChunksInfo() const {
    return PathsOf(pregeneratedBonusChunks, "pregeneratedBonusChunks");
}

std::vector<std::vector<std::string>> GeneratorPrefabsInfo::PregeneratedChunksInfo() const {
    std::vector<std::vector<std::string>> levels;
    levels.reserve(pregeneratedChunks.size());
    for (const PregeneratedChunks& level : pregeneratedChunks) {
        // The index in an error counts within this level's own chunks and does not tell which
        // level it was.
        levels.push_back(PathsOf(level.chunks, "pregeneratedChunks"));
    }
    return levels;
}

void GeneratorPrefabsInfo::Visit(engine::FieldVisitor& v) {
    v.Field("isTest", isTest);
    v.Field("testChunks", testChunks);
    v.Field("pregeneratedChunks", pregeneratedChunks);
    v.Field("startChunks", startChunks);
    v.Field("endChunks", endChunks);
    v.Field("pregeneratedBonusChunks", pregeneratedBonusChunks);
    v.Field("insertedLevelNumber", insertedLevelNumber);
}

}  // namespace game
