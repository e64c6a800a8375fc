/*
 * Builds the screens and on-screen parts of the game as prefabs, in code. MakeHudAssets is the one
 * entry point; behind it, a Make function per prefab grows an object tree with the Ui helpers,
 * adds the game's components, stores handles to buttons, texts and images in their fields, and
 * hands the root to Ui::MakePrefab together with a resource path. Nothing plays here: animation
 * components only receive curves, durations and delays, and a window lists those that belong to it
 * in its animations field. The marker materials, the round marker and the shine are made before
 * the prefabs that refer to them, so that one shared object stands both in the result and in the
 * references.
 */
#include "tools/builder/HudAssets.h"

#include <string>

#include "engine/core/EventBinding.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/common/EffectHandler.h"
#include "game/flow/sound/GameSoundType.h"
#include "game/flow/sound/SoundSettingsButton.h"
#include "game/presentation/animation/DropDownAnimation.h"
#include "game/presentation/animation/FadeAnimation.h"
#include "game/presentation/animation/LocalMoveAnimation.h"
#include "game/presentation/animation/LoopScaleButtonAnimation.h"
#include "game/presentation/animation/ScaleAnimation.h"
#include "game/ui/buttons/AdsIcon.h"
#include "game/ui/buttons/ChangeImageButtonComponent.h"
#include "game/ui/buttons/HapticSettingsButton.h"
#include "game/ui/coins/CoinAnimation.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/debug/DebugWindow.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/hud/ProgressBarRound.h"
#include "game/ui/menu/BaseGameWindow.h"
#include "game/ui/menu/BaseMenuWindow.h"
#include "game/ui/menu/SkipButton.h"
#include "game/ui/menu/Transition.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseReviveWindow.h"
#include "game/ui/windows/ClaimButton.h"
#include "game/ui/windows/QuitWindow.h"
#include "game/ui/windows/RateUsWindow.h"
#include "game/ui/windows/WindowType.h"
#include "tools/builder/Curves.h"
#include "tools/builder/UiLayout.h"

namespace content::builder {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using Ui::At;
using Ui::Element;

// Anchor points as fractions of the parent's rectangle, with y growing upwards: {0, 1} is the top
// left corner. Positions given with them count from that point, so elements hung from the top take
// a negative y to come down into the parent.
const Vector2 TOP_LEFT{0.0f, 1.0f};
const Vector2 TOP_RIGHT{1.0f, 1.0f};
const Vector2 TOP{0.5f, 1.0f};
const Vector2 CENTRE{0.5f, 0.5f};
const Vector2 BOTTOM{0.5f, 0.0f};
const Vector2 RIGHT{1.0f, 0.5f};
// The row of the round buttons, below the progress bar.
constexpr float BUTTON_ROW_Y = -330.0f;
// Doubles as the step of the settings drop-down. At 150 high, a button in the row reaches up to
// -330 + 75 = -255, which leaves 20 units below the progress bar, whose lower edge is at -160 - 75
// = -235.
constexpr float ROUND_BUTTON = 150.0f;

// The path comes from the window type alone, not from the name of the root object. Renaming a root
// therefore changes nothing for loading, while a change in WindowTypeName moves the asset.
std::string WindowPath(game::WindowType type) {
    return std::string(WINDOWS_FOLDER) + "/" + std::string(game::WindowTypeName(type));
}

// W needs a windowType field. The handle comes back typed as W, so the caller can go on to fill
// the fields of its own window class. Passing GameSoundType::None leaves the root without an event
// binding.
template <class W>
engine::Handle<W> AddWindow(SceneObject& root, game::WindowType type,
                            game::GameSoundType sound = game::GameSoundType::WindowOpen) {
    auto window = root.AddComponent<W>();
    window->windowType = type;
    // Returns before the binding is added, so a silent window carries no binding at all instead of
    // one that plays nothing.
    if (sound == game::GameSoundType::None) {
        return window;
    }
    // A window that opens is heard.
    auto opened = root.AddComponent<engine::EventBinding>();
    opened->eventName = engine::EventBinding::ENABLED_EVENT;
    // Target and operation are plain strings that the compiler does not check against a class or
    // method. Renaming either side without the other still builds.
    opened->targetType = "SoundManger";
    opened->operation = "Play";
    // The sound is stored as its number. Reordering GameSoundType changes what an already written
    // prefab asks for, so the content has to be built again after such a change.
    opened->argument = static_cast<int>(sound);
    return window;
}

// Pops in from nothing with a small overshoot, and shrinks away.
engine::Handle<game::ScaleAnimation> Pop(SceneObject& object, float delay, float duration = 0.35f) {
    // BackOut peaks at 1.08 after 65 % of the time: with the default 0.35 s the object is largest
    // about 0.23 s after the delay, then settles at 1. Hiding has no delay, so objects that popped
    // in one after the other shrink away together.
    auto pop = object.AddComponent<game::ScaleAnimation>();
    pop->setInBegin = true;
    pop->beginScale = 0.0f;
    pop->endScale = 1.0f;
    pop->showUiAnimationInfo = Animation(duration, Curves::BackOut(), delay);
    pop->hideUiAnimationInfo = Animation(0.2f, Curves::EaseIn());
    return pop;
}

// Fades its own graphics in from nothing and out again.
engine::Handle<game::FadeAnimation> Fade(SceneObject& object, float delay, float duration = 0.3f) {
    // Works on the object's own graphics only. A window can therefore fade its dimmed root while
    // the panel below it in the tree runs a separate Pop.
    auto fade = object.AddComponent<game::FadeAnimation>();
    fade->setInBegin = true;
    fade->beginAlpha = 0.0f;
    fade->showUiAnimationInfo = Animation(duration, Curves::EaseOut(), delay);
    fade->hideUiAnimationInfo = Animation(0.2f, Curves::EaseIn());
    return fade;
}

// Slides in from offset (hidden minus shown) and back.
engine::Handle<game::LocalMoveAnimation> Slide(SceneObject& object, Vector2 offset, float delay,
                                               float duration = 0.4f) {
    // The offset has to be large enough to take the whole object off the screen, since nothing
    // here changes its alpha or scale. BackOut carries it about 8 % of the way past its place
    // before it comes back.
    auto slide = object.AddComponent<game::LocalMoveAnimation>();
    slide->setInBegin = true;
    slide->offset = offset;
    slide->showUiAnimationInfo = Animation(duration, Curves::BackOut(), delay);
    slide->hideUiAnimationInfo = Animation(0.25f, Curves::EaseIn());
    return slide;
}

// A white round button with an icon.
SceneObject& RoundButton(SceneObject& parent, std::string name, const Ui::Place& place,
                         std::string_view icon) {
    SceneObject& object = Element(parent, std::move(name), place);
    Ui::Button(object, "button_round");
    // An empty icon name leaves the button bare, for callers that put their own pair of images on
    // it, such as the haptics and sound buttons.
    if (!icon.empty()) {
        SceneObject& glyph = Element(object, "Icon", At(CENTRE, {0.0f, 6.0f}, {86.0f, 86.0f}));
        Ui::Image(glyph, icon);
    }
    return object;
}

// A pill button with a caption.
SceneObject& TextButton(SceneObject& parent, std::string name, const Ui::Place& place,
                        std::string_view face, std::string caption, int fontSize = 56) {
    SceneObject& object = Element(parent, std::move(name), place);
    Ui::Button(object, face);
    SceneObject& label = Element(object, "Label", Ui::Stretch());
    // The label is stretched over the whole button; moving its anchored position by 6 lifts it
    // without changing its size, which centres the words on the face of the button rather than on
    // its full picture.
    label.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 6.0f});
    Ui::Caption(label, std::move(caption), fontSize);
    return object;
}

