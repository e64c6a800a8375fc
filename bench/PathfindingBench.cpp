// A* of the grid path finding against Boost Graph's astar_search and a textbook
// std::priority_queue A* on the same 200 x 200 grid (same blocked cells, penalties, step costs
// and heuristic), each timed in a bench of its own, and the request manager's throughput of
// planned routes.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/pathfinding/Grid.h"
#include "game/presentation/pathfinding/PathRequestManager.h"
#include "game/presentation/pathfinding/Pathfinding.h"

namespace {

using engine::Vector3;
using game::Grid;
using game::Node;
using game::Pathfinding;

constexpr int SIZE = 200;

// A grid of SIZE x SIZE unit cells with random walls (about a fifth of the cells, in short
// runs) and random penalties, made once with its engine.
struct Field {
    explicit Field(int size = SIZE) : size(size) {
        auto object = engine::SceneObject::Create("A*");
        // The object stays inactive until the grid's size and radius are set and all three
        // components are attached; the nodes are first read after it is active.
        object->SetActive(false);
        grid = object->AddComponent<Grid>();
        grid->gridWorldSize = {static_cast<float>(size), static_cast<float>(size)};
        // Half a unit of radius makes a cell one unit wide, so a world size of 200 gives the 200
        // nodes a side that the loops below index.
        grid->nodeRadius = 0.5f;
        pathfinding = object->AddComponent<Pathfinding>();
        manager = object->AddComponent<game::PathRequestManager>();
        object->SetActive(true);
        // The fixed seed repeats the same walls and penalties from run to run, so timings can be
        // compared.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> penalty(0, 20);
        std::uniform_int_distribution<int> cell(0, size - 1);
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                grid->GetNode(x, y).movementPenalty = penalty(random);
            }
        }
        // For a size of 200 this makes 1000 walls of up to 8 cells, at most 8000 of the 40000
        // cells; overlaps and runs cut off at the border leave fewer.
        for (int wall = 0; wall < size * size / 40; ++wall) {
            const int x = cell(random);
            const int y = cell(random);
            const bool across = random() % 2 == 0;
            for (int k = 0; k < 8; ++k) {
                const int wx = across ? x + k : x;
                const int wy = across ? y : y + k;
                // Only the upper border needs a check, since a run starts inside the grid and
                // grows upwards: one starting at x = 197 going across keeps 197 to 199 and drops
                // the other five cells.
                if (wx < size && wy < size) {
                    grid->GetNode(wx, wy).walkable = false;
                }
            }
        }
        // Routes corner to corner and across, between cells kept free.
        const int far = size - 3;
        // With a size of 200, far is 197, so the last route runs from (10, 30) to (177, 192). The
        // fixed start cell needs a size of at least 31.
        pairs = {{{2, 2}, {far, far}},
                 {{far, 2}, {2, far}},
                 {{2, size / 2}, {far, size / 2}},
                 {{size / 2, 2}, {size / 2, far}},
                 {{10, 30}, {far - 20, far - 5}}};
        // This must come after the walls, which could otherwise cover an end again. Only the end
        // cell itself is freed, not its neighbours.
        for (const auto& [from, to] : pairs) {
            grid->GetNode(from.first, from.second).walkable = true;
            grid->GetNode(to.first, to.second).walkable = true;
        }
    }

    // FindPath and RequestPath take world positions, so routes given as cells pass through here
    // first.
    Vector3 Centre(std::pair<int, int> cell) const {
        return grid->GetNode(cell.first, cell.second).worldPosition;
    }
    // Cells are numbered column by column: with a size of 200, (2, 5) becomes 405. Dividing by the
    // size gives x back and the remainder gives y, which the heuristic and the textbook search
    // rely on.
    int Index(int x, int y) const { return x * size + y; }

    // Declared first so that the engine exists before the constructor's body creates the scene
    // object, and is destroyed after the other members.
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    int size;
    engine::Handle<Grid> grid;
    engine::Handle<Pathfinding> pathfinding;
    engine::Handle<game::PathRequestManager> manager;
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> pairs;
};

// Built on the first call and then shared by the A* benches, which all search the same walls and
// penalties. A search leaves its g costs in the nodes, so a cost has to be read before the next
// search.
Field& SharedField() {
    static Field field;
    return field;
}

