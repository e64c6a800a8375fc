/*
 * Wires the testers' controls to the progress store, the level manager, the generator and the
 * stored settings. Awake runs OnCreated once, where each control that is present gets its handler;
 * a control left unset in the scene is skipped. A number that does not parse changes neither the
 * level nor the generator.
 */
#include "game/ui/debug/BaseDebugWindow.h"

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/settings/StoredSettings.h"
#include "game/board/DragController.h"
#include "game/common/StoredSettingsKeys.h"
#include "game/levels/DecimalText.h"
#include "game/levels/Generator.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"

namespace game {

namespace {

constexpr int MAIN_SCENE_BUILD_INDEX = 1;

}  // namespace

void BaseDebugWindow::Visit(engine::FieldVisitor& v) {
    BaseWindow::Visit(v);
    v.Field("closeButton", closeButton);
    v.Field("setLevelButton", setLevelButton);
    v.Field("resetPrefs", resetPrefs);
    v.Field("newLevelNumber", newLevelNumber);
    v.Field("newGeneratorNumber", newGeneratorNumber);
    v.Field("setGeneratorButton", setGeneratorButton);
    v.Field("useUnderFingerDragToggle", useUnderFingerDragToggle);
}

void BaseDebugWindow::Awake() {
    BaseWindow::Awake();
    OnCreated();
}

void BaseDebugWindow::OnCreated() {
    // The handlers die with the buttons, which die with the window.
    if (setLevelButton) {
        setLevelButton->onClick.Add([this] { SetLevel(); });
    }
    if (setGeneratorButton) {
        setGeneratorButton->onClick.Add([this] { SetGenerator(); });
    }
    if (resetPrefs) {
        resetPrefs->onClick.Add([this] { ResetPrefs(); });
    }
    if (closeButton) {
        closeButton->onClick.Add([this] { Hide(); });
    }
    if (useUnderFingerDragToggle) {
        // Set silently and before the listener is added, so showing the stored mode does not write
        // it back.
        useUnderFingerDragToggle->SetIsOnWithoutNotify(DragController::UseUnderFingerDrag());
        useUnderFingerDragToggle->onValueChanged.Add(
            [](bool value) { DragController::SetUseUnderFingerDrag(value); });
    }
}

void BaseDebugWindow::SetLevel() {
    const auto number =
        newLevelNumber ? DecimalText::ParseInt32(newLevelNumber->Text()) : std::nullopt;
    if (!number) {
        return;
    }
    // The typed level becomes the next one to play: entering 12 stores 11 as the last completed.
    // This must precede the event and the new level, since the progress bar reads the stored
    // number when the event is raised.
    ProgressManager::Instance().SetLastCompletedLevel(*number - 1);
    OnSetLevel.Raise();
    LevelManager::Instance().DestroyAndCreateLevel();
    Hide();
}

void BaseDebugWindow::SetGenerator() {
    // Cleared before the checks below, so the exclusions go even when no generator is loaded or
    // the number is not valid.
    engine::StoredSettings::Current().DeleteKey(StoredSettingsKeys::EXCLUDED_LEVEL_PATHS);
    const auto generators = engine::Resources::FindLoaded<Generator>();
    if (generators.empty() || !generators.front()) {
        return;
    }
    const auto index =
        newGeneratorNumber ? DecimalText::ParseInt32(newGeneratorNumber->Text()) : std::nullopt;
    if (index) {
        generators.front()->ChangeGenerator(*index);
    }
}

void BaseDebugWindow::ResetPrefs() {
    // Single mode replaces the loaded scenes; the load happens after this handler.
    engine::SceneManager::LoadSceneAsync(MAIN_SCENE_BUILD_INDEX, engine::LoadSceneMode::Single);
    auto& settings = engine::StoredSettings::Current();
    // Read before DeleteAll and written back after it, so the chosen test generator is the one
    // setting carried over the wipe.
    const std::string testGenerator =
        settings.GetString(StoredSettingsKeys::CURRENT_TEST_GENERATOR, "");
    settings.DeleteAll();
    settings.SetString(StoredSettingsKeys::CURRENT_TEST_GENERATOR, testGenerator);
    Hide();
}

}  // namespace game