// ---- Menu -----------------------------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeMenuWindow() {
    auto root = Ui::Root("MenuScreen");
    auto window = AddWindow<game::BaseMenuWindow>(*root, game::WindowType::MenuScreen);

    // The haptics and privacy switches sit under the settings button until it drops them.
    const Ui::Place buttonPlace =
        At(TOP_LEFT, {130.0f, BUTTON_ROW_Y}, {ROUND_BUTTON, ROUND_BUTTON});
    // The four buttons share one place, and the order in which they are made matters: settings
    // comes last and so lies over the other three. Moving it earlier would leave another button on
    // top.
    SceneObject& gdpr = RoundButton(*root, "PrivacyButton", buttonPlace, "icon_privacy");
    gdpr.AddComponent<game::GDPRSettingsButton>();
    SceneObject& haptics = RoundButton(*root, "HapticsButton", buttonPlace, "");
    // Both pictures exist from the start, one exactly over the other. The
    // ChangeImageButtonComponent below gets them as first and second image, so swapping the two
    // assignments would show the opposite state.
    SceneObject& on = Element(haptics, "On", At(CENTRE, {0.0f, 6.0f}, {90.0f, 90.0f}));
    auto onImage = Ui::Image(on, "icon_haptics_on");
    SceneObject& off = Element(haptics, "Off", At(CENTRE, {0.0f, 6.0f}, {90.0f, 90.0f}));
    auto offImage = Ui::Image(off, "icon_haptics_off");
    auto toggle = haptics.AddComponent<game::ChangeImageButtonComponent>();
    toggle->firstImage = onImage;
    toggle->secondImage = offImage;
    haptics.AddComponent<game::HapticSettingsButton>();
    SceneObject& sound = RoundButton(*root, "SoundButton", buttonPlace, "");
    SceneObject& soundOn = Element(sound, "On", At(CENTRE, {0.0f, 6.0f}, {90.0f, 90.0f}));
    auto soundOnImage = Ui::Image(soundOn, "icon_sound_on");
    SceneObject& soundOff = Element(sound, "Off", At(CENTRE, {0.0f, 6.0f}, {90.0f, 90.0f}));
    auto soundOffImage = Ui::Image(soundOff, "icon_sound_off");
    // Same pairing as for haptics: the first image is the on picture and the second the off
    // picture.
    auto soundToggle = sound.AddComponent<game::ChangeImageButtonComponent>();
    soundToggle->firstImage = soundOnImage;
    soundToggle->secondImage = soundOffImage;
    sound.AddComponent<game::SoundSettingsButton>();

    // This button has both a Pop, which works on its scale, and the drop-down, which starts from
    // its rectangle; the two do not write the same property.
    SceneObject& settings = RoundButton(*root, "SettingsButton", buttonPlace, "icon_settings");
    auto settingsPop = Pop(settings, 0.1f);
    auto dropDown = settings.AddComponent<game::DropDownAnimation>();
    dropDown->startPosition = settings.GetComponent<engine::RectTransform>();
    dropDown->animationInfo = Animation(0.3f, Curves::BackOut());
    // One button height plus a gap of 24, negated because y grows upwards: -(150 + 24) = -174.
    // Deriving it from ROUND_BUTTON keeps the dropped buttons from overlapping when the size
    // changes.
    dropDown->yOffset = -(ROUND_BUTTON + 24.0f);
    dropDown->animationDelay = 0.05f;

    // The hint at the bottom: a hand that pulses over the words.
    SceneObject& hint = Element(*root, "Hint", At(BOTTOM, {0.0f, 300.0f}, {900.0f, 220.0f}));
    SceneObject& hand = Element(hint, "Hand", At(CENTRE, {0.0f, 70.0f}, {150.0f, 150.0f}));
    Ui::Image(hand, "hand");
    // The pulse scales the hand while the slide further down moves its parent, so the two can run
    // at the same time without disturbing each other.
    auto pulse = hand.AddComponent<game::LoopScaleButtonAnimation>();
    pulse->beginScale = 1.0f;
    pulse->endScale = 1.15f;
    pulse->animationInfo = Animation(0.5f, Curves::EaseInOut());
    pulse->delay = 0.2f;
    SceneObject& words = Element(hint, "Words", At(CENTRE, {0.0f, -70.0f}, {900.0f, 90.0f}));
    Ui::Caption(words, "SLIDE THE PIECES HOME", 58);
    // The hint is centred 300 above the lower edge and is 220 high, so its top is at 410. Moved by
    // -600 the top lies at -190, fully off the screen. A taller or higher hint needs a larger
    // offset.
    auto hintPop = Slide(hint, {0.0f, -600.0f}, 0.15f, 0.45f);

    // The window reaches its parts through these handles and not by object name, so a button added
    // above stays unknown to it until it is assigned here.
    window->settingsButtonDropDownAnimation = dropDown;
    window->settingsButton = settings.GetComponent<engine::Button>();
    window->gdprButton = gdpr.GetComponent<engine::Button>();
    window->tapticButton = haptics.GetComponent<engine::Button>();
    window->soundButton = sound.GetComponent<engine::Button>();
    // Just the settings button and the hint are listed. The three buttons below the settings
    // button belong to its drop-down, which has its own handle above.
    window->animations = {settingsPop, hintPop};
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::MenuScreen));
}

// ---- Game -----------------------------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeGameWindow() {
    auto root = Ui::Root("GameScreen");
    // The game window comes with the player's first touch, right after the menu was heard
    // opening: it stays silent, so a level starts with one window sound.
    auto window = AddWindow<game::BaseGameWindow>(*root, game::WindowType::GameScreen,
                                                  game::GameSoundType::None);
    SceneObject& restart = RoundButton(
        *root, "RestartButton",
        At(TOP_RIGHT, {-130.0f, BUTTON_ROW_Y}, {ROUND_BUTTON, ROUND_BUTTON}), "icon_restart");
    // No delay, because this window appears during play, where the button should be there at once.
    auto pop = Pop(restart, 0.0f);
    window->restartButton = restart.GetComponent<engine::Button>();
    window->animations = {pop};
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::GameScreen));
}

