/*
 * Checks rules that span several voxel sources and lets levels borrow ground colours from scenery.
 * Both entry points go over the list twice: the first pass collects what decorations and scenery
 * offer, the second compares or fills in the sources that refer to it, so the order of a level and
 * its scenery does not matter.
 */
#include "tools/content/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace content {
namespace {

// Takes the first path segment only: "a/barn" and "a/old/barn" both give "a". A name without a
// slash gives an empty string, which matches no expected folder.
std::string FolderOf(const VoxelSource& source) {
    const auto slash = source.resourceName.find('/');
    return slash == std::string::npos ? std::string() : source.resourceName.substr(0, slash);
}

std::string ExpectedFolder(const VoxelSource& source) {
    switch (source.role) {
        case SourceRole::Level:
            // Tested before the group because a bonus chunk has a group as well, yet belongs in
            // bonus/.
            if (source.type == ChunkType::Bonus) {
                return "bonus";
            }
            if (source.group) {
                std::string folder(ToString(*source.group));
                folder[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(folder[0])));
                return folder;
            }
            return "?";
        case SourceRole::Start:
        case SourceRole::End:
            return "scenery";
        case SourceRole::Decoration:
            return "decorations";
    }
    return "?";
}

}  // namespace

std::vector<std::string> CatalogueProblems(const std::vector<VoxelSource>& sources) {
    std::vector<std::string> problems;
    std::set<std::string> decorations;
    std::set<std::pair<int, SourceRole>> scenery;
    std::set<std::pair<std::string, SourceRole>> framed;
    for (const auto& source : sources) {
        if (source.role == SourceRole::Decoration) {
            decorations.insert(source.name);
        }
        for (const auto& background : source.framedBackgrounds) {
            framed.insert({background, source.role});
        }
        // Scenery without a group cannot serve any group, so it is left out of the set.
        if ((source.role == SourceRole::Start || source.role == SourceRole::End) && source.group) {
            scenery.insert({static_cast<int>(*source.group), source.role});
        }
    }
    for (const auto& source : sources) {
        if (FolderOf(source) != ExpectedFolder(source)) {
            problems.push_back(source.file + ": belongs in the folder '" + ExpectedFolder(source) +
                               "/'");
        }
        for (const auto& name : source.backgroundObjects) {
            if (!decorations.count(name)) {
                problems.push_back(source.file + ": no decoration source named '" + name + "'");
            }
        }
        // Both roles are checked separately: a background framed by start scenery alone still
        // gives one problem for the missing end.
        if (source.role == SourceRole::Level && !source.backgroundSprite.empty()) {
            for (SourceRole role : {SourceRole::Start, SourceRole::End}) {
                if (!framed.count({source.backgroundSprite, role})) {
                    problems.push_back(source.file + ": no " + std::string(ToString(role)) +
                                       " scenery frames the background '" +
                                       source.backgroundSprite + "'");
                }
            }
        }
    }
    // Walks the groups by number, which relies on them being contiguous from 0 with E last. A
    // group added after E needs a new bound here.
    for (int g = 0; g <= static_cast<int>(ChunkGroup::E); ++g) {
        const auto group = std::string(ToString(static_cast<ChunkGroup>(g)));
        for (SourceRole role : {SourceRole::Start, SourceRole::End}) {
            if (!scenery.count({g, role})) {
                problems.push_back("group " + group + " has no " + std::string(ToString(role)) +
                                   " scenery chunk");
            }
        }
    }
    return problems;
}

void TakeGroundsFromScenery(std::vector<VoxelSource>& sources) {
    std::map<std::string, engine::Color> grounds;
    for (const auto& source : sources) {
        if (source.role == SourceRole::Start) {
            for (const auto& background : source.framedBackgrounds) {
                grounds.emplace(background, source.groundColor);  // the first one frames it
            }
        }
    }
    for (auto& source : sources) {
        if (source.role != SourceRole::Level || source.hasOwnGround) {
            continue;
        }
        // A level whose background no start scenery frames keeps the colour it had;
        // CatalogueProblems is what reports that case.
        if (auto ground = grounds.find(source.backgroundSprite); ground != grounds.end()) {
            source.groundColor = ground->second;
        }
    }
}

}  // namespace content