// The route cost our search found: what the target's g cost gained over the start's.
int OurCost(Field& field, std::pair<int, int> from, std::pair<int, int> to) {
    // The callback writes to this local and it is read right after FindPath returns, so the answer
    // has to arrive within the call.
    bool found = false;
    field.pathfinding->FindPath({field.Centre(from), field.Centre(to), nullptr},
                                [&](game::PathResult result) { found = result.success; });
    if (!found) {
        return -1;
    }
    // Taking the difference means that the start's g cost need not be zero for the result to be
    // right.
    return field.grid->GetNode(to.first, to.second).gCost -
           field.grid->GetNode(from.first, from.second).gCost;
}

// ---- the same grid for Boost Graph: one vertex per cell, an edge per allowed step, costing
// the step (10 or 14) plus the penalty of the cell stepped onto.
using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// The graph is directed because an edge carries the penalty of the cell it enters: a straight step
// from penalty 3 to penalty 7 costs 17, the step back 13. Blocked cells keep their vertex but get
// no edges, so that a vertex number equals Field::Index.
struct BoostField {
    explicit BoostField(Field& field) : graph(static_cast<size_t>(field.size * field.size)) {
        const Grid& grid = *field.grid;
        for (int x = 0; x < field.size; ++x) {
            for (int y = 0; y < field.size; ++y) {
                const Node& node = grid.GetNode(x, y);
                if (!node.walkable) {
                    continue;
                }
                // Looks at the eight cells around this one. A diagonal step is allowed even
                // between two blocked cells, and the textbook search has to follow the same rule
                // for the costs to match.
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= field.size ||
                            ny >= field.size) {
                            continue;
                        }
                        const Node& next = grid.GetNode(nx, ny);
                        if (!next.walkable) {
                            continue;
                        }
                        boost::add_edge(static_cast<Vertex>(field.Index(x, y)),
                                        static_cast<Vertex>(field.Index(nx, ny)),
                                        Pathfinding::GetDistance(node, next) + next.movementPenalty,
                                        graph);
                    }
                }
            }
        }
    }
    BoostGraph graph;
};

// Thrown to leave astar_search, which has no return value to stop it and would otherwise go on to
// every reachable vertex.
struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
  public:
    explicit GoalVisitor(Vertex goal) : goal(goal) {}
    // Boost calls this when a vertex is taken from the queue, not when it is first seen. With this
    // heuristic the goal's distance is final by then.
    void examine_vertex(Vertex u, const BoostGraph&) const {
        if (u == goal) {
            throw FoundGoal{};
        }
    }

  private:
    Vertex goal;
};

// The same estimate as the grid search: 14 per diagonal and 10 per straight step.
class OctileHeuristic : public boost::astar_heuristic<BoostGraph, int> {
  public:
    OctileHeuristic(int size, Vertex goal)
        : size(size), gx(static_cast<int>(goal) / size), gy(static_cast<int>(goal) % size) {}
    // For a gap of 5 by 2 cells this gives 14 * 2 + 10 * 3 = 58. Penalties are left out; as they
    // are never negative, the estimate cannot exceed the true cost, which keeps the found route a
    // cheapest one.
    int operator()(Vertex v) const {
        const int dx = std::abs(static_cast<int>(v) / size - gx);
        const int dy = std::abs(static_cast<int>(v) % size - gy);
        return dy < dx ? 14 * dy + 10 * (dx - dy) : 14 * dx + 10 * (dy - dx);
    }

  private:
    int size;
    int gx;
    int gy;
};

// Returns the route's cost, or -1 without a route. The caller owns both arrays, which need one
// entry per vertex; they are overwritten by each search and can be reused without clearing.
int BoostCost(BoostField& boostField, const Field& field, std::pair<int, int> from,
              std::pair<int, int> to, std::vector<Vertex>& predecessors,
              std::vector<int>& distances) {
    const auto start = static_cast<Vertex>(field.Index(from.first, from.second));
    const auto goal = static_cast<Vertex>(field.Index(to.first, to.second));
    try {
        boost::astar_search(
            boostField.graph, start, OctileHeuristic(field.size, goal),
            boost::predecessor_map(
                boost::make_iterator_property_map(
                    predecessors.begin(), boost::get(boost::vertex_index, boostField.graph)))
                .distance_map(boost::make_iterator_property_map(
                    distances.begin(), boost::get(boost::vertex_index, boostField.graph)))
                .visitor(GoalVisitor(goal)));
    } catch (const FoundGoal&) {
        return distances[goal];
    }
    // Reached only when the queue runs empty without the goal being examined, so there is no
    // route.
    return -1;
}

