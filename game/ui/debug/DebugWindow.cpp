/*
 * Adds three switches to the base window's controls. The base Awake calls OnCreated, which wires
 * the inherited controls first and then these. Each switch takes its present value from
 * AbTestController before it starts listening, so opening the window triggers no setter.
 */
#include "game/ui/debug/DebugWindow.h"

#include "game/flow/services/AbTestController.h"

namespace game {

void DebugWindow::Visit(engine::FieldVisitor& v) {
    BaseDebugWindow::Visit(v);
    v.Field("isFixedControlToggle", isFixedControlToggle);
    v.Field("isDiagonalControlToggle", isDiagonalControlToggle);
    v.Field("isDefaultBackground", isDefaultBackground);
}

void DebugWindow::OnCreated() {
    BaseDebugWindow::OnCreated();
    if (isFixedControlToggle) {
        isFixedControlToggle->SetIsOnWithoutNotify(AbTestController::IsFixedControl());
        // A remote switch: the setter ignores what the tester chose.
        isFixedControlToggle->onValueChanged.Add(
            [](bool value) { AbTestController::SetIsFixedControl(value); });
    }
    if (isDefaultBackground) {
        isDefaultBackground->SetIsOnWithoutNotify(AbTestController::IsDefaultBackground());
        isDefaultBackground->onValueChanged.Add([](bool value) {
            // Stored before the event is raised, so a listener that reads the setting back finds
            // the new value. Turning the switch off only stores it.
            AbTestController::SetIsDefaultBackground(value);
            if (value) {
                OnNeedSetDefaultBackground.Raise();
            }
        });
    }
    if (isDiagonalControlToggle) {
        isDiagonalControlToggle->SetIsOnWithoutNotify(AbTestController::IsDiagonalControl());
        isDiagonalControlToggle->onValueChanged.Add(
            [](bool value) { AbTestController::SetIsDiagonalControl(value); });
    }
}

}  // namespace game
