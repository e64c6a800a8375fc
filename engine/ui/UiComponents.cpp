/*
 * Makes the UI component types known to a registry and binds the button's click event under a
 * name. The types go into the registry passed in, but the event binding goes to
 * EventBindings::Default(), whichever registry is used.
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/EventBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<RectTransform>();
    registry.Register<UiImage>();
    registry.Register<UiText>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<InputField>();
    registry.Register<EventSystem>();
    EventBindings::Default().RegisterEvent<Button>("onClick", &Button::onClick);
}

}  // namespace engine