// The edges are copied from the shared field on the first call; a later change to its walls or
// penalties would not reach this graph.
BoostField& SharedBoostField() {
    static BoostField field(SharedField());
    return field;
}

void BM_AStarGrid(benchmark::State& state) {
    Field& field = SharedField();
    for (auto _ : state) {
        for (const auto& [from, to] : field.pairs) {
            benchmark::DoNotOptimize(OurCost(field, from, to));
        }
    }
    // An item is one route, so the reported rate is routes per second, with five routes to an
    // iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(field.pairs.size()));
}
BENCHMARK(BM_AStarGrid)->Unit(benchmark::kMillisecond);

void BM_AStarBoostGraph(benchmark::State& state) {
    Field& field = SharedField();
    // Fetched before the loop, so that building the graph is not timed.
    BoostField& boostField = SharedBoostField();
    std::vector<Vertex> predecessors(boost::num_vertices(boostField.graph));
    std::vector<int> distances(boost::num_vertices(boostField.graph));
    for (auto _ : state) {
        for (const auto& [from, to] : field.pairs) {
            benchmark::DoNotOptimize(
                BoostCost(boostField, field, from, to, predecessors, distances));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(field.pairs.size()));
}
BENCHMARK(BM_AStarBoostGraph)->Unit(benchmark::kMillisecond);

// ---- a textbook A* on the same grid: std::priority_queue of (f, h, cell) with stale entries
// skipped when they come out, g costs and the closed flags in arrays made for each search.
struct TextbookField {
    // Copies the nodes into flat arrays numbered by Field::Index, so the search itself never
    // touches the grid.
    explicit TextbookField(const Field& field)
        : size(field.size),
          walkable(static_cast<size_t>(size * size)),
          penalty(static_cast<size_t>(size * size)) {
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                const Node& node = field.grid->GetNode(x, y);
                walkable[static_cast<size_t>(field.Index(x, y))] = node.walkable;
                penalty[static_cast<size_t>(field.Index(x, y))] = node.movementPenalty;
            }
        }
    }
    // Has to stay declared before the two vectors, whose initializers read it.
    int size;
    std::vector<bool> walkable;
    std::vector<int> penalty;
};

// The formula of OctileHeuristic, taking coordinates instead of vertex numbers. From (2, 2) to
// (197, 197) it gives 14 * 195 = 2730.
int Octile(int ax, int ay, int bx, int by) {
    const int dx = std::abs(ax - bx);
    const int dy = std::abs(ay - by);
    return dy < dx ? 14 * dy + 10 * (dx - dy) : 14 * dx + 10 * (dy - dx);
}

int TextbookCost(const TextbookField& field, std::pair<int, int> from, std::pair<int, int> to) {
    const int size = field.size;
    const auto cells = static_cast<size_t>(size * size);
    // The maximum marks a cell not reached yet, so any first cost is lower. It is never added to,
    // because only cells with a real cost enter the queue.
    std::vector<int> g(cells, std::numeric_limits<int>::max());
    std::vector<bool> closed(cells, false);
    using Entry = std::tuple<int, int, int>;  // f, h, cell
    // std::greater turns the queue into a smallest-first one. Equal f values are ordered by h, so
    // the cell estimated nearer to the goal comes out first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int start = from.first * size + from.second;
    const int goal = to.first * size + to.second;
    g[static_cast<size_t>(start)] = 0;
    const int h0 = Octile(from.first, from.second, to.first, to.second);
    open.emplace(h0, h0, start);
    while (!open.empty()) {
        const auto [f, h, cell] = open.top();
        open.pop();
        // A cell whose cost improves is pushed again instead of being updated in place. Its
        // cheapest entry comes out first and closes it; the dearer ones are dropped here.
        if (closed[static_cast<size_t>(cell)]) {
            continue;
        }
        closed[static_cast<size_t>(cell)] = true;
        // Tested when the goal comes out, not when it is pushed, because a cheaper way to it may
        // still be waiting in the queue.
        if (cell == goal) {
            return g[static_cast<size_t>(cell)];
        }
        const int x = cell / size;
        const int y = cell % size;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int nx = x + dx;
                const int ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= size || ny >= size) {
                    continue;
                }
                const auto next = static_cast<size_t>(nx * size + ny);
                // A closed cell is never reopened. That is right only while the penalties are not
                // negative and the estimate is consistent, as here.
                if (!field.walkable[next] || closed[next]) {
                    continue;
                }
                // Both offsets are nonzero only on a diagonal: from a cost of 30, a diagonal step
                // onto a cell with penalty 6 gives 30 + 14 + 6 = 50.
                const int cost = g[static_cast<size_t>(cell)] + (dx != 0 && dy != 0 ? 14 : 10) +
                                 field.penalty[next];
                if (cost < g[next]) {
                    g[next] = cost;
                    const int nh = Octile(nx, ny, to.first, to.second);
                    open.emplace(cost + nh, nh, static_cast<int>(next));
                }
            }
        }
    }
    return -1;
}

