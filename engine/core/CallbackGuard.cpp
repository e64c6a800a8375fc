/*
 * Turns an exception caught around a callback into a log line. DescribeCallback builds the label,
 * and LogCallbackError rethrows the current exception to sort it by type.
 */
#include "engine/core/CallbackGuard.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void LogCallbackError(std::string_view where) {
    std::string message = "error in ";
    message += where;
    message += ": ";
    try {
        // Without an exception being handled, this would terminate the program. ContentError is
        // caught before std::exception, its base, which would otherwise take it.
        throw;
    } catch (const ContentError& error) {
        Log::Error(message + error.what());
        if (Engine::HasCurrent()) {
            Engine::Current().RequestQuit(1, error.what());
        }
        return;
    } catch (const std::exception& error) {
        message += error.what();
    } catch (...) {
        message += "an unknown error";
    }
    Log::Error(message);
}

std::string DescribeCallback(const Component& component, std::string_view callback) {
    std::string text(component.TypeName());
    text += '.';
    text += callback;
    if (const Handle<SceneObject> object = component.GameObject()) {
        text += " on \"" + object->Name() + "\"";
    }
    return text;
}

}  // namespace engine
