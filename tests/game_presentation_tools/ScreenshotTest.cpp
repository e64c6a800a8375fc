#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/StoredSettings.h"
#include "game/presentation/tools/Screenshot.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

struct Shot {
    int width;
    int height;
    bool alpha;
};

// A data folder under a fresh temporary folder, its store, a main camera and the tool with
// a stand-in renderer that records the sizes asked for.
class ScreenshotTest : public ::testing::Test {
  protected:
    // The engine already exists here, since its member initialiser runs before this body. The log
    // sink goes in last, so messages logged during setup don't count in errors or infos.
    ScreenshotTest() {
        // Under the build's test folder when there is one, and per process: several builds
        // and runs may share the machine.
        const char* tmp = std::getenv("PW_TEST_TMP");
        root = (tmp ? fs::path(tmp) : fs::temp_directory_path()) /
               ("pw-screenshot-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so an earlier run may have left a folder of the same
        // name.
        fs::remove_all(root);
        dataDir = root / "data";
        OpenStore();
        engine->AddSystem(std::make_unique<engine::InputSystem>());
        engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>()->isMainCamera = true;
        MakeTool();
        // Only the Error level goes to errors; every other level, warnings included, lands in
        // infos.
        previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            (level == engine::LogLevel::Error ? errors : infos).emplace_back(text);
        });
    }
    // The sink captures this fixture, so it is taken out before the vectors it fills are gone. The
    // engine goes while the store is still current, the current pointer is cleared before the
    // store it points to is freed, and the files are removed once nothing holds them.
    ~ScreenshotTest() override {
        engine::Log::SetSink(previousSink);
        engine.reset();
        engine::StoredSettings::SetCurrent(nullptr);
        store.reset();
        fs::remove_all(root);
    }

    // SetCurrent gets a plain pointer and the fixture stays the owner, so the pointer must be
    // cleared before store is reset.
    void OpenStore() {
        store = engine::StoredSettings::Open(dataDir / "settings.db");
        engine::StoredSettings::SetCurrent(store.get());
    }
    void MakeTool() {
        tool = engine::SceneObject::Create("Screenshot")->AddComponent<Screenshot>();
        tool->renderPicture = [this](engine::Camera&, int width, int height, bool alpha) {
            shots.push_back({width, height, alpha});
            // The requested size is recorded in full but the image is capped at 8 x 8, which keeps
            // encoding quick: a request for 2732 x 2048 is recorded as such and returns 8 x 8
            // pixels.
            engine::Image image(width > 8 ? 8 : width, height > 8 ? 8 : height);
            return image;
        };
    }
    // Directory iteration has no set order, hence the sort. A missing folder, or a plain file of
    // that name, gives an empty list instead of an exception.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (fs::is_directory(root / "screenshots")) {
            for (const auto& entry : fs::directory_iterator(root / "screenshots")) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool Starts(const std::string& text, const std::string& prefix) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        return text.rfind(prefix, 0) == 0;
    }
    void Frame() { engine->Step(1.0f / 60.0f); }

    std::unique_ptr<engine::StoredSettings> store;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    fs::path root;
    fs::path dataDir;
    engine::Handle<Screenshot> tool;
    std::vector<Shot> shots;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    engine::Log::Sink previousSink;
};

