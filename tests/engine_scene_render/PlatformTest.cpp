/*
 * Checks how SDL's window units, touches, key codes and events become engine input, first through
 * the plain mapping functions and then through a real GameWindow. The window tests push SDL events
 * into SDL's queue, let PumpEvents take them, run Frame, and read the result from Input, Screen,
 * TextInput, the renderer's statistics or a button's click counter. WindowTest builds the window
 * and a small canvas, and EventPump reuses that fixture for a table of events. SDL's queue, Screen
 * and Input are reached through static calls, so a test has to pump what it pushes before it looks
 * at the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/graphics/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/PointerMapping.h"
#include "engine/platform/SdlKeys.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/GraphicsDeviceNative.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiImage.h"

namespace engine::test {
namespace {

// One pointer position in window units, the window's size in units and in pixels, and the screen
// position expected from them. The two sizes differ on a high-DPI display.
struct MappingCase {
    const char* name;
    Vector2 window;
    PixelSize windowSize;
    PixelSize drawable;
    Vector2 expected;
};

class PointerMapping : public ::testing::TestWithParam<MappingCase> {};

// A window unit counts at its centre, so half a unit is added before scaling, and y is flipped. In
// the high_dpi case the scale is 2: x is (10 + 0.5) * 2 = 21 and y is 1920 - (20 + 0.5) * 2 =
// 1879.
TEST_P(PointerMapping, WindowUnitsBecomeDrawablePixelsFromTheBottom) {
    const MappingCase& c = GetParam();
    const Vector2 at = WindowToScreenPixels(c.window, c.windowSize, c.drawable);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
}

// The two corner cases use a scale of 1 and pin the half-unit offset: the last unit, 539, lands on
// 539.5 and stays inside the 540 pixels. The name of a case becomes part of the test's name, so it
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, PointerMapping,
    ::testing::Values(MappingCase{"top_left", {0, 0}, {540, 960}, {540, 960}, {0.5f, 959.5f}},
                      MappingCase{
                          "bottom_right", {539, 959}, {540, 960}, {540, 960}, {539.5f, 0.5f}},
                      MappingCase{"high_dpi", {10, 20}, {540, 960}, {1080, 1920}, {21, 1879}}),
    [](const auto& info) { return std::string(info.param.name); });

// Touches arrive as fractions of the window from the top left, so no window size is needed and no
// half unit is added. Here x is 0.25 * 1080 = 270 and y is (1 - 0.25) * 1920 = 1440.
TEST(PointerMappingTouch, FractionsOfTheWindowBecomeDrawablePixels) {
    const Vector2 at = TouchToScreenPixels({0.25f, 0.25f}, {1080, 1920});
    EXPECT_FLOAT_EQ(at.x, 270.0f);
    EXPECT_FLOAT_EQ(at.y, 1440.0f);
}

TEST(SdlKeys, KeysMapToTheEngineCodes) {
    EXPECT_EQ(KeyFromSdl(SDLK_a), KeyCode::A);
    EXPECT_EQ(KeyFromSdl(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(KeyFromSdl(SDLK_F8), KeyCode::F8);
    // The keypad's Enter shares a code with the main one, so game code has one key to ask for.
    EXPECT_EQ(KeyFromSdl(SDLK_KP_ENTER), KeyCode::Return);
    EXPECT_EQ(KeyFromSdl(SDLK_LEFT), KeyCode::LeftArrow);
    // A key without an engine code gives None, and a mouse button without one gives -1. Callers
    // have to handle both results.
    EXPECT_EQ(KeyFromSdl(SDLK_CAPSLOCK), KeyCode::None);
    // SDL numbers the right button 3, while the engine counts from 0 with left as 0 and right as
    // 1.
    EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_X1), -1);
}

TEST(FramePacer, DeadlinesFollowTheRateWithoutCatchingUpBursts) {
    using Clock = FramePacer::Clock;
    // A fixed time point stands for the clock, so the test neither sleeps nor depends on the
    // machine's speed.
    const Clock::time_point start{};
    // One frame at a rate of 10 per second, rounded to the clock's own ticks so that the deadlines
    // can be compared exactly.
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(0.1));
    // Without an earlier deadline the first one is a full period from now.
    EXPECT_EQ(FramePacer::NextDeadline(std::nullopt, start, 10), start + period);
    // On time, or a little late: the next frame keeps the rhythm.
    EXPECT_EQ(FramePacer::NextDeadline(start, start + period / 2, 10), start + period);
    // Far behind: the rhythm starts again from now.
    EXPECT_EQ(FramePacer::NextDeadline(start, start + 3 * period, 10), start + 4 * period);
}

// A real window (hidden with SDL's offscreen driver) with a button on its canvas.
class WindowTest : public ::testing::Test {
  protected:
    // Opens the window and builds a canvas with one button covering pixels 100 to 200 in both
    // directions from the bottom left. Skipping here keeps the test body from running, but
    // TearDown still runs and must cope with an empty window.
    void SetUp() override {
        window = GameWindow::Open(engine);
        if (!window) {
            GTEST_SKIP() << "no window can be opened here";
        }
        canvasObject = SceneObject::Create("Canvas");
        const PixelSize size = window->Device().DrawableSize();
        // With the reference resolution equal to the drawable size, canvas units are screen
        // pixels, which lets ClickButton work out where the button is.
        canvasObject->AddComponent<Canvas>()->referenceResolution = {size.width, size.height};
        auto buttonObject = SceneObject::Create("Button", canvasObject);
        auto rect = buttonObject->AddComponent<RectTransform>();
        // Anchors and pivot at the lower left corner make the anchored position the button's own
        // lower left corner.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition({100, 100});
        buttonObject->AddComponent<UiImage>();
        button = buttonObject->AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        eventSystem = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // The window goes before the engine it was opened with. Screen's size is shared by the whole
    // process, so it is put back for the tests that follow.
    void TearDown() override {
        window.reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    // A mouse button event at a point of the window (units, origin top left).
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = 0;
        event.button.x = x;
        event.button.y = y;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on an error. A failed ASSERT here ends just this helper, and the calling
        // test goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Queues a key event without modifiers or repeat. As with PushMouse, nothing reaches Input
    // until the next pump.
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Runs whole turns of the loop by hand, with a fixed step of 1/60 second. PumpEvents must come
    // first so that Frame sees the events, and it returns false once the window is asked to quit,
    // which fails the test here.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(window->PumpEvents());
            window->Frame(1.0f / 60.0f);
        }
    }
    // A click on the middle of the button, through SDL's event queue.
    void ClickButton() {
        // The button's centre is at pixel (150, 150) from the bottom left, but SDL expects window
        // units from the top left. With a 540 x 960 window and 1080 x 1920 pixels, x is 150 * 540
        // / 1080 = 75 and y is 960 - 150 * 960 / 1920 = 885.
        const PixelSize units = window->Device().WindowSize();
        const PixelSize pixels = window->Device().DrawableSize();
        const int x = 150 * units.width / pixels.width;
        const int y = units.height - 150 * units.height / pixels.height;
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        // The press gets a frame of its own, so the button sees it before the release arrives.
        Frames(1);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        Frames(2);
    }

    // Declared before the window, so it is also destroyed after it.
    Engine engine;
    std::unique_ptr<GameWindow> window;
    Handle<SceneObject> canvasObject;
    Handle<Button> button;
    Handle<EventSystem> eventSystem;
    int clicks = 0;
};

TEST_F(WindowTest, OpeningSizesTheScreenAndDrawsEveryFrame) {
    const PixelSize size = window->Device().DrawableSize();
    EXPECT_EQ(Screen::Width(), size.width);
    EXPECT_EQ(Screen::Height(), size.height);
    // The fixture adds no renderer itself, so this shows that one is in place once the window is
    // open.
    auto* renderer = engine.GetSystem<SceneRenderer>();
    ASSERT_NE(renderer, nullptr);
    Frames(1);
    // The button's image is the one thing on the canvas to draw.
    EXPECT_EQ(renderer->LastStats().uiQuads, 1);
}

TEST_F(WindowTest, ResizingTheWindowResizesTheScreen) {
    SDL_SetWindowSize(NativeWindow(window->Device()), 300, 500);
    Frames(1);
    const PixelSize size = window->Device().DrawableSize();
    // True when the window really became 300 units wide, whatever the pixel scale. With 600 pixels
    // on 300 units it gives 300 * 600 / 300 = 600, while a window left at 540 units and 540 pixels
    // would give 300.
    ASSERT_EQ(size.width, 300 * size.width / window->Device().WindowSize().width);
    EXPECT_EQ(Screen::Width(), size.width);
    EXPECT_EQ(Screen::Height(), size.height);
    EXPECT_EQ(engine.GetSystem<SceneRenderer>()->LastStats().uiQuads, 1);
}

// Clicks go through the EventSystem component, so with it disabled the same click leaves the
// counter at 1, and enabling it again brings the count to 2.
TEST_F(WindowTest, ClickOnTheWindowReachesTheButtonOnlyWhileTheEventSystemIsOn) {
    ClickButton();
    EXPECT_EQ(clicks, 1);

    eventSystem->SetEnabled(false);
    ClickButton();
    EXPECT_EQ(clicks, 1);

    eventSystem->SetEnabled(true);
    ClickButton();
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowTest, PointerPositionIsInScreenPixelsFromTheBottom) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The window's top edge is the highest y on the screen. The tolerance covers the half-unit
    // offset, which is one whole pixel at a scale of 2.
    EXPECT_NEAR(Input::MousePosition().y, static_cast<float>(Screen::Height()), 2.0f);
    EXPECT_NEAR(Input::MousePosition().x, 0.0f, 2.0f);
}

TEST_F(WindowTest, KeysAndTypedTextAreQueued) {
    // The text queue is static, so whatever an earlier test left in it is dropped first.
    TextInput::Clear();
    PushKey(SDL_KEYDOWN, SDLK_F8);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    ASSERT_TRUE(window->PumpEvents());
    // Taken before the frame: the event system would hand it to a field or drop it.
    const auto typed = TextInput::Take();
    window->Frame(1.0f / 60.0f);

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F8));
    // One entry for one text event, although the letter takes two bytes in UTF-8.
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].text, "é");
}

TEST_F(WindowTest, EscapeAndClosingEndTheLoop) {
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    window->Run();  // returns after the first pump
    // Escape asks the window to quit, and Run comes back by itself because of it.
    EXPECT_TRUE(window->QuitRequested());

    // A second window on the same engine shows that SDL_QUIT alone makes PumpEvents return false,
    // apart from the Escape which ended the first.
    auto second = GameWindow::Open(engine);
    ASSERT_NE(second, nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(second->PumpEvents());
}

// No button-up or key-up event is pushed, so the release can come just from the lost focus.
// Without it a key let go while another window has the focus would stay held.
TEST_F(WindowTest, FocusLossReleasesWhatIsHeld) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    PushKey(SDL_KEYDOWN, SDLK_a);
    Frames(2);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Window events name their window, so the event carries the id of the one under test.
    focus.window.windowID = SDL_GetWindowID(NativeWindow(window->Device()));
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    Frames(2);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

// One pump of pushed SDL events, and the engine input it makes.
struct PumpCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<KeyCode> pressed;  // down this frame
    std::vector<KeyCode> absent;   // neither down nor held
    // Whether the events, taken together, leave the window in the other mode; two switches in one
    // pump cancel out.
    bool switchesFullscreen = false;
};

// Builds a key press; a nonzero repeat marks it as SDL's auto-repeat of a held key.
SDL_Event KeyEvent(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

// Builds a controller button event. The id in which tells controllers apart, and the presses in
// the table count although the test opens no controller with that id.
SDL_Event ControllerEvent(SDL_GameControllerButton button, Uint32 type = SDL_CONTROLLERBUTTONDOWN,
                          SDL_JoystickID which = 7) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = which;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// WindowTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EventPump : public WindowTest, public ::testing::WithParamInterface<PumpCase> {};

TEST_P(EventPump, SdlEventsBecomeTheEngineInput) {
    const PumpCase& c = GetParam();
    const bool wasFullscreen = window->IsFullscreen();
    // Copied because SDL_PushEvent takes a pointer to a mutable event and the case is const.
    for (SDL_Event event : c.events) {
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    Frames(1);
    for (KeyCode key : c.pressed) {
        EXPECT_TRUE(Input::GetKeyDown(key)) << static_cast<int>(key);
    }
    for (KeyCode key : c.absent) {
        EXPECT_FALSE(Input::GetKeyDown(key) || Input::GetKey(key)) << static_cast<int>(key);
    }
    // The inequality acts as an exclusive or: a case that switches expects the opposite of the
    // mode before it, the others expect the same mode.
    EXPECT_EQ(window->IsFullscreen(), wasFullscreen != c.switchesFullscreen);
    EXPECT_FALSE(window->QuitRequested());
}

// Alt+Enter and F11 are used up by the window, so the game must not see them as keys. Controller
// buttons have codes of their own, hence the check that A and B do not also press Return and
// Escape. The guide button expects no key, and the test still checks that it neither quits nor
// changes the mode.
INSTANTIATE_TEST_SUITE_P(
    KeysAndControllers, EventPump,
    ::testing::Values(
        PumpCase{"arrow", {KeyEvent(SDLK_LEFT)}, {KeyCode::LeftArrow}, {}},
        PumpCase{"shift_and_arrow",
                 {KeyEvent(SDLK_LSHIFT), KeyEvent(SDLK_UP, KMOD_LSHIFT)},
                 {KeyCode::LeftShift, KeyCode::UpArrow},
                 {}},
        PumpCase{"enter", {KeyEvent(SDLK_RETURN)}, {KeyCode::Return}, {}},
        PumpCase{"keypad_enter", {KeyEvent(SDLK_KP_ENTER)}, {KeyCode::Return}, {}},
        PumpCase{"space_and_tab",
                 {KeyEvent(SDLK_SPACE), KeyEvent(SDLK_TAB)},
                 {KeyCode::Space, KeyCode::Tab},
                 {}},
        PumpCase{"alt_enter", {KeyEvent(SDLK_RETURN, KMOD_LALT)}, {}, {KeyCode::Return}, true},
        PumpCase{"f11", {KeyEvent(SDLK_F11)}, {}, {KeyCode::F11}, true},
        PumpCase{"f11_twice", {KeyEvent(SDLK_F11), KeyEvent(SDLK_F11)}, {}, {KeyCode::F11}},
        // Held keys repeat; the engine sees one press.
        PumpCase{"repeat", {KeyEvent(SDLK_RIGHT, KMOD_NONE, 1)}, {}, {KeyCode::RightArrow}},
        PumpCase{"unnamed_key", {KeyEvent(SDLK_CAPSLOCK)}, {}, {KeyCode::None}},
        PumpCase{
            "controller_a_and_b",
            {ControllerEvent(SDL_CONTROLLER_BUTTON_A), ControllerEvent(SDL_CONTROLLER_BUTTON_B)},
            {KeyCode::GamepadA, KeyCode::GamepadB},
            {KeyCode::Return, KeyCode::Escape}},
        PumpCase{
            "d_pad",
            {ControllerEvent(SDL_CONTROLLER_BUTTON_DPAD_UP),
             ControllerEvent(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
             ControllerEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
             ControllerEvent(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
            {KeyCode::GamepadUp, KeyCode::GamepadDown, KeyCode::GamepadLeft, KeyCode::GamepadRight},
            {KeyCode::UpArrow, KeyCode::LeftArrow}},
        PumpCase{
            "start_back_x_y",
            {ControllerEvent(SDL_CONTROLLER_BUTTON_START),
             ControllerEvent(SDL_CONTROLLER_BUTTON_BACK), ControllerEvent(SDL_CONTROLLER_BUTTON_X),
             ControllerEvent(SDL_CONTROLLER_BUTTON_Y)},
            {KeyCode::GamepadStart, KeyCode::GamepadBack, KeyCode::GamepadX, KeyCode::GamepadY},
            {}},
        // Down and up in one pump: pressed this frame, not held after it.
        PumpCase{"controller_tap",
                 {ControllerEvent(SDL_CONTROLLER_BUTTON_A),
                  ControllerEvent(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP)},
                 {KeyCode::GamepadA},
                 {}},
        // An up without its down (pressed before the window opened) makes nothing.
        PumpCase{"stray_up",
                 {ControllerEvent(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP)},
                 {},
                 {KeyCode::GamepadA}},
        PumpCase{"guide_button", {ControllerEvent(SDL_CONTROLLER_BUTTON_GUIDE)}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A button shared by two controllers stays held until the last of them lets go, so the window has
// to track holders by controller id and not just by button.
TEST_F(WindowTest, TwoControllersHoldingTheSameButtonAreOnePress) {
    SDL_Event first = ControllerEvent(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONDOWN, 1);
    SDL_Event second = ControllerEvent(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONDOWN, 2);
    SDL_Event firstUp = ControllerEvent(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP, 1);
    SDL_Event secondUp = ControllerEvent(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP, 2);
    ASSERT_EQ(SDL_PushEvent(&first), 1);
    ASSERT_EQ(SDL_PushEvent(&second), 1);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::GamepadA));
    ASSERT_EQ(SDL_PushEvent(&firstUp), 1);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::GamepadA)) << "the second controller still holds it";
    ASSERT_EQ(SDL_PushEvent(&secondUp), 1);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::GamepadA));
}

// A controller plugged in while the game runs (SDL's virtual joystick), its buttons, and
// pulling it out with a button held.
TEST_F(WindowTest, PluggedControllerPlaysAndPullingItOutReleasesItsButtons) {
    // The hidden test window never has the focus, and SDL drops a controller's input then.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Frames(1);  // the window starts its controllers once its first picture is shown
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    // Six axes, no hats, and as many buttons as SDL knows for controllers, so the test can press
    // them by their SDL_CONTROLLER_BUTTON number. A negative index means that SDL could not make
    // the device.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        GTEST_SKIP() << "no virtual joystick here: " << SDL_GetError();
    }
    if (SDL_IsGameController(index) != SDL_TRUE) {
        // Detached before skipping, so the device does not stay plugged in for later tests.
        SDL_JoystickDetachVirtual(index);
        GTEST_SKIP() << "the virtual joystick is no game controller here";
    }
    Frames(1);  // SDL_CONTROLLERDEVICEADDED: the window opens it
    // The test needs a joystick handle of its own to press buttons; SDL counts the opens, so this
    // does not disturb the window's.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();

    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0);
    // The virtual button's new state turns into an event when SDL updates its joysticks during the
    // pump.
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadA));
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED), 0);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::GamepadA));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadLeft));

    // Gives up the test's handle first. D-pad left is still pressed at this point, so its release
    // below has to come from the removal.
    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Frames(2);  // SDL_CONTROLLERDEVICEREMOVED
    EXPECT_FALSE(Input::GetKey(KeyCode::GamepadLeft)) << "the pulled controller's D-pad is held";
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
}  // namespace engine::test