// ---- Debug ----------------------------------------------------------------------------

engine::Handle<engine::InputField> Field(SceneObject& parent, std::string name, float y,
                                         std::string placeholder) {
    // The field spans -380 to 40 from the panel's middle, and the button beside it, 330 wide at
    // 230, spans 65 to 395. That leaves a gap of 25, so widening one means moving the other.
    SceneObject& object = Element(parent, std::move(name), At(TOP, {-170.0f, y}, {420.0f, 110.0f}));
    auto face = Ui::Image(object, "field", Ui::WHITE, true);
    // Placeholder and typed text cover the same area with the same margin of 20, so the first
    // typed digit appears where the hint stood. The placeholder uses the brown at 0.45 alpha to
    // look like a hint and not like a value.
    SceneObject& hint = Element(object, "Placeholder", Ui::Stretch(20.0f));
    auto hintText = Ui::Text(hint, std::move(placeholder), 44, {0.48f, 0.35f, 0.23f, 0.45f});
    SceneObject& typed = Element(object, "Text", Ui::Stretch(20.0f));
    auto typedText = Ui::Text(typed, "", 48, Ui::BROWN);
    // Added after its children because it needs handles to both texts. The face is the target
    // graphic and was made to take touches, so a tap on it reaches the field.
    auto field = object.AddComponent<engine::InputField>();
    field->targetGraphic = face;
    field->textComponent = typedText;
    field->placeholder = hintText;
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    // Six characters allow at most 999999, which fits an int with plenty of room.
    field->characterLimit = 6;
    return field;
}

// Makes one labelled row. The toggle sits on the box and not on the row, so the box is what reacts
// to a tap. Rows are placed 110 apart by the caller and are 90 high, which leaves 20 between them.
engine::Handle<engine::Toggle> Switch(SceneObject& parent, std::string name, float y,
                                      std::string caption) {
    SceneObject& row = Element(parent, std::move(name), At(TOP, {0.0f, y}, {700.0f, 90.0f}));
    // Anchored to the left middle of the row: the box covers 3 to 87, and the label, 580 wide
    // around 420, begins at 130. Both are measured from the row's left edge, so boxes and captions
    // line up from row to row.
    SceneObject& box = Element(row, "Box", At({0.0f, 0.5f}, {45.0f, 0.0f}, {84.0f, 84.0f}));
    auto face = Ui::Image(box, "checkbox", Ui::WHITE, true);
    SceneObject& mark = Element(box, "Check", At(CENTRE, {0.0f, 4.0f}, {70.0f, 70.0f}));
    auto check = Ui::Image(mark, "icon_check");
    SceneObject& label = Element(row, "Label", At({0.0f, 0.5f}, {420.0f, 0.0f}, {580.0f, 90.0f}));
    Ui::Text(label, std::move(caption), 44, Ui::BROWN, engine::TextAnchor::MiddleLeft);
    auto toggle = box.AddComponent<engine::Toggle>();
    // The two graphics have different roles: the face is what responds to touches, the mark is
    // what shows whether the toggle is on.
    toggle->targetGraphic = face;
    toggle->graphic = check;
    return toggle;
}

// Fields, switches and buttons hang from the panel's top at fixed heights, from -260 down to
// -1060. The reset button ends at -1135 and the panel at -1250, so another row needs a taller
// panel or tighter steps.
std::shared_ptr<engine::Prefab> MakeDebugWindow() {
    auto root = Ui::Root("DebugScreen");
    auto window = AddWindow<game::DebugWindow>(*root, game::WindowType::DebugScreen);
    // The dimmed screen takes every touch meant for the board.
    Ui::Image(*root, "", Ui::DIM, true);
    // Fades the root's own dim image; the panel appears by its own Pop, starting 0.05 s later.
    auto dim = Fade(*root, 0.0f, 0.2f);

    SceneObject& panel = Element(*root, "Panel", At(CENTRE, {0.0f, 0.0f}, {920.0f, 1250.0f}));
    Ui::Image(panel, "panel");
    auto panelPop = Pop(panel, 0.05f);
    SceneObject& title = Element(panel, "Title", At(TOP, {0.0f, -110.0f}, {700.0f, 100.0f}));
    Ui::Text(title, "DEBUG", 72, Ui::BROWN);

    window->newLevelNumber = Field(panel, "LevelField", -260.0f, "level");
    window->setLevelButton =
        TextButton(panel, "SetLevel", At(TOP, {230.0f, -260.0f}, {330.0f, 120.0f}), "button_green",
                   "SET LEVEL", 40)
            .GetComponent<engine::Button>();
    window->newGeneratorNumber = Field(panel, "GeneratorField", -410.0f, "generator");
    window->setGeneratorButton =
        TextButton(panel, "SetGenerator", At(TOP, {230.0f, -410.0f}, {330.0f, 120.0f}),
                   "button_blue", "SET LIST", 40)
            .GetComponent<engine::Button>();

    window->useUnderFingerDragToggle =
        Switch(panel, "UnderFingerDrag", -560.0f, "drag under finger");
    window->isFixedControlToggle = Switch(panel, "FixedControl", -670.0f, "fixed control");
    window->isDiagonalControlToggle = Switch(panel, "DiagonalControl", -780.0f, "diagonal control");
    window->isDefaultBackground = Switch(panel, "DefaultBackground", -890.0f, "default background");

    window->resetPrefs =
        TextButton(panel, "ResetPrefs", At(TOP, {0.0f, -1060.0f}, {560.0f, 150.0f}),
                   "button_orange", "RESET PROGRESS", 48)
            .GetComponent<engine::Button>();
    // Centred 40 inside the panel's top right corner but 130 wide, so it sticks out 25 beyond both
    // edges.
    window->closeButton =
        RoundButton(panel, "CloseButton", At(TOP_RIGHT, {-40.0f, -40.0f}, {130.0f, 130.0f}),
                    "icon_close")
            .GetComponent<engine::Button>();
    window->animations = {dim, panelPop};
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::DebugScreen));
}