TEST_F(ScreenshotTest, HoldingTheKeyOneFrameTakesTheWholeSeriesUnderTheNextNumber) {
    // The number is advanced before it is used: a stored 4 gives files that begin with 5_ and
    // leaves 5 in the store.
    store->SetInt("PhotoNumber", 4);
    engine::InputSystem::Inject().KeyDown(engine::KeyCode::F8);
    Frame();
    engine::InputSystem::Inject().KeyUp(engine::KeyCode::F8);
    Frame();
    EXPECT_EQ(store->GetInt("PhotoNumber"), 5);
    // The order matters: six iOS sizes, then Android, then PC. The portrait test relies on the
    // same order when it reads shots 6 and 7.
    const std::vector<std::pair<int, int>> expected{{960, 640},   {1136, 640},  {1334, 750},
                                                    {2208, 1242}, {2048, 1536}, {2732, 2048},
                                                    {800, 480},   {1600, 900}};
    ASSERT_EQ(shots.size(), expected.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(std::make_pair(shots[i].width, shots[i].height), expected[i]) << i;
        EXPECT_FALSE(shots[i].alpha);
    }
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 8u);
    for (const std::string prefix :
         {"5_IOS_3.5_LANDSCAPE+screen_960x640_", "5_IOS_4_LANDSCAPE+screen_1136x640_",
          "5_IOS_4.7_LANDSCAPE+screen_1334x750_", "5_IOS_5.5_LANDSCAPE+screen_2208x1242_",
          "5_IOS_iPad_LANDSCAPE+screen_2048x1536_", "5_IOS_iPadPro_LANDSCAPE+screen_2732x2048_",
          "5_ANDROID+screen_800x480_", "5_PC+screen_1600x900_"}) {
        // Eight files and eight different prefixes, each matched exactly once, leave no file
        // unaccounted for.
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [&](const std::string& f) {
                                    // Between the prefix and the four characters of ".png" stand
                                    // exactly 19 more. For "5_PC+screen_1600x900_", which has 21
                                    // characters, the whole name has 44.
                                    return Starts(f, prefix) && f.ends_with(".png") &&
                                           f.size() == std::string(prefix).size() + 19 + 4;
                                }),
                  1)
            << prefix;
    }
    ASSERT_FALSE(infos.empty());
    EXPECT_TRUE(Starts(infos.back(), "Took screenshot to: "));
    // Real PNG files.
    std::ifstream png(root / "screenshots" / files.front(), std::ios::binary);
    // Zero-filled, so a short or failed read gives a mismatch and not stray bytes. A PNG file
    // begins with a non-text byte followed by the letters PNG, so the comparison starts at the
    // second byte.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(ScreenshotTest, PortraitSwapsTheSeriesAndEnlargeOnlyRenamesIt) {
    tool->iOS_isPortrait = true;
    tool->enlarge = 2;
    tool->android_width = 0;
    tool->android_height = 0;
    tool->TakeHiResShot();
    Frame();
    ASSERT_EQ(shots.size(), 8u);
    EXPECT_EQ(shots[0].width, 640);
    EXPECT_EQ(shots[0].height, 960);
    // The other two render at twice the size (800 x 480 when the width is 0).
    EXPECT_EQ(std::make_pair(shots[6].width, shots[6].height), std::make_pair(1600, 960));
    // The PC size is 1600 x 900 before enlarge doubles it.
    EXPECT_EQ(std::make_pair(shots[7].width, shots[7].height), std::make_pair(3200, 1800));
    const std::vector<std::string> files = Files();
    // For iOS, enlarge reaches only the name: the picture was rendered at 640 x 960, yet the name
    // says 1280x1920. The Android name below agrees with its rendered size.
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) {
                                return Starts(f, "1_IOS_3.5_PORTRAIT+screen_1280x1920_");
                            }),
              1);
    EXPECT_EQ(
        std::count_if(files.begin(), files.end(),
                      [](const std::string& f) { return Starts(f, "1_ANDROID+screen_1600x960_"); }),
        1);
}

TEST_F(ScreenshotTest, TransparencyKeepsAlphaAndSwitchesOffSeriesSkipThem) {
    tool->transparent = true;
    // With iOS and PC off, Android is the one size left, so a request gives a single shot.
    tool->screenshot_iOS = false;
    tool->screenshot_PC = false;
    tool->TakeHiResShot();
    Frame();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].alpha);
    Frame();
    EXPECT_EQ(shots.size(), 1u) << "one series per request";
}

TEST_F(ScreenshotTest, ThePictureNumberSurvivesARestartAndNoFileIsReplaced) {
    tool->screenshot_iOS = false;
    tool->screenshot_PC = false;
    tool->TakeHiResShot();
    Frame();
    // The same order as in the destructor: engine, current pointer, store. The folder stays, so
    // the store opened next reads the file the first one left.
    engine.reset();
    engine::StoredSettings::SetCurrent(nullptr);
    store.reset();

    OpenStore();
    // This engine gets no InputSystem, so the tool is driven through TakeHiResShot() alone.
    engine = std::make_unique<engine::Engine>();
    engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>()->isMainCamera = true;
    MakeTool();
    tool->screenshot_iOS = false;
    tool->screenshot_PC = false;
    tool->TakeHiResShot();
    Frame();
    EXPECT_EQ(tool->Picture(), 2);
    EXPECT_EQ(store->GetInt("PhotoNumber"), 2);

    // A store that starts again from 0 (lost or new) within the same second: a second name.
    store->SetInt("PhotoNumber", 1);
    // The counter goes from 1 to 2 again, the number the second picture already has. Three files
    // must exist afterwards: number 1 and two different names for number 2.
    tool->TakeHiResShot();
    Frame();
    const std::vector<std::string> files = Files();
    EXPECT_EQ(files.size(), 3u) << "no picture replaced another";
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsLoggedAndSkipped) {
    fs::create_directories(root);
    // A plain file of that name makes creating the folder fail. The temporary stream closes at the
    // end of the statement, so the file is there before the shot.
    std::ofstream(root / "screenshots") << "a file where the folder should be";
    tool->TakeHiResShot();
    Frame();
    EXPECT_EQ(shots.size(), 8u) << "every picture was tried";
    EXPECT_EQ(errors.size(), 8u);
    // The number is used up once for the series even though no picture could be saved.
    EXPECT_EQ(store->GetInt("PhotoNumber"), 1);
    // The tool keeps working once the folder can be made.
    fs::remove(root / "screenshots");
    errors.clear();
    tool->TakeHiResShot();
    Frame();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Files().size(), 8u);
}

TEST_F(ScreenshotTest, WithoutAMainCameraNothingIsTaken) {
    // Removed at once and not at the end of the frame, so the next Frame() already finds no main
    // camera.
    engine::DestroyImmediate(engine::Camera::Main()->GameObject());
    tool->TakeHiResShot();
    Frame();
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace game::test