void BM_AStarTextbook(benchmark::State& state) {
    Field& field = SharedField();
    // The copy is made outside the timed loop, while the g costs and closed flags are allocated
    // inside each search and do count.
    const TextbookField textbook(field);
    for (auto _ : state) {
        for (const auto& [from, to] : field.pairs) {
            benchmark::DoNotOptimize(TextbookCost(textbook, from, to));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(field.pairs.size()));
}
BENCHMARK(BM_AStarTextbook)->Unit(benchmark::kMillisecond);

// The three searches agree on every route's cost (run once; the speeds come from the separate
// benches above, each on its own, so that no search runs in the caches the other left).
void BM_AStarRoutesAgree(benchmark::State& state) {
    Field& field = SharedField();
    BoostField& boostField = SharedBoostField();
    const TextbookField textbook(field);
    std::vector<Vertex> predecessors(boost::num_vertices(boostField.graph));
    std::vector<int> distances(boost::num_vertices(boostField.graph));
    bool agree = true;
    for (auto _ : state) {
        for (const auto& [from, to] : field.pairs) {
            const int ours = OurCost(field, from, to);
            // The test for a positive cost keeps three failed searches, each giving -1, from
            // passing as agreement. Costs are compared rather than paths, since different routes
            // can cost the same. After a first mismatch the other two searches are skipped.
            agree = agree && ours > 0 &&
                    ours == BoostCost(boostField, field, from, to, predecessors, distances) &&
                    ours == TextbookCost(textbook, from, to);
        }
    }
    if (!agree) {
        state.SkipWithError("the searches disagree on a route's cost");
    }
}
BENCHMARK(BM_AStarRoutesAgree)->Iterations(1)->Unit(benchmark::kMillisecond);

// Requests made in one frame, answered in the manager's next update: routes per second.
void BM_PathRequestThroughput(benchmark::State& state) {
    // A smaller field of its own, 100 cells a side. It is static because the library may call this
    // function several times for each batch size, and the grid is then built once.
    static Field field(100);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(0, field.size - 1);
    std::vector<std::pair<Vector3, Vector3>> requests;
    // Draws pairs until 256 have both ends walkable. The ends may still coincide or have no route
    // between them.
    while (requests.size() < 256) {
        const std::pair<int, int> from{cell(random), cell(random)};
        const std::pair<int, int> to{cell(random), cell(random)};
        if (field.grid->GetNode(from.first, from.second).walkable &&
            field.grid->GetNode(to.first, to.second).walkable) {
            requests.emplace_back(field.Centre(from), field.Centre(to));
        }
    }
    const auto batch = static_cast<size_t>(state.range(0));
    size_t next = 0;
    int64_t answered = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < batch; ++i) {
            // The index runs on across iterations and wraps after 256, so batches of 64 repeat the
            // same requests every fourth frame.
            const auto& [from, to] = requests[next++ % requests.size()];
            // The callback ignores the success flag: a request without a route counts as answered
            // too. It holds a reference to the local counter, so it must not run after this
            // function has returned.
            game::PathRequestManager::RequestPath(
                {from, to, [&answered](const std::vector<Vector3>&, bool) { ++answered; }});
        }
        field.engine->Step(1.0f / 60.0f);
    }
    // With batches of 16, 100 iterations must give exactly 1600 answers; a request still waiting
    // after the last step leaves the total short.
    if (answered != state.iterations() * static_cast<int64_t>(batch)) {
        state.SkipWithError("not every request was answered on the next frame");
    }
    state.SetItemsProcessed(answered);
}
BENCHMARK(BM_PathRequestThroughput)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
