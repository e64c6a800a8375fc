/*
 * Drives the rate-us window in a live scene, from a tapped star to the recorded store link, and
 * checks the link builder on its own. The fixture installs a recording URL opener and the kit
 * settings as globals, builds the window by hand and counts its hides in `closed`. Clicks go
 * through the input queue, so each one also advances the clock by two frames. The last window test
 * swaps the hand-built window for a copy made by the window manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/core/UrlOpener.h"
#include "engine/ui/UiText.h"
#include "game/kit/TavKitSettings.h"
#include "game/presentation/animation/ScaleAnimation.h"
#include "game/ui/windows/RateUsWindow.h"
#include "game/ui/windows/StoreLink.h"
#include "game/ui/windows/WindowManager.h"

namespace game::test {
namespace {

// The link the fixture's settings must produce: storeHost, then /store/apps/details?id=, then
// packageId.
constexpr const char* STORE_PAGE =
    "https://play.google.com/store/apps/details?id=com.example.piecewise";

class RateUsWindowTest : public UiTest {
  protected:
    RateUsWindowTest() {
        engine::UrlOpener::SetCurrent(&opener);
        auto settings = std::make_shared<TavKitSettings>();
        settings->storeHost = "https://play.google.com";
        settings->packageId = "com.example.piecewise";
        TavKitSettings::SetInstance(settings);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the opener it
    // refers to still exists.
    ~RateUsWindowTest() override {
        engine::UrlOpener::SetCurrent(nullptr);
        TavKitSettings::SetInstance(nullptr);
    }

    void Open() { Build()->Show(Info()); }
    std::shared_ptr<BaseWindowInfo> Info() {
        auto info = std::make_shared<BaseWindowInfo>();
        info->onHided.Add([this] { ++closed; });
        return info;
    }
    engine::Handle<RateUsWindow> Build() {
        auto root = Element("RateUs", {270, 480}, {540, 960});
        root->Owner().SetActive(false);
        auto parent = root->GameObject();
        later = MakeButton("Later", {270, 100}, parent);
        laterText = Element("LaterText", {40, 30}, {80, 60}, later->GameObject())
                        ->Owner()
                        .AddComponent<engine::UiText>();
        laterText->color.a = 0;
        notNow = MakeButton("NotNow", {270, 200}, parent);
        notNowText = Element("NotNowText", {40, 30}, {80, 60}, notNow->GameObject())
                         ->Owner()
                         .AddComponent<engine::UiText>();
        notNowText->color.a = 0;
        rate = MakeButton("Rate", {270, 300}, parent);
        rate->Owner().SetActive(false);
        auto rateShow = rate->Owner().AddComponent<ScaleAnimation>();
        window = root->Owner().AddComponent<RateUsWindow>();
        window->windowType = game::WindowType::RateUs;
        window->laterButton = later;
        window->laterText = laterText;
        window->notNowButton = notNow;
        window->notNowText = notNowText;
        window->rateButton = rate;
        window->rateButtonAnimation = rateShow;
        window->fullStarSprite = full;
        window->unfullStarSprite = empty;
        for (int i = 0; i < 5; ++i) {
            // Centres at x = 70, 170, 270, 370 and 470 with buttons 80 wide leave 20 units between
            // neighbours, so a click lands on one star only.
            auto star = MakeButton("Star" + std::to_string(i), {70.0f + 100.0f * i, 600}, parent);
            window->starsButton.push_back(star);
            window->starsImage.push_back(star->GetComponent<engine::UiImage>());
        }
        return window;
    }
    // One character per star, compared by sprite identity: `full` prints '*', and another sprite
    // or none prints '.'.
    std::string Stars() const {
        std::string s;
        for (const auto& image : window->starsImage) {
            s += image->sprite == full ? '*' : '.';
        }
        return s;
    }

    engine::RecordingUrlOpener opener;
    std::shared_ptr<engine::Sprite> full = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> empty = std::make_shared<engine::Sprite>();
    engine::Handle<RateUsWindow> window;
    engine::Handle<engine::Button> later, notNow, rate;
    engine::Handle<engine::UiText> laterText, notNowText;
    int closed = 0;
};

TEST_F(RateUsWindowTest, StarsFillUpToTheTappedOne) {
    Open();
    EXPECT_EQ(Stars(), ".....");
    Click(*window->starsButton[2]);
    EXPECT_EQ(Stars(), "***..");
    EXPECT_EQ(window->CurrentRate(), 3);
    EXPECT_FALSE(notNow->Owner().ActiveSelf());
    EXPECT_TRUE(rate->Owner().ActiveSelf());
    Click(*window->starsButton[4]);
    EXPECT_EQ(Stars(), "*****");
    EXPECT_EQ(window->CurrentRate(), 5);
}

TEST_F(RateUsWindowTest, OnlyFourOrFiveStarsOpenTheStore) {
    // Indices, not star counts: index 2 is three stars and only closes the window, index 3 is four
    // stars and also opens the store.
    const std::pair<int, bool> cases[] = {{0, false}, {2, false}, {3, true}, {4, true}};
    for (const auto& [star, opens] : cases) {
        SCOPED_TRACE("star index " + std::to_string(star));
        opener.Clear();
        // Each pass builds a new window, so both records are reset to count this pass alone.
        closed = 0;
        Open();
        Click(*window->starsButton[static_cast<size_t>(star)]);
        Run(0.3f);  // the rate button's show
        Click(*rate);
        Step();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(opener.Opened(),
                  opens ? std::vector<std::string>{STORE_PAGE} : std::vector<std::string>{});
    }
}

TEST_F(RateUsWindowTest, NotNowClosesWithoutALink) {
    Open();
    Run(1.5f);
    EXPECT_FLOAT_EQ(notNowText->color.a, 0.2f);  // faded in after notNowDelay
    Click(*notNow);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(opener.Opened().empty());
}

TEST_F(RateUsWindowTest, EarlyStarTapDropsTheNotNowCaption) {
    Open();
    Click(*window->starsButton[1]);  // before notNowDelay
    Run(1.5f);
    EXPECT_FLOAT_EQ(notNowText->color.a, 0.0f);
    EXPECT_FLOAT_EQ(laterText->color.a, 0.0f);
    // The tap took 2 frames and the first run 90, about 1.53 s, still inside laterDelay; 90 more
    // reach about 3.03 s, past the 2.8 s at which the fade ends.
    Run(1.5f);  // laterDelay 2 s + 0.8 s fade
    EXPECT_FLOAT_EQ(laterText->color.a, 0.6f);
    Click(*later);
    EXPECT_EQ(closed, 1);
}

TEST_F(RateUsWindowTest, ShownOnceThroughTheManagerFromAnAsset) {
    auto managerObject = engine::SceneObject::Create("WindowManager");
    auto manager = managerObject->AddComponent<WindowManager>();
    manager->windowTransform = canvasObject;
    // AsAsset destroys the original window, so the handles set by Build() no longer lead to a live
    // object; from here the test goes through the manager's copy.
    manager->windowsPrefabs.push_back(AsAsset(Build()->GameObject()));
    std::vector<bool> answers;
    manager->ShowRateUs([&](bool shown) { answers.push_back(shown); });
    ASSERT_EQ(manager->ActiveWindows().size(), 1u);
    window = manager->ActiveWindows()[0].As<RateUsWindow>();
    ASSERT_TRUE(window);
    // Asserted because the lines below index the stars. The check after it shows that the copied
    // references point inside the copy, not at the original.
    ASSERT_EQ(window->starsButton.size(), 5u);
    EXPECT_TRUE(window->starsButton[3]->Owner().IsChildOf(window->Owner()));
    Click(*window->starsButton[3]);
    Run(0.3f);
    Click(*window->rateButton);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{STORE_PAGE});
    manager->ShowRateUs([&](bool shown) { answers.push_back(shown); });
    // The second request is answered false at once. The inner parentheses keep the comma in the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST(StoreLinkTest, OnlyHttpsOriginsAndPlainPackageIdentifiers) {
    EXPECT_EQ(StoreLinkUrl("https://play.google.com", "com.example.piecewise"),
              std::optional<std::string>(STORE_PAGE));
    EXPECT_EQ(StoreLinkUrl("https://127.0.0.1:8443", "a_b"),
              std::optional<std::string>("https://127.0.0.1:8443/store/apps/details?id=a_b"));
    const std::pair<const char*, const char*> refused[] = {
        {"", "com.example"},
        {"http://play.google.com", "com.example"},
        {"https://play.google.com/", "com.example"},
        {"https://play.google.com", ""},
        {"https://play.google.com", "com.example&x=1"},
        {"https://play.google.com", "com example"},
        {"file:///etc/passwd", "x"},
        {"https://play.google.com;rm", "x"},
        {"https://host:", "x"},
    };
    for (const auto& [host, id] : refused) {
        EXPECT_FALSE(StoreLinkUrl(host, id).has_value()) << host << " " << id;
    }
}

// There is no fixture here, so the globals are set and cleared by hand. EXPECT checks let the test
// go on after a failure, so the clearing lines still run before the local opener goes out of
// scope.
TEST(StoreLinkTest, BadSettingsOpenNothing) {
    engine::RecordingUrlOpener opener;
    engine::UrlOpener::SetCurrent(&opener);
    auto settings = std::make_shared<TavKitSettings>();
    settings->storeHost = "javascript:alert(1)";
    settings->packageId = "x";
    TavKitSettings::SetInstance(settings);
    EXPECT_FALSE(OpenStoreLink());
    EXPECT_TRUE(opener.Opened().empty());
    engine::UrlOpener::SetCurrent(nullptr);
    TavKitSettings::SetInstance(nullptr);
}

}  // namespace
}  // namespace game::test
