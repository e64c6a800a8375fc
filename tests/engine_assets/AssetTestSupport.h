/*
 * Gives asset tests their component and settings types, a temporary folder and a fixture that puts
 * shared engine state into a known condition. The fixture registers the types, points Resources at
 * the fixture files and collects log messages. A test can then load an asset and look at its
 * fields, at the static records of Awake and OnDestroy, or at the logged errors. Registry, records
 * and log sink are shared by the whole process, so SetUp and TearDown must bracket each test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace assets_test {

using namespace engine;

// A plain record, not a component. Its own Visit lets it be a nested field, as in Mover and
// TestSettings.
struct Timing {
    float delay = 0.0f;
    float duration = 0.2f;
    void Visit(FieldVisitor& v) {
        v.Field("delay", delay);
        v.Field("duration", duration);
    }
};

// Every kind of field the files carry: values, a record, references and assets.
class Mover : public Component {
    PW_COMPONENT(Mover)
  public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    Vector3 offset{0.0f};
    Color tint = Color::White();
    Handle<SceneObject> target;
    Handle<Mover> partner;
    std::vector<Handle<SceneObject>> waypoints;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Prefab> spawn;
    Timing timing;

    // Counts Awake calls over all instances; the fixture sets it back to 0 before each test.
    static inline int awakeCount = 0;

    // The visitor sees these strings, not the member names, so they have to match the names used
    // in the files.
    void Visit(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("target", target);
        v.Field("partner", partner);
        v.Field("waypoints", waypoints);
        v.Field("mesh", mesh);
        v.Field("spawn", spawn);
        v.Field("timing", timing);
    }

  protected:
    void Awake() override { ++awakeCount; }
};

// Notes "Awake <object>" and "OnDestroy <object>", to see which scene objects came and went.
class Marker : public Component {
    PW_COMPONENT(Marker)
  public:
    int value = 0;
    // Static, so an OnDestroy entry can still be read after its marker is gone. Entries stand in
    // the order of the calls.
    static inline std::vector<std::string> journal;

    void Visit(FieldVisitor& v) override { v.Field("value", value); }

  protected:
    void Awake() override { journal.push_back("Awake " + Owner().Name()); }
    void OnDestroy() override { journal.push_back("OnDestroy " + Owner().Name()); }
};

class TestSettings : public SettingsAsset {
    PW_SETTINGS_ASSET(TestSettings)
  public:
    float bounceScale = 1.0f;
    Timing fill;
    std::shared_ptr<Mesh> mesh;
    std::vector<std::string> paths;

    void Visit(FieldVisitor& v) override {
        v.Field("bounceScale", bounceScale);
        v.Field("fill", fill);
        v.Field("mesh", mesh);
        v.Field("paths", paths);
    }
};

// Being inline, this is one shared object however many test sources include the header.
inline const std::filesystem::path FIXTURES = PW_ASSET_FIXTURES;

// A fresh folder for one test, removed afterwards.
class TempFolder {
  public:
    // The process id in the folder name keeps test processes that run at the same time apart. Two
    // folders with the same name in one process would share a path, and the second would empty the
    // first.
    explicit TempFolder(const std::string& name) {
        const char* base = std::getenv("PW_TEST_TMP");
        path = std::filesystem::path(base ? base : testing::TempDir()) / "engine_assets" /
               (name + "-" + std::to_string(getpid()));
        // Clears what an earlier run may have left if it ended before its destructor ran.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // The overload with an error code does not throw on file system errors, as an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

    // Creates subfolders named in the relative path and replaces a file that already exists.
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode writes line ends unchanged. The temporary stream closes at the end of this
        // statement, so the file can be read at once.
        std::ofstream(file, std::ios::binary) << text;
    }

  private:
    std::filesystem::path path;
};

// Returns the bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Resources and the registry start empty, then get the engine loaders and the test types;
// the log is captured.
class AssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Reset();
        RegisterEngineAssetLoaders();
        // Comes before the registrations below, which it would otherwise wipe out.
        ComponentRegistry::ResetDefault();
        ComponentRegistry::Default().Register<Mover>();
        ComponentRegistry::Default().Register<Marker>();
        ComponentRegistry::Default().RegisterSettings<TestSettings>();
        Resources::SetRoot(FIXTURES);
        Mover::awakeCount = 0;
        Marker::journal.clear();
        // The sink captures this fixture, so it must be taken out again before the fixture dies,
        // which TearDown does. Messages of any level other than Error end up in the warnings.
        previousSink = Log::SetSink([this](LogLevel level, std::string_view message) {
            (level == LogLevel::Error ? errors : warnings).emplace_back(message);
        });
    }
    void TearDown() override {
        // The old sink returns first, so whatever the resets below log no longer reaches this
        // fixture.
        Log::SetSink(previousSink);
        Resources::Reset();
        ComponentRegistry::ResetDefault();
    }

    // Whether one logged error contains every part.
    bool HasError(const std::vector<std::string>& parts) const {
        // The parts must all occur in the same message: if one error holds the first and another
        // the second, the answer is false. An empty list of parts matches as soon as any error was
        // logged.
        for (const auto& error : errors) {
            bool all = true;
            for (const auto& part : parts) {
                all = all && error.find(part) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }
    // Joins the errors one per line, for use in failure messages; the result is empty if none were
    // logged.
    std::string Errors() const {
        std::string all;
        for (const auto& error : errors) {
            all += error + "\n";
        }
        return all;
    }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

  private:
    Log::Sink previousSink;
};

}  // namespace assets_test
