/*
 * Drives SceneManager, static state tied to one Engine by Install, through immediate, additive,
 * asynchronous and failing loads. The fixture's build list makes index 0 Splash and index 1 Main.
 * Marker components write to a shared journal that shows in which order objects awake and are
 * destroyed, while Script runs a test's own lambda inside Update, so that loads can be asked for
 * in the middle of a frame. Between frames a synchronous load takes effect within the call; a
 * Single load asked for during a Step waits until that frame ends.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AssetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/scenes/SceneManager.h"

namespace assets_test {
namespace {

using Journal = std::vector<std::string>;

// Runs a step of its own in every Update.
class Script : public Component {
    PW_COMPONENT(Script)
  public:
    std::function<void(Script&)> onUpdate;

  protected:
    void Update() override {
        // Calling an empty std::function throws, so a Script whose step has not been set does
        // nothing.
        if (onUpdate) {
            onUpdate(*this);
        }
    }
};

class SceneManagerTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        // Each test has a new fixture and with it a new engine, so the static manager has to be
        // pointed at it again before any scene is loaded.
        SceneManager::Install(engine);
        SceneManager::SetBuildList({"Scenes/Splash", "Scenes/Main"});
    }

    Engine engine;
};

TEST_F(SceneManagerTest, AdditiveAsyncLoadCompletesOnALaterFrame) {
    ASSERT_TRUE(SceneManager::LoadScene(0, LoadSceneMode::Single)) << Errors();
    Scene& splash = SceneManager::GetActiveScene();
    EXPECT_EQ(splash.Name(), "Splash");
    EXPECT_EQ(splash.BuildIndex(), 0);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(Marker::journal, Journal{"Awake SplashCamera"});

    int completions = 0;
    auto operation = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    // Registered before the load has finished, so the callback must run later, exactly once, and
    // must already see the operation as done.
    operation->OnCompleted([&](SceneLoadOperation& done) {
        ++completions;
        EXPECT_TRUE(done.IsDone());
    });
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 0.0f);
    // The asynchronous call only queues the work: until the next Step the scene cannot be found.
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);

    // Asked for between frames, the load needs just this one Step. The next test asks from inside
    // a frame and has to wait longer.
    engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    Scene* main = SceneManager::GetSceneByBuildIndex(1);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->Name(), "Main");
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(1), main);
    EXPECT_EQ(&SceneManager::GetActiveScene(), &splash);  // additive keeps the active scene
    EXPECT_EQ(Marker::journal, (Journal{"Awake SplashCamera", "Awake Board"}));
    EXPECT_EQ(Mover::awakeCount, 1);
    // References across the roots of a scene file resolve.
    auto managers = main->Root(0).GetComponent<Mover>();
    // The first root refers to the second, which comes later in the scene, so references can be
    // resolved only after the later root exists.
    EXPECT_EQ(managers->target.Get(), &main->Root(1));

    EXPECT_TRUE(SceneManager::SetActiveScene(*main));
    EXPECT_EQ(&SceneManager::GetActiveScene(), main);
    // The persistent scene is not one of the loaded scenes that may become active, so the request
    // is refused.
    EXPECT_FALSE(SceneManager::SetActiveScene(engine.PersistentScene()));

    // Main was made active above, so Splash is no longer the active scene when it goes. Its camera
    // is destroyed within the call, as the last journal entry shows.
    ASSERT_TRUE(SceneManager::UnloadScene(0));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(Marker::journal.back(), "OnDestroy SplashCamera");
}

TEST_F(SceneManagerTest, AsyncLoadAskedDuringAFrameIsSeenDoneTwoFramesLater) {
    std::shared_ptr<SceneLoadOperation> operation;
    std::vector<bool> seen;
    auto script = SceneObject::Create("Splash")->AddComponent<Script>();
    script->onUpdate = [&](Script&) {
        if (!operation) {
            operation = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
        }
        seen.push_back(operation->IsDone());
    };
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(1.0f / 60.0f);
    }
    // Frame 1 asks and sees false. The Update of frame 2 still sees false, as the load is finished
    // only after it, and frame 3 sees true.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(SceneManager::GetSceneByBuildIndex(1));
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadScene(0, LoadSceneMode::Single));
    ASSERT_TRUE(SceneManager::LoadScene(1, LoadSceneMode::Additive));
    // The handle turns false once its object is destroyed, which is how the test notices that the
    // old Splash was replaced and not reused, although the new scene has the same name.
    auto camera = SceneManager::GetSceneAt(0)->RootObjects().at(0);
    auto keeper = SceneObject::Create("Keeper");
    keeper->AddComponent<Marker>();
    engine.DontDestroyOnLoad(*keeper);
    // Drops the Awake entries written so far, so the journal below covers the second Single load
    // alone.
    Marker::journal.clear();

    ASSERT_TRUE(SceneManager::LoadScene(0, LoadSceneMode::Single));
    EXPECT_FALSE(camera);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Splash");
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->GetScene(), &engine.PersistentScene());
    // The old scenes are gone before the new one awakes.
    EXPECT_EQ(Marker::journal,
              (Journal{"OnDestroy SplashCamera", "OnDestroy Board", "Awake SplashCamera"}));
    // One Marker is on the new SplashCamera, the other on Keeper, which outlived the load in the
    // persistent scene. That scene is not part of SceneCount.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(SceneManagerTest, SingleLoadDuringAFrameWaitsForItsEnd) {
    ASSERT_TRUE(SceneManager::LoadScene(0, LoadSceneMode::Single));
    auto script = SceneObject::Create("Reset")->AddComponent<Script>();
    std::string activeAfterCall;
    script->onUpdate = [&](Script& self) {
        // The string doubles as a flag: once it is filled the load has been asked for, and it is
        // not asked for again.
        if (!activeAfterCall.empty()) {
            return;
        }
        ASSERT_TRUE(SceneManager::LoadScene(1, LoadSceneMode::Single));
        // Still here: the caller and its scene live until the end of the frame.
        activeAfterCall = SceneManager::GetActiveScene().Name() + "/" + self.Owner().Name();
    };
    Marker::journal.clear();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(activeAfterCall, "Splash/Reset");
    // The script's object belonged to Splash, so it went with that scene at the end of the frame,
    // after its own Update had returned.
    EXPECT_FALSE(script);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(Marker::journal, (Journal{"OnDestroy SplashCamera", "Awake Board"}));
}

TEST_F(SceneManagerTest, UnloadAndReloadDuringAFrame) {
    ASSERT_TRUE(SceneManager::LoadScene(0, LoadSceneMode::Single));
    ASSERT_TRUE(SceneManager::LoadScene(1, LoadSceneMode::Additive));
    // A handle into the first copy of Main. It must be dead afterwards, while index 1 finds a
    // scene again: the reload built a new copy.
    auto oldLevel = SceneManager::GetSceneByBuildIndex(1)->RootObjects().at(1);
    auto script = SceneObject::Create("Debug")->AddComponent<Script>();
    bool asked = false;
    script->onUpdate = [&](Script&) {
        if (!asked) {
            asked = true;
            // Both requests wait for the end of the frame and are then carried out in the order
            // asked: Board goes first through the unload, SplashCamera next through the Single
            // load, and only then does the new Board awake.
            EXPECT_TRUE(SceneManager::UnloadScene(1));
            EXPECT_TRUE(SceneManager::LoadScene(1, LoadSceneMode::Single));
        }
    };
    Marker::journal.clear();
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(oldLevel);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    ASSERT_TRUE(SceneManager::GetSceneByBuildIndex(1));
    EXPECT_EQ(&SceneManager::GetActiveScene(), SceneManager::GetSceneByBuildIndex(1));
    EXPECT_EQ(Marker::journal,
              (Journal{"OnDestroy Board", "OnDestroy SplashCamera", "Awake Board"}));
}

TEST_F(SceneManagerTest, BrokenOrMissingScenesLeaveTheLoadedScenesAlone) {
    TempFolder folder("broken-scenes");
    std::filesystem::create_directories(folder.Path() / "Scenes");
    std::filesystem::copy_file(FIXTURES / "Scenes/Splash.scene.json",
                               folder.Path() / "Scenes/Splash.scene.json");
    // The first root is valid and the second names an unknown component type, so the failure comes
    // after part of the file has been accepted. The root count at the end shows that "Ok" was not
    // left behind in Splash.
    folder.Write("Scenes/Bad.scene.json",
                 R"({"roots": [{"name": "Ok"}, {"components": [{"type": "Ghost"}]}]})");
    Resources::SetRoot(folder.Path());
    // Each index fails in its own way: 1 has no file, 2 does not parse into a scene, 3 leaves the
    // resource root, and 7 lies beyond the four entries.
    SceneManager::SetBuildList({"Scenes/Splash", "Scenes/Missing", "Scenes/Bad", "../Scenes/Bad"});
    ASSERT_TRUE(SceneManager::LoadScene(0, LoadSceneMode::Single));
    auto camera = SceneManager::GetActiveScene().RootObjects().at(0);

    // Single mode would normally remove Splash, so a load has to be known to succeed before the
    // old scenes are touched.
    EXPECT_FALSE(SceneManager::LoadScene(1, LoadSceneMode::Single));
    EXPECT_TRUE(HasError({"Scenes/Missing"})) << Errors();
    EXPECT_FALSE(SceneManager::LoadScene(2, LoadSceneMode::Single));
    EXPECT_TRUE(HasError({"Bad.scene.json: /roots/1/components/0/type", "'Ghost'"})) << Errors();
    EXPECT_FALSE(SceneManager::LoadScene(3, LoadSceneMode::Additive));
    EXPECT_TRUE(HasError({"'../Scenes/Bad'"})) << Errors();
    EXPECT_FALSE(SceneManager::LoadScene(7, LoadSceneMode::Additive));
    EXPECT_TRUE(HasError({"no scene has build index 7"})) << Errors();

    auto operation = SceneManager::LoadSceneAsync(2, LoadSceneMode::Single);
    engine.Step(1.0f / 60.0f);
    // A failed operation still finishes, so code that waits for IsDone does not hang; Succeeded
    // tells the two outcomes apart.
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());

    // The same object is still alive, so Splash was never destroyed and loaded again.
    EXPECT_TRUE(camera);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Splash");
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1u);
}

}  // namespace
}  // namespace assets_test
