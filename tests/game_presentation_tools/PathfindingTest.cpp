/*
 * Checks path finding from its parts up to a walking unit: grid cells and penalties, the heap, the
 * search, the simplified route, the request queue, turn boundaries and movement. Grid tests first
 * place boxes, then call Build, which sets up grid, search and manager on one object that reads
 * those boxes. Find calls the search directly and gets its answer at once, while requests through
 * the manager are answered when the engine steps. The unit tests use that second way. Most
 * expected values are small enough to work out by hand from cell positions, step costs and blur
 * windows.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/presentation/pathfinding/Grid.h"
#include "game/presentation/pathfinding/GridGizmos.h"
#include "game/presentation/pathfinding/Heap.h"
#include "game/presentation/pathfinding/PathInfo.h"
#include "game/presentation/pathfinding/PathRequestManager.h"
#include "game/presentation/pathfinding/Pathfinding.h"
#include "game/presentation/pathfinding/Unit.h"

namespace game::test {
namespace {

using engine::Vector2;
using engine::Vector3;

// Obstacles go into the unwalkable mask; the other two layers only matter when a test passes them
// to Build as regions with a penalty.
constexpr int OBSTACLE_LAYER = 8;
constexpr int MUD_LAYER = 9;
constexpr int GROUND_LAYER = 10;
constexpr float STEP = 1.0f / 60.0f;

// A grid of width x height cells of size 1 centred on the origin, with its path finding
// and request manager; obstacles and ground are added before Build.
class PathFixture : public ::testing::Test {
  protected:
    // A blocking box filling most of cell (x, y), so that its neighbours stay free.
    void Block(int x, int y) { Box(x, y, OBSTACLE_LAYER, {0.8f, 1.0f, 0.8f}, 0.0f); }
    // A ground tile under cell (x, y) on a layer with a penalty.
    void Ground(int x, int y, int layer) { Box(x, y, layer, {1.0f, 0.2f, 1.0f}, -0.5f); }

    // Cell y runs along world z. With a width of 10, cell 0 lies at 0 + 0.5 - 5 = -4.5 and cell 9
    // at 4.5. The current width and height are used, so a test that changes them must do so before
    // it places boxes.
    Vector3 CellCentre(int x, int y) const {
        return {x + 0.5f - width / 2.0f, 0.0f, y + 0.5f - height / 2.0f};
    }

    void Build(std::vector<Grid::TerrainType> regions = {}) {
        auto object = engine::SceneObject::Create("A*");
        // Kept inactive while the components are added and filled in, so that anything run on
        // activation finds the size, mask and regions already set.
        object->SetActive(false);
        grid = object->AddComponent<Grid>();
        grid->gridWorldSize = {static_cast<float>(width), static_cast<float>(height)};
        // A radius of 0.5 makes cells 1 wide, so the world size above is also the number of cells.
        grid->nodeRadius = 0.5f;
        grid->unwalkableMask = engine::LayerMask::Mask(OBSTACLE_LAYER);
        grid->walkableRegions = std::move(regions);
        pathfinding = object->AddComponent<Pathfinding>();
        manager = object->AddComponent<PathRequestManager>();
        object->SetActive(true);
    }

    // FindPath between two cells; returns the result it answered with.
    PathResult Find(Vector2 from, Vector2 to) {
        PathResult answer;
        bool answered = false;
        // The callback writes to locals of Find by reference, which holds only because FindPath
        // calls it before returning; `answered` checks exactly that. The request's own callback
        // stays null, as the result comes through the second argument.
        pathfinding->FindPath(
            PathRequest{CellCentre(static_cast<int>(from.x), static_cast<int>(from.y)),
                        CellCentre(static_cast<int>(to.x), static_cast<int>(to.y)), nullptr},
            [&](PathResult result) {
                answer = std::move(result);
                answered = true;
            });
        EXPECT_TRUE(answered) << "FindPath answers before it returns";
        return answer;
    }

    // Declared before the handles and built with the fixture, so an engine exists before a test
    // creates its first object.
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    int width = 10;
    int height = 10;
    engine::Handle<Grid> grid;
    engine::Handle<Pathfinding> pathfinding;
    engine::Handle<PathRequestManager> manager;

  private:
    // The parameter `height` is the vertical position of the box and hides the fixture's member of
    // that name; CellCentre still uses the member.
    void Box(int x, int y, int layer, Vector3 size, float height) {
        auto box = engine::SceneObject::Create("Box");
        box->SetLayer(layer);
        box->SetPosition(CellCentre(x, y) + Vector3(0.0f, height, 0.0f));
        box->AddComponent<engine::BoxCollider>()->size = size;
    }
};

TEST_F(PathFixture, GridCellsAreLaidOutFromTheBottomLeftCorner) {
    Build();
    ASSERT_EQ(grid->GridSizeX(), 10);
    ASSERT_EQ(grid->GridSizeY(), 10);
    EXPECT_EQ(grid->MaxSize(), 100);
    EXPECT_EQ(grid->GetNode(0, 0).worldPosition, Vector3(-4.5f, 0.0f, -4.5f));
    // Cell (9, 3): x = 9.5 - 5 = 4.5 and z = 3.5 - 5 = -1.5.
    EXPECT_EQ(grid->GetNode(9, 3).worldPosition, Vector3(4.5f, 0.0f, -1.5f));
    // Outside the area: the nearest border cell.
    EXPECT_EQ(&grid->NodeFromWorldPoint({-40.0f, 0.0f, 40.0f}), &grid->GetNode(0, 9));
    // x 1.6 falls in column 6, which spans 1 to 2, and z -0.4 in row 4, which spans -1 to 0; the
    // height of 7 plays no part.
    EXPECT_EQ(&grid->NodeFromWorldPoint({1.6f, 7.0f, -0.4f}), &grid->GetNode(6, 4));
}

TEST_F(PathFixture, NeighboursComeInColumnOrderWithoutTheCellItself) {
    Build();
    std::vector<std::pair<int, int>> cells;
    // The cell is on the left border, so column -1 drops out and five of the eight neighbours
    // remain, x in the outer order and y in the inner one.
    for (const Node* node : grid->GetNeighbours(grid->GetNode(0, 5))) {
        cells.emplace_back(node->gridX, node->gridY);
    }
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 4}, {0, 6}, {1, 4}, {1, 5}, {1, 6}}));
    EXPECT_EQ(grid->GetNeighbours(grid->GetNode(4, 4)).size(), 8u);
}

TEST_F(PathFixture, ObstaclesBlockAndCarryThePenaltyIntoTheBlur) {
    Block(5, 5);
    Build();
    EXPECT_FALSE(grid->GetNode(5, 5).walkable);
    EXPECT_TRUE(grid->GetNode(5, 4).walkable);
    EXPECT_TRUE(grid->GetNode(4, 5).walkable);
    // One cell of 10 spread over a 7 x 7 window: 10 / 49 rounds to 0 everywhere.
    EXPECT_EQ(grid->GetNode(5, 5).movementPenalty, 0);
}

TEST_F(PathFixture, GroundLayersGivePenaltiesThatTheBlurSpreads) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Ground(x, y, x < 5 ? MUD_LAYER : GROUND_LAYER);
        }
    }
    // The window of 7 x 7 has 49 cells, so with a penalty of 49 each mud cell in it adds exactly 1
    // to the average.
    Build({{engine::LayerMask::Mask(MUD_LAYER), 49}, {engine::LayerMask::Mask(GROUND_LAYER), 0}});
    // Far inside the mud the window sees only mud; far outside none.
    EXPECT_EQ(grid->GetNode(0, 5).movementPenalty, 49);
    // Column 9 would see columns 6 to 12; those past the border are clamped to 9, so it finds
    // ground alone.
    EXPECT_EQ(grid->GetNode(9, 5).movementPenalty, 0);
    // Column 4 sees mud in columns 1..4 and ground in 5..7: 4 x 7 x 49 / 49 = 28.
    EXPECT_EQ(grid->GetNode(4, 5).movementPenalty, 28);
    EXPECT_EQ(grid->PenaltyMax(), 49);
    EXPECT_EQ(grid->PenaltyMin(), 0);
}

TEST_F(PathFixture, BlurOnAGridNarrowerThanItsWindowStaysInside) {
    width = 2;
    height = 1;
    Build();
    grid->GetNode(0, 0).movementPenalty = 49;
    // Radius 3 is a window of 7. Across, cell 0 sums 4 x 49 = 196; down, the only row is counted 7
    // times, giving 1372, and 1372 / 49 = 28.
    grid->BlurPenaltyMap(3);
    // Cell 0 is counted 4 times and cell 1 3 times, in both passes of the clamped window.
    EXPECT_EQ(grid->GetNode(0, 0).movementPenalty, 28);
}

TEST_F(PathFixture, TheDebugDrawingHasAQuadPerCellRedWhereBlockedAndShadedByPenalty) {
    width = 4;
    height = 3;
    Block(1, 1);
    Build();
    // One expensive corner, blurred: the highest penalty stays in that corner.
    grid->GetNode(3, 2).movementPenalty = 490;
    // Radius 1 is a window of 3 x 3. Clamping counts the corner 2 x 2 times in its own window, so
    // it keeps 4 x 490 / 9, about 218, while the cells beside it get about 109. That leaves it the
    // highest, and (0, 0) out of reach stays at 0.
    grid->BlurPenaltyMap(1);
    auto gizmos = engine::SceneObject::Create("Cells")->AddComponent<GridGizmos>();
    gizmos->grid = grid;
    gizmos->alpha = 0.5f;
    // Called by hand after the penalties and fields are set, because no frame is stepped in this
    // test.
    gizmos->Rebuild();
    const auto& mesh = *gizmos->CellMesh();
    // Four corners and two triangles for each of the 12 cells. Cell (x, y) is quad x * 3 + y, so
    // (1, 1) is quad 4 and its colours start at index 16.
    ASSERT_EQ(mesh.positions.size(), 4u * 12u);
    ASSERT_EQ(mesh.subMeshes.at(0).size(), 6u * 12u);
    // Cells run x-major: cell (1, 1) is the fifth quad, (0, 0) the first, (3, 2) the last.
    EXPECT_EQ(mesh.colors[4 * 4], engine::Color(1.0f, 0.1f, 0.1f, 0.9f));
    EXPECT_EQ(grid->GetNode(0, 0).movementPenalty, grid->PenaltyMin());
    // Free cells take their opacity from `alpha`, here 0.5, while the blocked cell above has its
    // own 0.9.
    EXPECT_EQ(mesh.colors[0], engine::Color(1.0f, 1.0f, 1.0f, 0.5f)) << "lowest penalty: white";
    EXPECT_EQ(grid->GetNode(3, 2).movementPenalty, grid->PenaltyMax());
    EXPECT_EQ(mesh.colors.back(), engine::Color(0.0f, 0.0f, 0.0f, 0.5f)) << "highest: black";
    EXPECT_FLOAT_EQ(mesh.positions[0].y, 0.03f);
}

TEST(GetDistance, StraightStepsCostTenAndDiagonalsFourteen) {
    struct Case {
        int ax, ay, bx, by, expected;
    };
    // The shorter axis is covered by diagonal steps and the rest by straight ones: (0, 0) to (3,
    // 1) is 14 + 2 x 10 = 34. The case from (4, 1) back to (0, 0) checks that the sign of the
    // difference does not matter.
    for (const Case& c : std::vector<Case>{{0, 0, 3, 1, 34},
                                           {0, 0, 2, 2, 28},
                                           {0, 0, 0, 5, 50},
                                           {4, 1, 0, 0, 44},
                                           {2, 2, 2, 2, 0}}) {
        Node a(true, Vector3(0.0f), c.ax, c.ay, 0);
        Node b(true, Vector3(0.0f), c.bx, c.by, 0);
        EXPECT_EQ(Pathfinding::GetDistance(a, b), c.expected)
            << c.ax << "," << c.ay << " to " << c.bx << "," << c.by;
    }
}

// Only the two costs matter to the heap's order, so the nodes all share cell (0, 0).
Node CostNode(int g, int h) {
    Node node(true, Vector3(0.0f), 0, 0, 0);
    node.gCost = g;
    node.hCost = h;
    return node;
}

TEST(Heap, GivesLowestFCostFirstAndBreaksTiesByLowerHCost) {
    // The heap hands back these same nodes, compared by address below, so the vector must not grow
    // once they have been added.
    std::vector<Node> nodes{CostNode(30, 10), CostNode(5, 5),   CostNode(20, 20),
                            CostNode(25, 15), CostNode(10, 30), CostNode(1, 2)};
    // The capacity is fixed here and just fits the nodes.
    Heap<Node> heap(static_cast<int>(nodes.size()));
    for (Node& node : nodes) {
        heap.Add(node);
        EXPECT_TRUE(heap.Contains(node));
    }
    std::vector<Node*> order;
    while (heap.Count() > 0) {
        Node& first = heap.RemoveFirst();
        EXPECT_FALSE(heap.Contains(first));
        order.push_back(&first);
    }
    // f: 40, 10, 40, 40, 40, 3; the f 40 ties come out by h: 10, 15, 20, 30.
    EXPECT_EQ(order, (std::vector<Node*>{&nodes[5], &nodes[1], &nodes[0], &nodes[3], &nodes[2],
                                         &nodes[4]}));
}

TEST(Heap, UpdateItemMovesALoweredCostToTheFront) {
    std::vector<Node> nodes{CostNode(10, 0), CostNode(20, 0), CostNode(30, 0), CostNode(40, 0)};
    Heap<Node> heap(4);
    for (Node& node : nodes) {
        heap.Add(node);
    }
    // Changing the cost alone does not move the node; UpdateItem must follow to restore the order.
    // The total drops from 40 to 5, below the 10 of the first node.
    nodes[3].gCost = 5;
    heap.UpdateItem(nodes[3]);
    EXPECT_EQ(&heap.RemoveFirst(), &nodes[3]);
    EXPECT_EQ(&heap.RemoveFirst(), &nodes[0]);
    Node stranger = CostNode(1, 1);
    EXPECT_FALSE(heap.Contains(stranger));
    // Two of the four nodes are out by now, so two more fill the heap to its capacity again and
    // the third is refused.
    Node more[3] = {CostNode(1, 0), CostNode(2, 0), CostNode(3, 0)};
    heap.Add(more[0]);
    heap.Add(more[1]);
    EXPECT_THROW(heap.Add(more[2]), std::length_error);
}

TEST(Heap, RemovingFromAnEmptyHeapThrows) {
    Heap<Node> heap(2);
    // RemoveFirst returns a reference, so with no node to refer to it has to throw.
    EXPECT_THROW(heap.RemoveFirst(), std::out_of_range);
}

TEST_F(PathFixture, AStraightRouteKeepsOnlyTheCellBeforeTheTarget) {
    Build();
    // Back from the target the cells are (4, 0) (3, 0) (2, 0) (1, 0), all in one direction. Only
    // the first step counts as a change, which keeps (3, 0); the target cell itself is no
    // waypoint.
    const PathResult result = Find({0, 0}, {4, 0});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.path, std::vector<Vector3>{CellCentre(3, 0)});
}

TEST_F(PathFixture, BlockedStartOrTargetFailsWithAnEmptyPath) {
    Block(0, 0);
    Block(7, 7);
    Build();
    // Blocked start, blocked target, and both together.
    for (const auto& [from, to] : std::vector<std::pair<Vector2, Vector2>>{
             {{0, 0}, {5, 5}}, {{5, 5}, {7, 7}}, {{0, 0}, {7, 7}}}) {
        const PathResult result = Find(from, to);
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.path.empty());
    }
}

TEST_F(PathFixture, TargetBeyondAWallIsNotReached) {
    // The wall runs over the full height of the grid, so neither a straight nor a diagonal step of
    // one cell gets past it.
    for (int y = 0; y < height; ++y) {
        Block(5, y);
    }
    Build();
    const PathResult result = Find({1, 1}, {8, 8});
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.path.empty());
}

TEST_F(PathFixture, TheStartCellOrANeighbourGivesNoWaypointAndNoSuccess) {
    Build();
    // The start itself, a diagonal neighbour and a straight one. A route to a neighbour holds the
    // target cell alone, and a waypoint needs two cells. So a result without success does not by
    // itself mean that the target cannot be reached.
    for (const Vector2& to : {Vector2(3, 3), Vector2(4, 4), Vector2(3, 4)}) {
        const PathResult result = Find({3, 3}, to);
        EXPECT_FALSE(result.success) << to.x << "," << to.y;
        EXPECT_TRUE(result.path.empty());
    }
}

TEST_F(PathFixture, DiagonalStepsPassBetweenTwoBlockedCornerCells) {
    // Cells (1, 0) and (0, 1) closed: the only way out of (0, 0) is the diagonal between
    // them, which the eight-neighbour rule allows.
    Block(1, 0);
    Block(0, 1);
    Build();
    // The route back is (2, 2) (1, 1), so (1, 1) is the one waypoint left.
    const PathResult result = Find({0, 0}, {2, 2});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.path, std::vector<Vector3>{CellCentre(1, 1)});
}

TEST_F(PathFixture, PenaltiesTurnTheRouteAroundExpensiveGround) {
    // Set before the tiles are placed, because their positions depend on the size of the grid.
    width = 11;
    height = 11;
    // An expensive band across the middle of the straight route, with free ground around.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const bool band = x >= 4 && x <= 6 && y <= 6;
            Ground(x, y, band ? MUD_LAYER : GROUND_LAYER);
        }
    }
    Build({{engine::LayerMask::Mask(MUD_LAYER), 400}, {engine::LayerMask::Mask(GROUND_LAYER), 0}});
    const PathResult result = Find({0, 0}, {10, 0});
    ASSERT_TRUE(result.success);
    // Starts below every cell centre, whose z runs from -5 to 5 on this grid.
    float highest = -100.0f;
    for (const Vector3& point : result.path) {
        highest = std::max(highest, point.z);
    }
    // The straight route along row 0 would cross the band; the route climbs over it.
    EXPECT_GT(highest, CellCentre(0, 6).z);
    // The window of (5, 0) covers columns 2 to 8, three of them mud, and rows clamped to 0 to 3,
    // all inside the band: 3 x 7 x 400 / 49 is about 171.
    EXPECT_GT(grid->GetNode(5, 0).movementPenalty, 100);
}

// A search starts from a cost of 0 whatever an earlier one left in the start cell: many
// searches from cells that earlier ones reached leave costs there that only grow (and
// overflow after about 10^8 searches), which broke the route costs and then the routes.
TEST_F(PathFixture, EverySearchStartsFromACostOfZero) {
    Build();
    ASSERT_TRUE(Find({0, 0}, {9, 9}).success);
    // The costs of a search stay in the nodes afterwards, so the cost of the whole route can be
    // read from the target cell: nine diagonal steps of 14.
    const int fresh = grid->GetNode(9, 9).gCost;
    EXPECT_EQ(fresh, 9 * 14);
    // A moderate leftover, and one so close to the largest int that adding a single step of 14
    // would overflow.
    for (const int left : {1000, std::numeric_limits<int>::max() - 10}) {
        grid->GetNode(0, 0).gCost = left;  // what earlier searches leave behind
        const PathResult result = Find({0, 0}, {9, 9});
        ASSERT_TRUE(result.success) << left;
        EXPECT_EQ(grid->GetNode(0, 0).gCost, 0) << left;
        EXPECT_EQ(grid->GetNode(9, 9).gCost, fresh) << left;
        EXPECT_FALSE(result.path.empty()) << left;
    }
}

TEST_F(PathFixture, SimplifyKeepsTheCellsWhereTheDirectionChanges) {
    Build();
    // From the target backwards: (4, 2) (3, 2) (2, 2) (2, 1) (2, 0) (1, 0).
    std::vector<const Node*> path;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{4, 2}, {3, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}) {
        path.push_back(&grid->GetNode(x, y));
    }
    // A cell is kept when the step into it differs from the step before. The first step counts as
    // a change and keeps (3, 2); the turn at (2, 2) keeps the cell after it, (2, 1); the next turn
    // keeps (1, 0). The order stays backwards, from the target to the start.
    EXPECT_EQ(Pathfinding::SimplifyPath(path),
              (std::vector<Vector3>{CellCentre(3, 2), CellCentre(2, 1), CellCentre(1, 0)}));
    // With fewer than two cells there is no step, so nothing is kept.
    EXPECT_TRUE(Pathfinding::SimplifyPath({}).empty());
    EXPECT_TRUE(Pathfinding::SimplifyPath({path[0]}).empty());
}

TEST_F(PathFixture, RequestsAreAnsweredTogetherOnTheNextUpdateInRequestOrder) {
    Build();
    std::vector<std::string> answers;
    // The callback outlives this call, so it copies `name`; `answers` is taken by reference and
    // lives until the end of the test.
    auto ask = [&](const std::string& name, Vector2 from, Vector2 to) {
        PathRequestManager::RequestPath(
            PathRequest{CellCentre(static_cast<int>(from.x), static_cast<int>(from.y)),
                        CellCentre(static_cast<int>(to.x), static_cast<int>(to.y)),
                        [&answers, name](const std::vector<Vector3>& path, bool success) {
                            answers.push_back(name + (success ? " ok " : " failed ") +
                                              std::to_string(path.size()));
                        }});
    };
    engine->Step(STEP);  // the manager's first update
    ask("long", {0, 0}, {9, 9});
    ask("none", {2, 2}, {2, 2});
    ask("short", {0, 0}, {4, 0});
    EXPECT_TRUE(answers.empty()) << "never answered inside RequestPath";
    EXPECT_EQ(manager->PendingCount(), 3u);
    engine->Step(STEP);
    // Each route that succeeds is a straight or diagonal line and so has one waypoint; "none" asks
    // for its own start cell and fails with an empty path.
    EXPECT_EQ(answers, (std::vector<std::string>{"long ok 1", "none failed 0", "short ok 1"}));
    EXPECT_EQ(manager->PendingCount(), 0u);
    // One more frame shows that answered requests are gone from the queue and are not answered
    // twice.
    engine->Step(STEP);
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(PathFixture, AnAnswerThatAsksAgainIsAnsweredOnTheFollowingFrame) {
    Build();
    int answered = 0;
    // Declared before it is assigned so that the lambda can refer to itself; it is captured by
    // reference and must outlive the requests made with it.
    std::function<void(const std::vector<Vector3>&, bool)> again;
    again = [&](const std::vector<Vector3>&, bool) {
        // Three answers in all. A request made while answers are being given waits for the next
        // update, so the count grows by exactly one per frame instead of running to 3 in the
        // first.
        if (++answered < 3) {
            PathRequestManager::RequestPath({CellCentre(0, 0), CellCentre(9, 0), again});
        }
    };
    PathRequestManager::RequestPath({CellCentre(0, 0), CellCentre(9, 0), again});
    for (int frame = 1; frame <= 3; ++frame) {
        engine->Step(STEP);
        EXPECT_EQ(answered, frame);
    }
}

TEST_F(PathFixture, RequestingWithoutAManagerIsAClearError) {
    Build();
    // RequestPath is static and depends on a living manager. Destroying its object takes the
    // manager away, and the request then throws at the call instead of waiting unanswered.
    engine::DestroyImmediate(manager->GameObject());
    EXPECT_THROW(PathRequestManager::RequestPath({Vector3(0.0f), Vector3(1.0f), nullptr}),
                 std::logic_error);
}

TEST(PathInfo, SlowsFromTheFirstWaypointWhenTheRouteIsShorterThanTheStoppingDistance) {
    const std::vector<Vector3> waypoints{{0, 0, 2}, {2, 0, 2}, {2, 0, 4}};
    // Back from the end the legs add up to 2 + 2 = 4, which does not exceed 10, so the slow-down
    // index stays at the first waypoint. The finish line is the boundary of the last waypoint,
    // index 2.
    const PathInfo shortRoute(waypoints, {0, 0, 0}, 1.0f, 10.0f);
    EXPECT_EQ(shortRoute.SlowDownIndex(), 0);
    EXPECT_EQ(shortRoute.FinishLineIndex(), 2);
    const PathInfo longerRoute(waypoints, {0, 0, 0}, 1.0f, 3.0f);
    // Back from the end: 2 (not beyond 3), then 4 > 3 at waypoint 1.
    EXPECT_EQ(longerRoute.SlowDownIndex(), 1);
}

TEST(PathInfo, TurnBoundariesLieTurnDistanceBeforeEachWaypointAndOnTheLast) {
    // The first waypoint is approached along +z with a turn distance of 2, so its boundary lies at
    // z = 10 - 2 = 8, between the two points tested. Points are given as (x, z).
    const PathInfo route({{0, 0, 10}, {10, 0, 10}}, {0, 0, 0}, 2.0f, 0.0f);
    const Line& first = route.TurnBoundaries()[0];
    EXPECT_FALSE(first.HasCrossedLine({0.0f, 7.9f}));
    EXPECT_TRUE(first.HasCrossedLine({0.0f, 8.1f}));
    // The last boundary goes through the waypoint itself, at x = 10, with no turn distance taken
    // off.
    const Line& last = route.TurnBoundaries()[1];
    EXPECT_FALSE(last.HasCrossedLine({9.9f, 10.0f}));
    EXPECT_TRUE(last.HasCrossedLine({10.1f, 10.0f}));
    // A vertical line stands in as a very steep one, so the distance is close, not exact.
    EXPECT_NEAR(last.DistanceFromPoint({7.0f, 10.0f}), 3.0f, 0.1f);
}

// A unit on an open 30 x 30 grid walking to a fixed target.
class UnitFixture : public PathFixture {
  protected:
    UnitFixture() {
        width = 30;
        height = 30;
    }
    // Builds the grid first, as the unit needs the manager for its requests. The unit's fields are
    // set before the first Step.
    engine::Handle<Unit> MakeUnit(float stoppingDst) {
        Build();
        target = engine::SceneObject::Create("Target");
        target->SetPosition(CellCentre(25, 4));
        auto object = engine::SceneObject::Create("Unit");
        // Unit and target share row 4, so the route is straight and ends at cell (24, 4). That is
        // 21 units away, a little over 4 seconds at full speed.
        object->SetPosition(CellCentre(3, 4));
        auto unit = object->AddComponent<Unit>();
        unit->target = target;
        unit->speed = 5.0f;
        unit->stoppingDst = stoppingDst;
        unit->turnDst = 1.0f;
        return unit;
    }
    engine::Handle<engine::SceneObject> target;
};

TEST_F(UnitFixture, SlowsDownBeforeTheEndAndStopsShortOfTheLastBoundary) {
    auto unit = MakeUnit(6.0f);
    std::vector<float> speeds;
    bool started = false;
    // At most 20 seconds. The unit is not following before its first route arrives nor after it
    // stops, and `started` tells the two apart.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine->Step(STEP);
        if (unit->IsFollowing()) {
            started = true;
            speeds.push_back(unit->SpeedPercent());
        } else if (started) {
            break;
        }
    }
    ASSERT_TRUE(started);
    ASSERT_FALSE(unit->IsFollowing()) << "the unit comes to a stop";
    EXPECT_FLOAT_EQ(speeds.front(), 1.0f);
    EXPECT_LT(speeds.back(), 0.05f);
    for (size_t i = 1; i < speeds.size(); ++i) {
        // The small tolerance absorbs rounding between frames.
        EXPECT_LE(speeds[i], speeds[i - 1] + 1e-4f) << "never speeds up again";
    }
    const float left = glm::distance(unit->Owner().Position(), CellCentre(24, 4));
    EXPECT_LT(left, 0.2f) << "stopped at the cell next to the target";
}

TEST_F(UnitFixture, WithoutAStoppingDistanceItKeepsFullSpeedUntilItCrossesTheLastBoundary) {
    auto unit = MakeUnit(0.0f);
    bool started = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine->Step(STEP);
        if (unit->IsFollowing()) {
            started = true;
            EXPECT_FLOAT_EQ(unit->SpeedPercent(), 1.0f);
        } else if (started) {
            break;
        }
    }
    ASSERT_TRUE(started);
    EXPECT_FALSE(unit->IsFollowing());
    // Crossed the boundary through the last waypoint by at most one frame's step.
    const float x = unit->Owner().Position().x;
    // Cell (24, 4) has its centre at x = 9.5, and one frame at speed 5 covers 5 / 60, about 0.083.
    EXPECT_GE(x, CellCentre(24, 4).x);
    EXPECT_LE(x, CellCentre(24, 4).x + 5.0f * STEP + 1e-3f);
}

TEST_F(UnitFixture, PlansAgainWhenTheTargetMovesAndSurvivesItsOwnDestruction) {
    auto unit = MakeUnit(2.0f);
    // Half a second, enough for the first route to be requested and answered.
    for (int frame = 0; frame < 30; ++frame) {
        engine->Step(STEP);
    }
    ASSERT_NE(unit->CurrentPath(), nullptr);
    EXPECT_EQ(unit->CurrentPath()->LookPoints().back(), CellCentre(24, 4));
    target->SetPosition(CellCentre(4, 25));
    for (int frame = 0; frame < 20; ++frame) {
        engine->Step(STEP);
    }
    ASSERT_NE(unit->CurrentPath(), nullptr);
    // Only z is compared: the last step may be straight or diagonal, depending on where the unit
    // was when it planned again, but it comes from row 24 either way.
    EXPECT_EQ(unit->CurrentPath()->LookPoints().back().z, CellCentre(4, 24).z);
    // A failed answer, or one without waypoints, keeps the route being followed.
    const PathInfo* followed = unit->CurrentPath();
    // Success without waypoints, then waypoints without success. Comparing the pointer shows that
    // the route was not even replaced by an equal one.
    unit->OnPathFound({}, true);
    unit->OnPathFound({CellCentre(1, 1)}, false);
    EXPECT_EQ(unit->CurrentPath(), followed);
    // A route asked for and then the unit gone: the answer finds no one and harms nothing.
    target->SetPosition(CellCentre(20, 20));
    for (int frame = 0; frame < 12; ++frame) {
        engine->Step(STEP);
    }
    engine::Destroy(unit->GameObject());
    // A few more frames give an answer still on its way time to arrive after the unit is gone.
    for (int frame = 0; frame < 3; ++frame) {
        engine->Step(STEP);
    }
    EXPECT_FALSE(unit);
}

}  // namespace
}  // namespace game::test