// ---- Progress bar ----------------------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeProgressBarRound() {
    // A part and not a full screen, so it is made without Ui::Root and gets its rectangle by hand.
    // The progress bar refers to this prefab as its marker.
    auto root = std::make_unique<SceneObject>("ProgressBarRound");
    {
        auto rect = root->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({64.0f, 64.0f});
    }
    auto marker = root->AddComponent<game::ProgressBarRound>();
    // Starts with the small picture, and both sprites are kept on the component so that it can
    // change between them without loading anything by name.
    marker->roundImage = Ui::Image(*root, "marker_small");
    marker->bigRoundSprite = Ui::Sprite("marker_big");
    marker->smallRoundSprite = Ui::Sprite("marker_small");
    SceneObject& crown = Element(*root, "Crown", At(TOP, {0.0f, 22.0f}, {96.0f, 77.0f}));
    marker->crownImage = Ui::Image(crown, "crown");
    // Crown and number are switched off as components while their objects stay active. Turning one
    // on therefore means enabling the image or text through its handle, not activating an object.
    marker->crownImage->SetEnabled(false);
    SceneObject& number = Element(*root, "LevelNumber", At(CENTRE, {0.0f, 2.0f}, {110.0f, 80.0f}));
    marker->levelNumber = Ui::Text(number, "1", 50, Ui::WHITE);
    marker->levelNumber->SetEnabled(false);
    return Ui::MakePrefab(std::move(root), std::string(PROGRESS_BAR_ROUND_PATH));
}

// The resource path is what lets a prefab file refer to the material, so it is set here, before a
// prefab that uses the material can be written.
std::shared_ptr<engine::Material> MarkerMaterial(std::string_view path, const Color& color) {
    auto material = std::make_shared<engine::Material>();
    material->shader = "Unlit";
    material->SetColor("_Color", color);
    material->SetResourcePath(std::string(path));
    return material;
}

// The marker prefab and both materials must be the same objects that MakeHudAssets returns. A
// second copy made here would be a reference to something that is not in the result.
std::shared_ptr<engine::Prefab> MakeProgressBar(const std::shared_ptr<engine::Prefab>& round,
                                                const std::shared_ptr<engine::Material>& done,
                                                const std::shared_ptr<engine::Material>& empty) {
    auto root = std::make_unique<SceneObject>("ProgressBar");
    auto rect = root->AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size delta is the actual size, 820 x 150, whatever
    // the width of the screen.
    rect->SetAnchorMin(TOP);
    rect->SetAnchorMax(TOP);
    rect->SetSizeDelta({820.0f, 150.0f});
    rect->SetAnchoredPosition({0.0f, -160.0f});
    auto bar = root->AddComponent<game::ProgressBar>();

    // The track and its fill go with the markers: a bonus level hides them all under its
    // caption (their round ends would peek out beside the ribbon).
    SceneObject& markers = Element(*root, "Markers", At(CENTRE, {0.0f, 0.0f}, {780.0f, 150.0f}));
    SceneObject& track = Element(markers, "Track", At(CENTRE, {0.0f, 0.0f}, {780.0f, 46.0f}));
    Ui::Image(track, "bar_track");
    SceneObject& fill = Element(markers, "Fill", At(CENTRE, {0.0f, 0.0f}, {780.0f, 46.0f}));
    // The fill has the same place and size as the track and is cut by its fill amount instead of
    // being resized. Half full shows the left 390 of its 780 units, and the rounded end on the
    // left keeps its shape.
    auto fillImage = Ui::Image(fill, "bar_fill");
    fillImage->type = engine::UiImage::Type::Filled;
    fillImage->fillMethod = engine::UiImage::FillMethod::Horizontal;
    fillImage->fillOrigin = engine::UiImage::ORIGIN_LEFT;
    SceneObject& bonus = Element(*root, "BonusText", At(CENTRE, {0.0f, 0.0f}, {820.0f, 130.0f}));
    Ui::Image(bonus, "ribbon");
    SceneObject& bonusCaption = Element(bonus, "Caption", Ui::Stretch());
    bonusCaption.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 10.0f});
    Ui::Caption(bonusCaption, "BONUS LEVEL", 60);
    // Inactive in the prefab, so an ordinary level needs no step to hide it. The bar gets a handle
    // to it and to Markers below, as the pair to switch between.
    bonus.SetActive(false);

    bar->frontProgressImage = fillImage;
    bar->round = round;
    bar->colorMaterial = done;
    bar->emptyMaterial = empty;
    bar->showAnimationInfo = Animation(0.35f, Curves::EaseOut());
    // Larger than the 235 units from the top of the screen to the bar's lower edge, so a shift
    // upwards by this much takes the whole bar out of view.
    bar->yOffset = 400.0f;
    bar->rectTransform = rect;
    bar->barTransform = markers.Self();
    bar->bonusText = bonus.Self();
    bar->offset = 50.0f;
    return Ui::MakePrefab(std::move(root), std::string(PROGRESS_BAR_PATH));
}

// ---- Skip button and transition --------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeSkipButton() {
    auto root = std::make_unique<SceneObject>("SkipButton");
    auto rect = root->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(RIGHT);
    rect->SetAnchorMax(RIGHT);
    // The pivot on the left edge makes the x position that of the button's left side: 20 places
    // the whole button outside, however wide it is.
    rect->SetPivot({0.0f, 0.5f});
    rect->SetSizeDelta({240.0f, 144.0f});
    // Authored out of sight beyond the right edge; the offset brings it in.
    rect->SetAnchoredPosition({20.0f, -260.0f});
    auto button = Ui::Button(*root, "skip_plate");
    SceneObject& icon = Element(*root, "Icon", At(CENTRE, {-20.0f, 4.0f}, {96.0f, 96.0f}));
    Ui::Image(icon, "icon_skip");
    auto skip = root->AddComponent<game::SkipButton>();
    skip->button = button;
    skip->rectTransform = rect;
    skip->showAnimationInfo = Animation(0.3f, Curves::EaseOut());
    // Added to the hidden 20 it gives -180, so 180 of the 240 units show and the plate's right end
    // stays beyond the edge. The icon is moved 20 to the left of the middle for that reason and
    // covers 52 to 148 of the visible part.
    skip->xOffset = -200.0f;
    return Ui::MakePrefab(std::move(root), std::string(SKIP_BUTTON_PATH));
}

std::shared_ptr<engine::Prefab> MakeTransition() {
    auto root = Ui::Root("Transition");
    auto transition = root->AddComponent<game::Transition>();
    SceneObject& flash = Element(*root, "Flash", Ui::Stretch());
    auto image = Ui::Image(flash, "", Ui::CREAM);
    // The full-screen image is off until the flash runs, because otherwise it would cover the game
    // from the moment the prefab is placed.
    image->SetEnabled(false);
    auto fade = flash.AddComponent<game::FadeAnimation>();
    // Separate show and hide steps are turned off because the single curve below holds both
    // directions. Of its 0.6 s it takes 0.24 s to reach full cover at key 0.4 and 0.36 s to clear
    // again; the flat tangents avoid a jump at either end.
    fade->useShow = false;
    fade->useHide = false;
    fade->setInBegin = true;
    // Up to cover the screen and back down in one go.
    fade->oneCurveAnimationInfo =
        Animation(0.6f, engine::AnimationCurve({{0, 0, 0, 0}, {0.4f, 1, 0, 0}, {1, 0, 0, 0}}));
    fade->isDisableOnEnd = true;
    transition->animations = {fade};
    return Ui::MakePrefab(std::move(root), std::string(TRANSITION_PATH));
}

