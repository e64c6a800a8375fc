/*
 * Holds one screen size and density for the whole process, starting at the defaults and changed
 * only through setters that check their values first.
 */
#include "engine/graphics/Screen.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    float dpi = Screen::DEFAULT_DPI;
};

// Built on first use, so even another file's static initialiser can read it.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() {
    return State().width;
}

int Screen::Height() {
    return State().height;
}

float Screen::Dpi() {
    return State().dpi;
}

void Screen::SetSize(int width, int height) {
    // Both sides are checked before either is stored, so a throw leaves the old size whole.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is not positive");
    }
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(dpi > 0.0f)) {
        throw std::invalid_argument("screen dpi " + std::to_string(dpi) + " is not positive");
    }
    State().dpi = dpi;
}

}  // namespace engine
