/*
 * Builds five window prefabs in code and returns them as one list. A builder makes a root, adds
 * the window component with AddWindow, lays the dim and the panel with MakeFrame, then fills the
 * panel with captions, images and buttons. Along the way it stores handles to those parts in the
 * window's fields, which is how the window reaches them later. The root is given away to
 * Ui::MakePrefab at the end, so the wiring has to be finished before that call.
 */
#include "tools/builder/EndWindowAssets.h"

#include <string>

#include "engine/core/EventBinding.h"
#include "game/flow/sound/GameSoundType.h"
#include "game/presentation/animation/FadeAnimation.h"
#include "game/presentation/animation/ScaleAnimation.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseReviveWindow.h"
#include "game/ui/windows/ClaimButton.h"
#include "game/ui/windows/RateUsWindow.h"
#include "game/ui/windows/WindowType.h"
#include "tools/builder/Curves.h"
#include "tools/builder/HudAssets.h"
#include "tools/builder/UiLayout.h"

namespace content::builder {

namespace {

using engine::SceneObject;
using engine::Vector2;
using Ui::At;
using Ui::Element;

// Anchors are fractions of the parent with y counted upwards, so places under TOP take a negative
// y and places above BOTTOM a positive one.
const Vector2 CENTRE{0.5f, 0.5f};
const Vector2 TOP{0.5f, 1.0f};
const Vector2 BOTTOM{0.5f, 0.0f};
constexpr float PANEL_WIDTH = 920.0f;

// The path ends in the window type's name, so renaming a type moves its prefab.
std::string WindowPath(game::WindowType type) {
    return std::string(WINDOWS_FOLDER) + "/" + std::string(game::WindowTypeName(type));
}

// W must have a windowType field. The binding makes the window's opening audible: when the object
// is enabled it names SoundManger, Play and the sound's number. The names are plain strings that
// the compiler does not check, and the number is the enum's value, so reordering GameSoundType
// changes what a saved window plays.
template <class W>
engine::Handle<W> AddWindow(SceneObject& root, game::WindowType type, game::GameSoundType sound) {
    auto window = root.AddComponent<W>();
    window->windowType = type;
    auto opened = root.AddComponent<engine::EventBinding>();
    opened->eventName = engine::EventBinding::ENABLED_EVENT;
    opened->targetType = "SoundManger";
    opened->operation = "Play";
    opened->argument = static_cast<int>(sound);
    return window;
}

engine::Handle<game::ScaleAnimation> Pop(SceneObject& object, float delay, float duration = 0.35f) {
    auto pop = object.AddComponent<game::ScaleAnimation>();
    pop->setInBegin = true;
    pop->beginScale = 0.0f;
    pop->endScale = 1.0f;
    pop->showUiAnimationInfo = Animation(duration, Curves::BackOut(), delay);
    pop->hideUiAnimationInfo = Animation(0.2f, Curves::EaseIn());
    return pop;
}

// Only the starting alpha is set here; the alpha it fades to is left to FadeAnimation.
engine::Handle<game::FadeAnimation> Fade(SceneObject& object, float delay, float duration = 0.3f) {
    auto fade = object.AddComponent<game::FadeAnimation>();
    fade->setInBegin = true;
    fade->beginAlpha = 0.0f;
    fade->showUiAnimationInfo = Animation(duration, Curves::EaseOut(), delay);
    fade->hideUiAnimationInfo = Animation(0.2f, Curves::EaseIn());
    return fade;
}

// A pill button with a caption; returns the caption too.
SceneObject& TextButton(SceneObject& parent, std::string name, const Ui::Place& place,
                        std::string_view face, std::string caption,
                        engine::Handle<engine::UiText>* text = nullptr, int fontSize = 56) {
    SceneObject& object = Element(parent, std::move(name), place);
    Ui::Button(object, face);
    SceneObject& label = Element(object, "Label", Ui::Stretch());
    label.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 6.0f});
    auto made = Ui::Caption(label, std::move(caption), fontSize);
    // The function returns the button, not its caption, so a window that rewrites the words has to
    // pass text; null leaves the handle out.
    if (text) {
        *text = made;
    }
    return object;
}