// ---- Coins ----------------------------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeCoinBar() {
    auto root = std::make_unique<SceneObject>("CoinBar");
    auto rect = root->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(TOP_RIGHT);
    rect->SetAnchorMax(TOP_RIGHT);
    // With the pivot on the right edge, x is the position of the bar's right side. Hidden at 420
    // and 380 wide, its left side is still 40 outside the screen.
    rect->SetPivot({1.0f, 0.5f});
    rect->SetSizeDelta({380.0f, 130.0f});
    // Authored out of sight beyond the right edge; shown = hidden - xOffset.
    rect->SetAnchoredPosition({420.0f, -160.0f});
    auto bar = root->AddComponent<game::CoinBar>();
    SceneObject& plate = Element(*root, "Plate", At(CENTRE, {20.0f, 0.0f}, {340.0f, 112.0f}));
    Ui::Image(plate, "coin_bar");
    SceneObject& coin = Element(*root, "Coin", At({0.0f, 0.5f}, {65.0f, 4.0f}, {130.0f, 130.0f}));
    bar->coinImage = Ui::Image(coin, "coin");
    SceneObject& count = Element(*root, "Count", At(CENTRE, {50.0f, 2.0f}, {230.0f, 100.0f}));
    bar->coinText = Ui::Text(count, "0", 62, Ui::WHITE, engine::TextAnchor::MiddleRight);
    bar->endScale = 1.2f;
    bar->bounceAnimationInfo = Animation(0.08f, Curves::EaseOut());
    bar->bounceHideAnimationInfo = Animation(0.12f, Curves::EaseIn());
    bar->showAnimationInfo = Animation(0.35f, Curves::EaseOut());
    bar->rectTransform = rect;
    // Shown, the right side is at 420 - 460 = -40, a margin of 40 from the edge. This value and
    // the hidden position belong together: changing one alone changes the margin.
    bar->xOffset = 460.0f;
    return Ui::MakePrefab(std::move(root), std::string(COIN_BAR_PATH));
}

std::shared_ptr<engine::Prefab> MakeFlyingCoin() {
    auto root = std::make_unique<SceneObject>("Coin");
    auto rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({110.0f, 110.0f});
    Ui::Image(*root, "coin");
    auto coin = root->AddComponent<game::CoinAnimation>();
    // World units are screen pixels under a canvas: a hop of a finger's width or two.
    coin->minOffset = {-70.0f, 20.0f};
    // Both y bounds, 20 and 90, are above zero, so a value between them leads upwards, while x
    // reaches equally far to either side.
    coin->maxOffset = {70.0f, 90.0f};
    coin->minPositionOffset = {-25.0f, -25.0f};
    coin->maxPositionOffset = {25.0f, 25.0f};
    coin->scaleAnimationInfo = Animation(0.25f, Curves::BackOut());
    return Ui::MakePrefab(std::move(root), std::string(COIN_PATH));
}

// ---- End of a level ---------------------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeShine() {
    auto root = std::make_unique<SceneObject>("Shine");
    auto rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({560.0f, 560.0f});
    Ui::Image(*root, "shine");
    root->AddComponent<game::EffectHandler>()->destroyDelay = 0.0f;
    auto pulse = root->AddComponent<game::LoopScaleButtonAnimation>();
    // Swings evenly around the authored size: 560 units become about 515 at the smallest and 605
    // at the largest.
    pulse->beginScale = 0.92f;
    pulse->endScale = 1.08f;
    pulse->animationInfo = Animation(0.9f, Curves::EaseInOut());
    pulse->delay = 0.0f;
    return Ui::MakePrefab(std::move(root), std::string(SHINE_PATH));
}

// A dimmed screen that takes every touch, fading in and out.
engine::Handle<game::FadeAnimation> Dim(SceneObject& root) {
    Ui::Image(root, "", Ui::DIM, true);
    return Fade(root, 0.0f, 0.25f);
}

// The ribbon with the window's title.
SceneObject& Ribbon(SceneObject& parent, float y, engine::Handle<engine::UiText>& title,
                    std::string text, int fontSize = 78) {
    // Centred y above the top edge of its parent. With the usual 40 and a height of 225 it rises
    // 152.5 above the panel and covers its upper 72.5, so the panel's content has to start lower
    // than that.
    SceneObject& ribbon = Element(parent, "Ribbon", At(TOP, {0.0f, y}, {900.0f, 225.0f}));
    Ui::Image(ribbon, "ribbon");
    SceneObject& label = Element(ribbon, "Title", Ui::Stretch());
    label.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 26.0f});
    // No shadow copy: windows rewrite their titles.
    title = Ui::Caption(label, std::move(text), fontSize, Ui::WHITE, false);
    return ribbon;
}

// What differs between the win, lose and bonus windows; the layout itself is shared. claimFace is
// a view and does not own its characters, so the string behind it must live through the call, as
// the literals below do.
struct EndWindowLook {
    std::string name;
    game::WindowType type;
    std::string title;
    std::string claim;
    std::string_view claimFace;
    int stars;  // bright stars over the panel
    game::GameSoundType sound;
};

