/*
 * Gives component classes small ids and stores the answers ComponentAs has worked out. Static and
 * dynamic ids share one counter, so they cannot collide.
 */
#include "engine/core/ComponentType.h"

#include <map>
#include <typeindex>
#include <vector>

namespace engine::detail {

namespace {

struct TypeTables {
    ComponentTypeId next = 0;
    std::map<std::type_index, ComponentTypeId> dynamicIds;
    // [wanted][concrete]
    std::vector<std::vector<signed char>> relations;
};

TypeTables& Tables() {
    static TypeTables tables;
    return tables;
}

}  // namespace

ComponentTypeId NextComponentTypeId() {
    return Tables().next++;
}

ComponentTypeId ComponentTypeIdOfDynamic(const std::type_info& type) {
    TypeTables& tables = Tables();
    auto [it, added] = tables.dynamicIds.emplace(std::type_index(type), 0);
    if (added) {
        it->second = tables.next++;
    }
    return it->second;
}

// Rows and columns grow on demand, with new cells at -1 (unknown). The caller writes through the
// reference, which a later growing call may invalidate.
signed char& ComponentTypeRelation(ComponentTypeId concrete, ComponentTypeId wanted) {
    auto& relations = Tables().relations;
    if (wanted >= relations.size()) {
        relations.resize(wanted + 1);
    }
    auto& row = relations[wanted];
    if (concrete >= row.size()) {
        row.resize(concrete + 1, -1);
    }
    return row[concrete];
}

}  // namespace engine::detail
