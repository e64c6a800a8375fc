#pragma once

#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/presentation/pathfinding/Grid.h"

namespace game {

// The grid's debug drawing for the demo: one quad per cell on the object's mesh, white at
// the lowest blurred penalty, black at the highest and red where the cell is blocked. The
// object's renderer gives it its (see-through) material.
class GridGizmos : public engine::Component {
    PW_COMPONENT(GridGizmos)
  public:
    void Visit(engine::FieldVisitor& v) override;

    // Builds the cell quads again from the grid as it is now.
    void Rebuild();
    const std::shared_ptr<engine::Mesh>& CellMesh() const { return mesh; }

    // Editor-set.
    engine::Handle<Grid> grid;
    float height = 0.03f;   // above the cell centres
    float cellGap = 0.08f;  // world units left between neighbouring quads
    float alpha = 0.35f;

  protected:
    void Start() override;

  private:
    std::shared_ptr<engine::Mesh> mesh;
};

}  // namespace game