// The dimmed screen and the panel every end window stands on.
struct Frame {
    // Borrowed: the panel belongs to the tree under the root and must not be used once that tree
    // is gone.
    SceneObject* panel = nullptr;
    // The dim's fade, then the panel's pop; the builders copy this list into their window.
    std::vector<engine::Handle<game::BaseAnimation>> animations;
};

// The root itself becomes the dim and the panel its child. The fade starts at 0 and the pop at
// 0.05, so the screen begins to darken just before the panel appears. Windows differ only in the
// panel's height.
Frame MakeFrame(SceneObject& root, float panelHeight) {
    Frame frame;
    // The dimmed screen takes every touch meant for the board.
    Ui::Image(root, "", Ui::DIM, true);
    frame.animations.push_back(Fade(root, 0.0f, 0.25f));
    SceneObject& panel =
        Element(root, "Panel", At(CENTRE, {0.0f, 40.0f}, {PANEL_WIDTH, panelHeight}));
    Ui::Image(panel, "panel");
    frame.animations.push_back(Pop(panel, 0.05f));
    frame.panel = &panel;
    return frame;
}

// The title ribbon across the panel's top.
engine::Handle<engine::UiText> Title(SceneObject& panel, std::string text) {
    // At 1000 wide on a panel of 920, the centred ribbon sticks out 40 on either side.
    SceneObject& ribbon = Element(panel, "Ribbon", At(TOP, {0.0f, 10.0f}, {1000.0f, 230.0f}));
    Ui::Image(ribbon, "ribbon");
    SceneObject& label = Element(ribbon, "Title", At(CENTRE, {0.0f, 24.0f}, {760.0f, 110.0f}));
    return Ui::Caption(label, std::move(text), 72);
}

// Coin counter, claim button and the window's fields for them.
template <class W>
void CoinsAndClaim(W& window, SceneObject& panel, std::string claimCaption) {
    // W must have coinImage, coinText and claimButton fields, or the template does not compile for
    // it.
    SceneObject& coins = Element(panel, "Coins", At(CENTRE, {0.0f, 20.0f}, {520.0f, 170.0f}));
    SceneObject& coin = Element(coins, "Coin", At({0.0f, 0.5f}, {90.0f, 0.0f}, {150.0f, 150.0f}));
    window.coinImage = Ui::Image(coin, "coin");
    // Taking positions as centres, the coin covers x 15 to 165 of the 520-wide row and the count
    // 190 to 510, which leaves a gap of 25.
    SceneObject& count =
        Element(coins, "Count", At({1.0f, 0.5f}, {-170.0f, 0.0f}, {320.0f, 150.0f}));
    window.coinText = Ui::Text(count, "0", 96, Ui::BROWN);

    engine::Handle<engine::UiText> caption;
    SceneObject& claim =
        TextButton(panel, "ClaimButton", At(BOTTOM, {0.0f, 150.0f}, {560.0f, 170.0f}),
                   "button_green", std::move(claimCaption), &caption, 64);
    auto claimButton = claim.AddComponent<game::ClaimButton>();
    // TextButton has already put the Button on this object, so it is fetched here; adding another
    // would leave two on one object.
    claimButton->button = claim.GetComponent<engine::Button>();
    claimButton->buttonText = caption;
    window.claimButton = claimButton;
}

std::shared_ptr<engine::Prefab> MakeWinWindow() {
    auto root = Ui::Root("WinScreen");
    auto window = AddWindow<game::BaseWinWindow>(*root, game::WindowType::WinScreen,
                                                 game::GameSoundType::WindowOpen);
    Frame frame = MakeFrame(*root, 760.0f);
    // Kept in winText so that the window can reach its title.
    window->winText = Title(*frame.panel, "LEVEL");
    CoinsAndClaim(*window, *frame.panel, "CLAIM");
    window->animations = frame.animations;
    // The root is moved away here, so handles are stored in the window before this line.
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::WinScreen));
}

