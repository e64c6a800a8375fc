#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Counts its hooks into a shared log.
class CountingSystem : public EngineSystem {
  public:
    explicit CountingSystem(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name)) {}

    void FrameBegin() override { log.push_back(name + ":begin"); }
    void AfterRoutines() override { log.push_back(name + ":routines"); }
    void AfterLateUpdate() override { log.push_back(name + ":late"); }
    void FrameEnd() override { log.push_back(name + ":end"); }

  protected:
    std::vector<std::string>& log;
    std::string name;
};

// Adds many systems from one of its hooks, as lazy Current() calls do: enough to move the
// engine's list while the step walks it.
class AddingSystem : public CountingSystem {
  public:
    AddingSystem(std::vector<std::string>& log, void (EngineSystem::*hook)())
        : CountingSystem(log, "adder"), hook(hook) {}

    void FrameBegin() override { Hook(&EngineSystem::FrameBegin); }
    void AfterRoutines() override { Hook(&EngineSystem::AfterRoutines); }
    void AfterLateUpdate() override { Hook(&EngineSystem::AfterLateUpdate); }
    void FrameEnd() override { Hook(&EngineSystem::FrameEnd); }

  private:
    void Hook(void (EngineSystem::*called)()) {
        if (called != hook || added) {
            return;
        }
        added = true;
        for (int i = 0; i < 64; ++i) {
            Engine::Current().AddSystem(
                std::make_unique<CountingSystem>(log, "new" + std::to_string(i)));
        }
    }

    void (EngineSystem::*hook)();
    bool added = false;
};

TEST(SystemsTest, SystemsAddedDuringAStepJoinAtTheNext) {
    for (auto hook : {&EngineSystem::FrameBegin, &EngineSystem::AfterRoutines,
                      &EngineSystem::AfterLateUpdate, &EngineSystem::FrameEnd}) {
        Engine engine;
        std::vector<std::string> log;
        engine.AddSystem(std::make_unique<AddingSystem>(log, hook));
        engine.AddSystem(std::make_unique<CountingSystem>(log, "old"));

        engine.Step(0.016f);
        // Every hook of the systems that were there reached them; no new system was stepped.
        EXPECT_EQ(log,
                  (std::vector<std::string>{"old:begin", "old:routines", "old:late", "old:end"}));

        log.clear();
        engine.Step(0.016f);
        EXPECT_EQ(log.size(), 4u * (1 + 64));
        EXPECT_EQ(log.front(), "old:begin");
        EXPECT_EQ(log[1], "new0:begin");
        EXPECT_EQ(log.back(), "new63:end");
    }
}

class OtherSystem : public EngineSystem {};

// The answers are kept between adds: one asked for before it was added, or a base class,
// must still be found once there.
TEST(SystemsTest, FoundByClassBeforeAndAfterItIsAdded) {
    Engine engine;
    std::vector<std::string> log;
    EXPECT_EQ(engine.GetSystem<CountingSystem>(), nullptr);
    auto& counting = engine.AddSystem(std::make_unique<CountingSystem>(log, "a"));
    EXPECT_EQ(engine.GetSystem<CountingSystem>(), &counting);
    EXPECT_EQ(engine.GetSystem<EngineSystem>(), &counting);
    EXPECT_EQ(engine.GetSystem<OtherSystem>(), nullptr);
    auto& other = engine.AddSystem(std::make_unique<OtherSystem>());
    EXPECT_EQ(engine.GetSystem<OtherSystem>(), &other);
    EXPECT_EQ(engine.GetSystem<CountingSystem>(), &counting);
}

}  // namespace
