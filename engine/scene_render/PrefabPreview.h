#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class SceneObject;

// A picture of a prefab for a look at content (`piecewise --view`): the prefab is loaded
// by resource path and instantiated in an engine of its own, with nothing updated.
//   - A UI prefab (one with a Canvas, or a RectTransform at its root, which is then put on
//     a canvas) is drawn on a screen of width x height; a camera is added when it has
//     none, clearing to grey.
//   - Otherwise its mesh renderers' bounds are framed by a camera looking along +z from
//     slightly above, lit by its own light or, failing that, a directional light.
// Writes an RGB PNG. False with error set (the prefab cannot be loaded or instantiated,
// shows nothing, the size is not possible, no device, the file cannot be written).
// The content types the prefab names must be registered (RegisterEngineContent and the
// game's components) before the call.
bool RenderPrefabToPng(std::string_view resourcePath, const std::filesystem::path& outPath,
                       int width, int height, std::string* error = nullptr);

// A picture taken after the prefab has run for a while: setup gives the preview's engine
// its systems (tweens, input...) before anything is made, started runs once the copy
// exists (to open a window, say), then the engine steps time seconds in fixed steps.
struct PreviewRun {
    float time = 0.0f;
    float step = 1.0f / 60.0f;
    std::function<void(Engine&)> setup;
    std::function<void(SceneObject& copy)> started;
};
bool RenderPrefabToPng(std::string_view resourcePath, const std::filesystem::path& outPath,
                       int width, int height, const PreviewRun& run, std::string* error = nullptr);

}  // namespace engine