// Same body as the win window, with the Lose sound and the title kept in loseText.
std::shared_ptr<engine::Prefab> MakeLoseWindow() {
    auto root = Ui::Root("LoseScreen");
    auto window = AddWindow<game::BaseLoseWindow>(*root, game::WindowType::LoseScreen,
                                                  game::GameSoundType::Lose);
    Frame frame = MakeFrame(*root, 760.0f);
    window->loseText = Title(*frame.panel, "LEVEL FAILED");
    CoinsAndClaim(*window, *frame.panel, "CONTINUE");
    window->animations = frame.animations;
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::LoseScreen));
}

// The panel is 60 taller than the win window's (820 against 760) and carries a crown under the
// ribbon. The title's handle is not stored.
std::shared_ptr<engine::Prefab> MakeBonusWindow() {
    auto root = Ui::Root("BonusScreen");
    auto window = AddWindow<game::BaseBonusBaseEndWindow>(*root, game::WindowType::BonusScreen,
                                                          game::GameSoundType::WindowOpen);
    Frame frame = MakeFrame(*root, 820.0f);
    Title(*frame.panel, "BONUS LEVEL");
    SceneObject& crown = Element(*frame.panel, "Crown", At(TOP, {0.0f, -250.0f}, {170.0f, 130.0f}));
    Ui::Image(crown, "crown");
    CoinsAndClaim(*window, *frame.panel, "CLAIM");
    window->animations = frame.animations;
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::BonusScreen));
}

std::shared_ptr<engine::Prefab> MakeReviveWindow() {
    auto root = Ui::Root("ReviveScreen");
    auto window = AddWindow<game::BaseReviveWindow>(*root, game::WindowType::ReviveScreen,
                                                    game::GameSoundType::Lose);
    Frame frame = MakeFrame(*root, 1000.0f);
    SceneObject& panel = *frame.panel;
    Title(panel, "SO CLOSE!");
    SceneObject& percent = Element(panel, "Percent", At(TOP, {0.0f, -260.0f}, {800.0f, 100.0f}));
    // The {0} marks where the percentage goes, so it has to stay in the text.
    window->percentText = Ui::Text(percent, "{0}% DONE", 64, Ui::BROWN);

    // The countdown ring doubles as a continue button.
    SceneObject& ring = Element(panel, "Timer", At(CENTRE, {0.0f, 10.0f}, {300.0f, 300.0f}));
    // The last argument lets the image take touches, which the button on the ring depends on.
    auto back = Ui::Image(ring, "timer_back", Ui::WHITE, true);
    window->continueCircleButton = ring.AddComponent<engine::Button>();
    window->continueCircleButton->targetGraphic = back;
    SceneObject& fill = Element(ring, "Ring", Ui::Stretch());
    auto ringImage = Ui::Image(fill, "timer_ring");
    // A radial fill can draw part of the ring as an arc starting at the top, without changing the
    // object's size.
    ringImage->type = engine::UiImage::Type::Filled;
    ringImage->fillMethod = engine::UiImage::FillMethod::Radial360;
    ringImage->fillOrigin = engine::UiImage::RADIAL_ORIGIN_TOP;
    window->timerImage = ringImage;
    SceneObject& seconds = Element(ring, "Seconds", Ui::Stretch());
    window->timerText = Ui::Text(seconds, "5", 110, Ui::BROWN);

    // The two leading spaces push the words to the right, away from the video icon at the button's
    // left end.
    SceneObject& again =
        TextButton(panel, "ContinueButton", At(BOTTOM, {0.0f, 250.0f}, {620.0f, 170.0f}),
                   "button_green", "  CONTINUE", nullptr, 60);
    SceneObject& video = Element(again, "Video", At({0.0f, 0.5f}, {90.0f, 6.0f}, {90.0f, 90.0f}));
    Ui::Image(video, "icon_video");
    window->continueButton = again.GetComponent<engine::Button>();

    // Unlike the continue button, this one hands its caption to the window too, so TextButton is
    // given a place to write the handle.
    engine::Handle<engine::UiText> restartText;
    SceneObject& restart =
        TextButton(panel, "RestartButton", At(BOTTOM, {0.0f, 90.0f}, {520.0f, 110.0f}),
                   "button_grey", "NO, THANKS", &restartText, 44);
    window->restartButton = restart.GetComponent<engine::Button>();
    window->restartText = restartText;
    window->animations = frame.animations;
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::ReviveScreen));
}

