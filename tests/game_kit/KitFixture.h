#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/net/DataFiles.h"
#include "engine/net/DeviceInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/StoredSettings.h"
#include "game/kit/RemoteConfigManager.h"
#include "game/kit/Storage.h"
#include "game/kit/TavKit.h"
#include "tools/servers/ConfigService.h"

namespace kit_start {

inline constexpr const char* APP_KEY = "testkit";
inline constexpr float STEP = 1.0f / 60.0f;

// A kit that starts for real in a fresh engine per run, over a data folder and a content
// root of the test's own, against the real configuration service code on loopback.
class KitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("PW_TEST_TMP");
        root = std::filesystem::path(tmp ? tmp : "/tmp") / "game_kit" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root);
        for (const char* folder : {"content", "data", "served"}) {
            std::filesystem::create_directories(root / folder);
        }
        engine::Resources::Reset();
        engine::RegisterEngineAssetLoaders();
        engine::Resources::SetRoot(root / "content");
        settings = engine::StoredSettings::OpenInMemory();
        engine::StoredSettings::SetCurrent(settings.get());
        engine::SetPersistentDataPath(root / "data");
        game::TavKit::reset();
    }

    void TearDown() override {
        EndRun();
        engine::StoredSettings::SetCurrent(nullptr);
        engine::SetPersistentDataPath({});
        engine::Resources::Reset();
    }

    static std::string Version() { return engine::DeviceInfo::ApplicationVersion(); }
    std::filesystem::path CacheFile() const {
        return game::RemoteConfigManager::CacheFile(APP_KEY, Version());
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    void Ship(const std::string& text) {
        Write(
            root / "content" / (game::RemoteConfigManager::CacheKey(APP_KEY, Version()) + ".json"),
            text);
    }
    void Serve(const std::string& text) {
        Write(root / "served" / (std::string(APP_KEY) + ".json"), text);
    }
    std::optional<std::string> Cached() const { return engine::ReadTextFile(CacheFile()); }

    std::unique_ptr<servers::ConfigService> StartService(servers::ServerFault fault = {}) {
        auto service = std::make_unique<servers::ConfigService>(root / "served", fault);
        EXPECT_TRUE(service->Start(0));
        return service;
    }
    static std::string UrlOf(const servers::ConfigService& service) {
        return "http://127.0.0.1:" + std::to_string(service.Port());
    }

    // A new application run: the kit starts in a fresh engine. Nothing is stepped yet.
    // Pacing (as the headless game does) lets a local service answer before the game-time
    // deadline; without it the deadline passes after 300 quick frames.
    void BeginRun(const std::string& serviceUrl, bool paceToRealTime = true) {
        EndRun();
        engine = std::make_unique<engine::Engine>();
        engine::HttpClient::Current().SetPaceToRealTime(paceToRealTime);
        game::TavKit::configServiceUrl = serviceUrl;
        game::TavKitConfig config;
        config.appKey = APP_KEY;
        game::TavKit::init(config);
    }

    // Steps until the kit reports itself initialized; the game time it took.
    double StepUntilInitialized(double limitSeconds = 30.0) {
        while (!game::TavKit::isInitialized() && engine->Clock().time < limitSeconds) {
            engine->Step(STEP);
        }
        return engine->Clock().time;
    }

    double Run(const std::string& serviceUrl, bool paceToRealTime = true) {
        BeginRun(serviceUrl, paceToRealTime);
        return StepUntilInitialized();
    }

    void EndRun() {
        if (engine) {
            game::TavKit::reset();
            engine.reset();
        }
        game::TavKit::reset();
    }

    std::filesystem::path root;
    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<engine::Engine> engine;
};

// Nothing listens on port 1 of the loopback: the request is refused at once.
inline constexpr const char* REFUSED_URL = "http://127.0.0.1:1";

}  // namespace kit_start
