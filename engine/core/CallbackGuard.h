#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Content the game cannot run without is broken (the message names the file and the field).
// Under the error rule it is logged like any error and, in addition, asks the current engine
// to end the game with exit status 1 (Engine::RequestQuit): going on would only hide it.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The engine's one rule for errors raised by game code it calls back (component callbacks,
// routines, tween callbacks, event handlers, scene loads): the error is logged with where it
// came from and ends only that call; the frame and the game go on.

// Logs the exception now being handled (call from a catch block) as raised by `where`; a
// ContentError also asks the current engine to quit.
void LogCallbackError(std::string_view where);

// "Type.Callback on \"object\"" for a component's callback.
std::string DescribeCallback(const Component& component, std::string_view callback);

// Runs call(); an exception it raises is logged as raised by describe() (built only then).
// True when the call returned normally.
template <class Call, class Describe>
bool RunGuarded(Call&& call, Describe&& describe) {
    try {
        call();
        return true;
    } catch (...) {
        LogCallbackError(describe());
        return false;
    }
}

}  // namespace engine