std::shared_ptr<engine::Prefab> MakeRateUsWindow() {
    auto root = Ui::Root("RateUs");
    auto window = AddWindow<game::RateUsWindow>(*root, game::WindowType::RateUs,
                                                game::GameSoundType::WindowOpen);
    Frame frame = MakeFrame(*root, 900.0f);
    SceneObject& panel = *frame.panel;
    Title(panel, "ENJOYING IT?");
    SceneObject& ask = Element(panel, "Question", At(TOP, {0.0f, -270.0f}, {800.0f, 100.0f}));
    Ui::Text(ask, "Tap a star to rate the game", 48, Ui::BROWN);

    constexpr float STAR = 140.0f;
    // Centres stand (i - 2) * 156 apart from the middle: x = -312, -156, 0, 156 and 312, with gaps
    // of 16. The names count from Star1.
    for (int i = 0; i < 5; ++i) {
        SceneObject& star = Element(panel, "Star" + std::to_string(i + 1),
                                    At(CENTRE, {(i - 2) * (STAR + 16.0f), 20.0f}, {STAR, STAR}));
        auto image = Ui::Image(star, "star_off", Ui::WHITE, true);
        auto button = star.AddComponent<engine::Button>();
        button->targetGraphic = image;
        // Both lists grow in the same pass, so one index means the same star in each.
        window->starsButton.push_back(button);
        window->starsImage.push_back(image);
    }
    window->fullStarSprite = Ui::Sprite("star_on");
    window->unfullStarSprite = Ui::Sprite("star_off");

    engine::Handle<engine::UiText> rateText;
    SceneObject& rate =
        TextButton(panel, "RateButton", At(BOTTOM, {0.0f, 230.0f}, {520.0f, 160.0f}),
                   "button_green", "RATE", &rateText, 60);
    window->rateButton = rate.GetComponent<engine::Button>();
    // Kept in its own field and out of the animations list, so it can be played apart from the
    // window's opening.
    window->rateButtonAnimation = Pop(rate, 0.0f, 0.3f);
    // The rate button and NOT NOW stand at the same place, 230 above the bottom. This one starts
    // inactive so that they do not cover each other at first.
    rate.SetActive(false);

    SceneObject& notNow =
        TextButton(panel, "NotNowButton", At(BOTTOM, {0.0f, 230.0f}, {520.0f, 140.0f}),
                   "button_grey", "NOT NOW", &window->notNowText, 48);
    window->notNowButton = notNow.GetComponent<engine::Button>();
    SceneObject& later =
        TextButton(panel, "LaterButton", At(BOTTOM, {0.0f, 80.0f}, {420.0f, 100.0f}), "button_blue",
                   "LATER", &window->laterText, 40);
    window->laterButton = later.GetComponent<engine::Button>();
    window->animations = frame.animations;
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::RateUs));
}

}  // namespace

std::vector<std::shared_ptr<engine::Prefab>> MakeEndWindows() {
    return {MakeWinWindow(), MakeLoseWindow(), MakeBonusWindow(), MakeReviveWindow(),
            MakeRateUsWindow()};
}

}  // namespace content::builder