// W must offer coinImage, coinText, shineEffectGenerateInfo, claimButton and animations. The title
// field has a different name in each class, so it cannot be set here: the text goes out through
// titleField, which may be null when the window has no use for it.
template <class W>
std::shared_ptr<engine::Prefab> MakeEndWindow(const EndWindowLook& look,
                                              const std::shared_ptr<engine::Prefab>& shine,
                                              engine::Handle<engine::UiText>* titleField) {
    auto root = Ui::Root(look.name);
    auto window = AddWindow<W>(*root, look.type, look.sound);
    auto dim = Dim(*root);

    SceneObject& panel = Element(*root, "Panel", At(CENTRE, {0.0f, -60.0f}, {880.0f, 880.0f}));
    Ui::Image(panel, "panel");
    auto panelPop = Pop(panel, 0.05f, 0.4f);
    engine::Handle<engine::UiText> title;
    SceneObject& ribbon = Ribbon(panel, 40.0f, title, look.title);
    auto ribbonPop = Pop(ribbon, 0.25f, 0.35f);
    if (titleField) {
        *titleField = title;
    }

    // Three stars over the ribbon, bright as many as the look says.
    std::vector<engine::Handle<game::BaseAnimation>> starPops;
    for (int i = 0; i < 3; ++i) {
        // The three stars stand at -190, 0 and 190. The middle one is 50 higher and 210 instead of
        // 170 wide, which gives the row an arch.
        const float x = (i - 1) * 190.0f;
        const float y = i == 1 ? 250.0f : 200.0f;
        const float side = i == 1 ? 210.0f : 170.0f;
        SceneObject& star =
            Element(panel, "Star" + std::to_string(i), At(TOP, {x, y}, {side, side}));
        // Fills from the left: with 3 all are bright, with 0 none is. The dull ones are still
        // made, so the row keeps its shape.
        Ui::Image(star, i < look.stars ? "star_on" : "star_off");
        // The delays are 0.45, 0.57 and 0.69 s, so the stars land one after the other, from left
        // to right.
        starPops.push_back(Pop(star, 0.45f + 0.12f * static_cast<float>(i), 0.3f));
    }

    // The reward: the coin shines over its rays, the count beside it.
    SceneObject& reward = Element(panel, "Reward", At(CENTRE, {0.0f, 20.0f}, {600.0f, 260.0f}));
    // A small holder at the coin's centre, made before the coin so that the rays placed in it lie
    // behind the coin and not over it.
    SceneObject& shineSpot =
        Element(reward, "ShineSpot", At(CENTRE, {-90.0f, 0.0f}, {10.0f, 10.0f}));
    SceneObject& coin = Element(reward, "Coin", At(CENTRE, {-90.0f, 0.0f}, {190.0f, 190.0f}));
    window->coinImage = Ui::Image(coin, "coin");
    SceneObject& count = Element(reward, "Count", At(CENTRE, {110.0f, 0.0f}, {220.0f, 140.0f}));
    window->coinText = Ui::Text(count, "0", 96, Ui::BROWN, engine::TextAnchor::MiddleLeft);
    // Refers to the shared shine prefab instead of building the rays into this window; the spot
    // above is the parent it is to be placed under.
    window->shineEffectGenerateInfo.effect = shine;
    window->shineEffectGenerateInfo.isLoop = true;
    window->shineEffectGenerateInfo.parent = shineSpot.Self();

    SceneObject& claimObject =
        TextButton(panel, "ClaimButton", At(BOTTOM, {0.0f, 150.0f}, {560.0f, 190.0f}),
                   look.claimFace, look.claim, 70);
    auto claim = claimObject.AddComponent<game::ClaimButton>();
    claim->button = claimObject.GetComponent<engine::Button>();
    // The caption text is the last text of the button (the first is its shadow).
    auto texts = claimObject.GetComponentsInChildren<engine::UiText>(true);
    // Taking the last element needs at least one text, which TextButton guarantees by adding a
    // caption. The search includes inactive objects. A further text added to the button after the
    // caption would be picked up here by mistake.
    claim->buttonText = texts.back();
    auto pulse = claimObject.AddComponent<game::LoopScaleButtonAnimation>();
    pulse->beginScale = 1.0f;
    pulse->endScale = 1.06f;
    pulse->animationInfo = Animation(0.6f, Curves::EaseInOut());
    pulse->delay = 0.4f;
    // The pulse and the Pop below both scale this same object. Letting the pulse begin on its own
    // would have the two working against each other while the button appears.
    pulse->beginOnStart = false;
    auto claimPop = Pop(claimObject, 0.6f, 0.35f);
    window->claimButton = claim;

    // The list order is not what spaces the entries out; their own delays are. The panel comes at
    // 0.05 s, the ribbon at 0.25 s, the stars from 0.45 s and the claim button at 0.6 s, and the
    // last star ends at 0.99 s.
    window->animations = {dim, panelPop, ribbonPop};
    for (const auto& pop : starPops) {
        window->animations.push_back(pop);
    }
    window->animations.push_back(claimPop);
    return Ui::MakePrefab(std::move(root), WindowPath(look.type));
}

// The {0} in the title stands for a value and is written to the prefab as it is, which is why the
// window needs a handle to this text.
std::shared_ptr<engine::Prefab> MakeWinWindow(const std::shared_ptr<engine::Prefab>& shine) {
    engine::Handle<engine::UiText> title;
    auto prefab = MakeEndWindow<game::BaseWinWindow>(
        {"WinScreen", game::WindowType::WinScreen, "LEVEL {0}", "CLAIM", "button_green", 3,
         game::GameSoundType::WindowOpen},
        shine, &title);
    // Set on the finished prefab through its root, because the window component was local to the
    // template and only this function knows that the field is called winText.
    prefab->Root().GetComponent<game::BaseWinWindow>()->winText = title;
    return prefab;
}

// Shares the reward row and the claim button with the win window; what sets it apart is the dull
// stars, the orange face and the Lose sound on opening.
std::shared_ptr<engine::Prefab> MakeLoseWindow(const std::shared_ptr<engine::Prefab>& shine) {
    engine::Handle<engine::UiText> title;
    auto prefab = MakeEndWindow<game::BaseLoseWindow>(
        {"LoseScreen", game::WindowType::LoseScreen, "LEVEL FAILED", "TRY AGAIN", "button_orange",
         0, game::GameSoundType::Lose},
        shine, &title);
    prefab->Root().GetComponent<game::BaseLoseWindow>()->loseText = title;
    return prefab;
}

std::shared_ptr<engine::Prefab> MakeBonusWindow(const std::shared_ptr<engine::Prefab>& shine) {
    // Passes no title field, so the caption stays the fixed text given here.
    return MakeEndWindow<game::BaseBonusBaseEndWindow>(
        {"BonusScreen", game::WindowType::BonusScreen, "BONUS LEVEL", "CLAIM", "button_green", 3,
         game::GameSoundType::WindowOpen},
        shine, nullptr);
}

