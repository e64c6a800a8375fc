/*
 * Builds and runs the full-screen house advertisement as a component on its own canvas object.
 * Open creates the object, sets the fields and builds the elements; Update then counts down and,
 * at zero, marks the overlay finished and reports a rewarded one as watched. Button presses go to
 * the network object, which is held weakly and decides what happens next. The finished flag ties
 * the parts together: it stops the countdown, selects the text and allows an interstitial to
 * close.
 */
#include "game/kit/ads/HouseAdOverlay.h"

#include <cmath>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/SceneOrder.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/kit/ads/HouseAdsNetwork.h"

namespace game {

namespace {

// The advertisement shows the game's own art: its sky and its splash picture.
constexpr const char* PICTURE_SPRITE = "Backgrounds/sky_day";
constexpr const char* LOGO_SPRITE = "UI/splash";
constexpr const char* CLOSE_SPRITE = "UI/icon_close";

// Places an element by its anchors alone, with zero size delta and offset. An element that needs a
// fixed size, such as the close button, sets pivot, size and position afterwards.
engine::Handle<engine::RectTransform> Element(const std::string& name,
                                              engine::Handle<engine::SceneObject> parent,
                                              engine::Vector2 anchorMin,
                                              engine::Vector2 anchorMax) {
    auto object = engine::SceneObject::Create(name, parent);
    auto rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

std::shared_ptr<engine::Sprite> Picture(const char* path) {
    return engine::Resources::Load<engine::Sprite>(path);
}

engine::Handle<engine::UiText> Text(const std::string& name,
                                    engine::Handle<engine::SceneObject> parent,
                                    engine::Vector2 anchorMin, engine::Vector2 anchorMax, int size,
                                    std::string text) {
    auto rect = Element(name, parent, anchorMin, anchorMax);
    auto label = rect->GameObject()->AddComponent<engine::UiText>();
    label->text = std::move(text);
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Labels take no touches, so the slogan lying on the picture does not get in the way of the
    // picture's button.
    label->raycastTarget = false;
    return label;
}

}  // namespace

HouseAdOverlay::HouseAdOverlay() {
    // Paired with the removal in the destructor: the registry hands out plain pointers, so an
    // entry must not outlive its overlay.
    engine::InstanceRegistry<HouseAdOverlay>::Add(this);
}

HouseAdOverlay::~HouseAdOverlay() {
    engine::InstanceRegistry<HouseAdOverlay>::Remove(this);
}

// Returns the first overlay that qualifies, or a null handle. HasOwner is tested first because the
// registry is filled in the constructor, and Owner is used only after that test.
engine::Handle<HouseAdOverlay> HouseAdOverlay::Showing() {
    for (HouseAdOverlay* overlay : engine::InstanceRegistry<HouseAdOverlay>::All()) {
        if (overlay->HasOwner() && overlay->Owner().ActiveInHierarchy() &&
            engine::HasSceneOrder(*overlay)) {
            return engine::HandleOf(*overlay);
        }
    }
    return nullptr;
}

engine::Handle<HouseAdOverlay> HouseAdOverlay::Open(std::weak_ptr<HouseAdsNetwork> network,
                                                    bool rewarded, float seconds,
                                                    bool closeByItself) {
    auto object = engine::SceneObject::Create("[HouseAd]");
    // Keeps the advertisement across a scene change, so it goes away only by being closed or
    // destroyed.
    engine::Engine::Current().DontDestroyOnLoad(*object);
    auto canvas = object->AddComponent<engine::Canvas>();
    canvas->sortOrder = SORT_ORDER;
    auto overlay = object->AddComponent<HouseAdOverlay>();
    overlay->network = std::move(network);
    overlay->rewarded = rewarded;
    overlay->secondsLeft = seconds;
    overlay->closeByItself = closeByItself;
    // Comes after the fields are set, since Build reads rewarded for the slogan and the close
    // button, and secondsLeft for the first countdown text.
    overlay->Build();
    return overlay;
}

void HouseAdOverlay::Build() {
    auto root = GameObject();
    auto backdrop = Element("Backdrop", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto shade = backdrop->GameObject()->AddComponent<engine::UiImage>();
    shade->color = engine::Color(0.05f, 0.07f, 0.12f, 0.96f);

    auto frame = Element("Picture", root, {0.06f, 0.2f}, {0.94f, 0.84f});
    auto sky = frame->GameObject()->AddComponent<engine::UiImage>();
    sky->sprite = Picture(PICTURE_SPRITE);
    // Without the sky sprite the frame gets a plain blue, so the picture area still shows.
    if (!sky->sprite) {
        sky->color = engine::Color(0.45f, 0.7f, 0.95f, 1.0f);
    }
    auto pictureButton = frame->GameObject()->AddComponent<engine::Button>();
    // The handler keeps a plain pointer to the overlay; the button sits below the overlay's own
    // object and is meant to live no longer than it.
    pictureButton->onClick.Add([this] { ClickPicture(); });
    auto logoRect = Element("Logo", frame->GameObject(), {0.03f, 0.13f}, {0.97f, 0.97f});
    auto logo = logoRect->GameObject()->AddComponent<engine::UiImage>();
    logo->sprite = Picture(LOGO_SPRITE);
    logo->preserveAspect = true;
    logo->raycastTarget = false;
    // A missing logo is switched off, so no empty image is drawn over the picture.
    if (!logo->sprite) {
        logo->SetEnabled(false);
    }

    // Players must be able to tell an advertisement from the game.
    Text("AdMark", root, {0.03f, 0.9f}, {0.18f, 0.97f}, 40, "Ad");
    Text("Title", root, {0.05f, 0.86f}, {0.95f, 0.96f}, 72, "Piecewise");
    Text("Slogan", frame->GameObject(), {0.0f, 0.0f}, {1.0f, 0.14f}, 48,
         rewarded ? "Watch to the end for your reward" : "Another puzzle is waiting");
    countdown = Text("Countdown", root, {0.05f, 0.07f}, {0.95f, 0.17f}, 56, "");

    auto closeRect = Element("Close", root, {1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect->SetPivot({1.0f, 1.0f});
    closeRect->SetSizeDelta({140.0f, 140.0f});
    closeRect->SetAnchoredPosition({-36.0f, -36.0f});
    auto closeImage = closeRect->GameObject()->AddComponent<engine::UiImage>();
    closeImage->sprite = Picture(CLOSE_SPRITE);
    closeButton = closeRect->GameObject()->AddComponent<engine::Button>();
    closeButton->onClick.Add([this] { Close(); });
    // A rewarded advertisement offers the button from the start; for an interstitial it stays
    // hidden until Update finishes the countdown.
    closeRect->GameObject()->SetActive(rewarded);
    // Fills in the text now rather than at the first Update.
    ShowCountdown();
}

void HouseAdOverlay::ShowCountdown() {
    if (!countdown) {
        return;
    }
    // Rounds up, so 4.2 seconds left reads 5 and 0.3 reads 1; the number does not drop to 0 while
    // time is still running.
    int seconds = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    if (rewarded) {
        countdown->text = finished ? "Reward earned" : "Reward in " + std::to_string(seconds);
    } else {
        countdown->text = finished ? "" : "Close in " + std::to_string(seconds);
    }
}

bool HouseAdOverlay::CanClose() const {
    return rewarded || finished;
}

void HouseAdOverlay::Update() {
    // Everything after the countdown's end happens once, so a reward is reported a single time.
    if (finished) {
        return;
    }
    // Unscaled time keeps the countdown running when the game's time scale is changed or set to
    // zero.
    secondsLeft -= engine::Time::UnscaledDeltaTime();
    if (secondsLeft <= 0.0f) {
        secondsLeft = 0.0f;
        // Set before the steps below, because both CanClose and ShowCountdown read it.
        finished = true;
        if (closeButton) {
            closeButton->GameObject()->SetActive(true);
        }
        // The reward is reported before Close can run, so the network knows of it when it handles
        // the closing.
        if (auto owner = network.lock(); owner && rewarded) {
            owner->OverlayWatchedToTheEnd();
        }
        ShowCountdown();
        // Closing comes last, since it may destroy this object and the text would then have
        // nothing to update.
        if (closeByItself) {
            Close();
        }
        return;
    }
    ShowCountdown();
}

// The check also holds for callers other than the button, so an interstitial cannot be ended
// early. A living network is told and the removal is left to it; only when it is gone does the
// overlay destroy its own object.
void HouseAdOverlay::Close() {
    if (!CanClose()) {
        return;
    }
    if (auto owner = network.lock()) {
        owner->OverlayClosed();
    } else {
        engine::Destroy(GameObject());
    }
}

// Only reports the click; the overlay stays open and the countdown goes on. Without a network
// nothing happens.
void HouseAdOverlay::ClickPicture() {
    if (auto owner = network.lock()) {
        owner->OverlayClicked();
    }
}

}  // namespace game
