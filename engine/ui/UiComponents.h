#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI components with the content loaders: Canvas, CanvasGroup,
// RectTransform, UiImage, UiText, Button, Toggle, InputField, EventSystem.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