// ---- Revive --------------------------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeReviveWindow() {
    auto root = Ui::Root("ReviveScreen");
    auto window = AddWindow<game::BaseReviveWindow>(*root, game::WindowType::ReviveScreen,
                                                    game::GameSoundType::Lose);
    auto dim = Dim(*root);
    SceneObject& panel = Element(*root, "Panel", At(CENTRE, {0.0f, 0.0f}, {880.0f, 1040.0f}));
    Ui::Image(panel, "panel");
    auto panelPop = Pop(panel, 0.05f, 0.4f);
    engine::Handle<engine::UiText> title;
    SceneObject& ribbon = Ribbon(panel, 40.0f, title, "SECOND CHANCE", 66);
    auto ribbonPop = Pop(ribbon, 0.25f, 0.35f);

    SceneObject& percent = Element(panel, "Percent", At(TOP, {0.0f, -190.0f}, {760.0f, 90.0f}));
    // A pattern like the win title: {0} is left in the text for the window to fill in.
    window->percentText = Ui::Text(percent, "{0}% DONE", 60, Ui::BROWN);

    // The countdown ring: a tap on it continues too.
    SceneObject& timer = Element(panel, "Timer", At(CENTRE, {0.0f, 60.0f}, {340.0f, 340.0f}));
    Ui::Image(timer, "timer_back", Ui::WHITE, true);
    window->continueCircleButton = timer.AddComponent<engine::Button>();
    // The button was given no target graphic and needs none without a transition: a tap changes
    // nothing in the look of the ring.
    window->continueCircleButton->transition = engine::Selectable::Transition::None;
    SceneObject& shadow = Element(timer, "Shadow", Ui::Stretch());
    shadow.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -8.0f});
    // The same ring picture in a dark, half transparent red, 8 lower and made first, so it shows
    // as a shadow under the real ring.
    window->timerShadowImage = Ui::Image(shadow, "timer_ring", {0.55f, 0.2f, 0.12f, 0.35f});
    SceneObject& ring = Element(timer, "Ring", Ui::Stretch());
    window->timerImage = Ui::Image(ring, "timer_ring");
    // Ring and shadow get the same fill settings, because a shadow that ran differently would show
    // up beside the ring. Filling runs counter-clockwise from the top, so as the amount falls the
    // gap opens clockwise: at 0.75 the upper right quarter is empty.
    for (auto* image : {&window->timerShadowImage, &window->timerImage}) {
        (*image)->type = engine::UiImage::Type::Filled;
        (*image)->fillMethod = engine::UiImage::FillMethod::Radial360;
        (*image)->fillOrigin = engine::UiImage::RADIAL_ORIGIN_TOP;
        (*image)->fillClockwise = false;
    }
    SceneObject& heart = Element(timer, "Heart", At(CENTRE, {0.0f, 0.0f}, {200.0f, 200.0f}));
    Ui::Image(heart, "heart", {1.0f, 1.0f, 1.0f, 0.35f});
    SceneObject& seconds = Element(timer, "Seconds", Ui::Stretch());
    window->timerText = Ui::Text(seconds, "5", 130, {0.79f, 0.27f, 0.17f, 1.0f});
    auto timerPop = Pop(timer, 0.3f, 0.35f);

    // The caption is left empty here and filled in below, in the texts that make it up, the shadow
    // included.
    SceneObject& continueObject =
        TextButton(panel, "ContinueButton", At(BOTTOM, {0.0f, 250.0f}, {600.0f, 190.0f}),
                   "button_green", "", 64);
    SceneObject& video =
        Element(continueObject, "Video", At({0.0f, 0.5f}, {100.0f, 8.0f}, {96.0f, 96.0f}));
    Ui::Image(video, "icon_video");
    // Offline, the sign spins as a loading sign: the advertisement cannot come.
    auto adsIcon = video.AddComponent<game::AdsIcon>();
    // Both sprites are stored on the component, so it can change the sign in either direction.
    adsIcon->adsSprite = Ui::Sprite("icon_video");
    adsIcon->loadingSprite = Ui::Sprite("icon_loading");
    for (const auto& text : continueObject.GetComponentsInChildren<engine::UiText>(true)) {
        // Sets each text under the button, since the caption consists of the words and their
        // shadow; changing just one would leave the shadow out of step.
        text->text = "CONTINUE";
    }
    // The caption makes room for the video sign.
    for (size_t i = 0; i < continueObject.ChildCount(); ++i) {
        SceneObject& child = continueObject.Child(i);
        if (child.Name() == "Label") {
            // This replaces the whole position, so the lift of 6 from TextButton has to be given
            // again. The sign covers 52 to 148 from the left of the 600 wide button, and the words
            // are now centred at 350 instead of 300.
            child.GetComponent<engine::RectTransform>()->SetAnchoredPosition({50.0f, 6.0f});
        }
    }
    window->continueButton = continueObject.GetComponent<engine::Button>();
    auto pulse = continueObject.AddComponent<game::LoopScaleButtonAnimation>();
    pulse->beginScale = 1.0f;
    pulse->endScale = 1.06f;
    pulse->animationInfo = Animation(0.6f, Curves::EaseInOut());
    // Held back for the same reason as on the claim button: the Pop that follows scales this
    // object too.
    pulse->beginOnStart = false;
    auto continuePop = Pop(continueObject, 0.45f, 0.35f);

    // Locked at first; its caption fades in when it unlocks.
    SceneObject& restart =
        Element(panel, "RestartButton", At(BOTTOM, {0.0f, 90.0f}, {500.0f, 100.0f}));
    // Fully transparent but still taking touches: it gives the text-only button an area to tap,
    // 500 x 100, larger than the letters.
    auto hit = Ui::Image(restart, "", {1.0f, 1.0f, 1.0f, 0.0f}, true);
    window->restartButton = restart.AddComponent<engine::Button>();
    window->restartButton->targetGraphic = hit;
    SceneObject& restartLabel = Element(restart, "Text", Ui::Stretch());
    // The colour carries alpha 0, so the words cannot be seen at first. The 0.75 below is kept
    // apart as the value to fade up to, because the text's own colour no longer tells it.
    window->restartText = Ui::Text(restartLabel, "NO, THANKS", 50, {0.48f, 0.35f, 0.23f, 0.0f});
    window->restartTextAlfa = 0.75f;
    // Matches the "5" written in the seconds text above, so the first number seen agrees with the
    // countdown. Change both together.
    window->timerTime = 5.0f;

    // The restart button is left out on purpose: it does not arrive with the window but is faded
    // in through restartText.
    window->animations = {dim, panelPop, ribbonPop, timerPop, continuePop};
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::ReviveScreen));
}

