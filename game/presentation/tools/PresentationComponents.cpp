/*
 * Puts twelve component types, from the 3D text to the screenshot tool, into a registry that the
 * caller passes in. Each type is named as a template argument, so its header has to be included
 * here, and a new component of this group needs both an include and a Register line. The function
 * keeps no state of its own.
 */
#include "game/presentation/tools/PresentationComponents.h"

#include "game/presentation/lines/LineDemo.h"
#include "game/presentation/lines/LineDrawer.h"
#include "game/presentation/pathfinding/Grid.h"
#include "game/presentation/pathfinding/GridGizmos.h"
#include "game/presentation/pathfinding/PathDemo.h"
#include "game/presentation/pathfinding/PathRequestManager.h"
#include "game/presentation/pathfinding/Pathfinding.h"
#include "game/presentation/pathfinding/Unit.h"
#include "game/presentation/text/Announcer.h"
#include "game/presentation/text/String3D.h"
#include "game/presentation/text/TextDemo.h"
#include "game/presentation/tools/Screenshot.h"

namespace game {

void RegisterPresentationToolComponents(engine::ComponentRegistry& registry) {
    registry.Register<String3D>();
    registry.Register<Announcer>();
    registry.Register<TextDemo>();
    registry.Register<LineDrawer>();
    registry.Register<LineDemo>();
    registry.Register<Grid>();
    registry.Register<GridGizmos>();
    registry.Register<Pathfinding>();
    registry.Register<PathRequestManager>();
    registry.Register<Unit>();
    registry.Register<PathDemo>();
    registry.Register<Screenshot>();
}

}  // namespace game