// ---- Rate us ------------------------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeRateUsWindow() {
    auto root = Ui::Root("RateUs");
    auto window = AddWindow<game::RateUsWindow>(*root, game::WindowType::RateUs);
    auto dim = Dim(*root);
    SceneObject& panel = Element(*root, "Panel", At(CENTRE, {0.0f, 0.0f}, {880.0f, 900.0f}));
    Ui::Image(panel, "panel");
    auto panelPop = Pop(panel, 0.05f, 0.4f);
    engine::Handle<engine::UiText> title;
    SceneObject& ribbon = Ribbon(panel, 40.0f, title, "RATE US");
    auto ribbonPop = Pop(ribbon, 0.25f, 0.35f);
    SceneObject& question = Element(panel, "Question", At(TOP, {0.0f, -220.0f}, {760.0f, 160.0f}));
    Ui::Text(question, "Do you like\nthe puzzles?", 58, Ui::BROWN);

    std::vector<engine::Handle<game::BaseAnimation>> starPops;
    for (int i = 0; i < 5; ++i) {
        // Centres five stars around the middle: -300, -150, 0, 150 and 300. At 140 wide they have
        // a gap of 10, so a larger star needs a larger step.
        const float x = (static_cast<float>(i) - 2.0f) * 150.0f;
        SceneObject& star =
            Element(panel, "Star" + std::to_string(i), At(CENTRE, {x, 20.0f}, {140.0f, 140.0f}));
        auto image = Ui::Image(star, "star_off", Ui::WHITE, true);
        auto button = star.AddComponent<engine::Button>();
        button->targetGraphic = image;
        // Button and image are added in the same pass, so one index means the same star in both
        // lists, counted from the left. Adding to one list alone would light the wrong stars.
        window->starsButton.push_back(button);
        window->starsImage.push_back(image);
        starPops.push_back(Pop(star, 0.35f + 0.07f * static_cast<float>(i), 0.3f));
    }
    // All five stars start with the dull picture; these two sprites are what the window needs to
    // change them after a tap.
    window->fullStarSprite = Ui::Sprite("star_on");
    window->unfullStarSprite = Ui::Sprite("star_off");

    SceneObject& rate =
        TextButton(panel, "RateButton", At(BOTTOM, {0.0f, 230.0f}, {520.0f, 170.0f}),
                   "button_green", "RATE", 68);
    window->rateButton = rate.GetComponent<engine::Button>();
    // Set up by hand and not with Pop, because this button has no hide step. Its handle goes to a
    // field of its own and is kept out of the window's animation list.
    auto rateAnimation = rate.AddComponent<game::ScaleAnimation>();
    rateAnimation->setInBegin = true;
    rateAnimation->beginScale = 0.0f;
    rateAnimation->endScale = 1.0f;
    rateAnimation->showUiAnimationInfo = Animation(0.35f, Curves::BackOut());
    rateAnimation->useHide = false;
    // Shown by the first star tap only, not with the window.
    rateAnimation->useShow = true;
    window->rateButtonAnimation = rateAnimation;
    // Inactive until it is wanted, so it can be neither seen nor pressed before a star has been
    // chosen.
    rate.SetActive(false);

    // Makes a button of words alone: a transparent area takes the tap, and the text starts at
    // alpha 0. The text handle is written straight into the window field passed by reference,
    // while the button is returned, so a call sets both fields of one choice.
    auto TextOnly = [&](std::string name, float y, std::string text,
                        engine::Handle<engine::UiText>& field) {
        SceneObject& object =
            Element(panel, std::move(name), At(BOTTOM, {0.0f, y}, {460.0f, 100.0f}));
        auto hit = Ui::Image(object, "", {1.0f, 1.0f, 1.0f, 0.0f}, true);
        auto button = object.AddComponent<engine::Button>();
        button->targetGraphic = hit;
        SceneObject& label = Element(object, "Text", Ui::Stretch());
        field = Ui::Text(label, std::move(text), 50, {0.48f, 0.35f, 0.23f, 0.0f});
        return button;
    };
    window->notNowButton = TextOnly("NotNowButton", 150.0f, "NOT NOW", window->notNowText);
    window->laterButton = TextOnly("LaterButton", 90.0f, "LATER", window->laterText);
    // The alpha the two texts are meant to reach, since their own colours start at 0.
    window->notNowTextAlpha = 0.6f;
    window->laterTextAlpha = 0.6f;

    // Neither the rate button nor the two text buttons are listed, as they come later than the
    // window itself. The star pops follow the ribbon, from 0.35 s to 0.63 s in steps of 0.07 s.
    window->animations = {dim, panelPop, ribbonPop};
    for (const auto& pop : starPops) {
        window->animations.push_back(pop);
    }
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::RateUs));
}

// ---- Quit (the desktop's Escape) --------------------------------------------------------

std::shared_ptr<engine::Prefab> MakeQuitWindow() {
    auto root = Ui::Root("QuitScreen");
    auto window = AddWindow<game::QuitWindow>(*root, game::WindowType::QuitScreen);
    auto dim = Dim(*root);
    SceneObject& panel = Element(*root, "Panel", At(CENTRE, {0.0f, 0.0f}, {820.0f, 640.0f}));
    Ui::Image(panel, "panel");
    // Starts without a delay and runs shorter than in the end windows, as this window answers a
    // key press and should be ready at once.
    auto panelPop = Pop(panel, 0.0f, 0.3f);
    engine::Handle<engine::UiText> title;
    SceneObject& ribbon = Ribbon(panel, 40.0f, title, "QUIT?");
    auto ribbonPop = Pop(ribbon, 0.15f, 0.3f);
    SceneObject& question = Element(panel, "Question", At(TOP, {0.0f, -230.0f}, {720.0f, 160.0f}));
    Ui::Text(question, "Leave the puzzles for now?\nYour progress is kept.", 46, Ui::BROWN);
    // The two buttons mirror each other around the middle: this one covers -340 to -20 and the
    // other 20 to 340, which leaves 40 between them.
    SceneObject& stay =
        TextButton(panel, "StayButton", At(BOTTOM, {-180.0f, 130.0f}, {320.0f, 150.0f}),
                   "button_green", "PLAY ON", 52);
    SceneObject& quit =
        TextButton(panel, "QuitButton", At(BOTTOM, {180.0f, 130.0f}, {320.0f, 150.0f}),
                   "button_orange", "QUIT", 52);
    window->stayButton = stay.GetComponent<engine::Button>();
    window->quitButton = quit.GetComponent<engine::Button>();
    window->animations = {dim, panelPop, ribbonPop};
    return Ui::MakePrefab(std::move(root), WindowPath(game::WindowType::QuitScreen));
}

}  // namespace

// Builds everything anew on each call and keeps nothing between calls. A prefab that is not listed
// in the result is not handed on, so a new Make function has to be added to the list below.
HudAssets MakeHudAssets() {
    HudAssets assets;
    auto done = MarkerMaterial(MARKER_DONE_MATERIAL_PATH, {0.42f, 0.80f, 0.29f, 1.0f});
    auto empty = MarkerMaterial(MARKER_EMPTY_MATERIAL_PATH, {0.89f, 0.86f, 0.80f, 1.0f});
    // These are the very objects the progress bar gets further down, so the written materials and
    // the references to them share one path.
    assets.materials = {done, empty};
    auto round = MakeProgressBarRound();
    auto shine = MakeShine();
    // The shine and the round marker appear in the list themselves as well as being passed to the
    // prefabs that use them. Dropping either entry would leave those prefabs referring to an asset
    // that is absent from the result.
    assets.prefabs = {MakeMenuWindow(),
                      MakeGameWindow(),
                      MakeDebugWindow(),
                      round,
                      MakeProgressBar(round, done, empty),
                      MakeSkipButton(),
                      MakeTransition(),
                      MakeCoinBar(),
                      MakeFlyingCoin(),
                      shine,
                      MakeWinWindow(shine),
                      MakeLoseWindow(shine),
                      MakeBonusWindow(shine),
                      MakeReviveWindow(),
                      MakeRateUsWindow(),
                      MakeQuitWindow()};
    return assets;
}

}  // namespace content::builder
