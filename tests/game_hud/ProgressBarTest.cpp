/*
 * Checks how the progress bar places, styles and refreshes its markers as levels are completed,
 * and how it slides in and out. MakeBar stores the progress and assembles a bar from hand-made
 * parts, and the tests then raise the level and debug events themselves, since the base fixture
 * keeps the level manager disabled. Completed levels are counted in runs of five, so the bar shows
 * a place within the run while the current marker carries the overall level number. Progress has
 * to be stored before an event is raised, because the bar reads it when it refreshes.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/UiText.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/debug/BaseDebugWindow.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/hud/ProgressBarRound.h"
#include "tests/game_hud/HudFixture.h"

namespace game::test {
namespace {

// Tests compare these materials by pointer, so what matters is that the two looks are separate
// objects; the colours themselves are not checked.
std::shared_ptr<engine::Material> Look(const engine::Color& color) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor("_Color", color);
    return material;
}

// Only the rectangle is filled in. Its side is what ExpectMarks later finds as the width of a
// marker's image.
std::shared_ptr<engine::Sprite> Round(float side) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->rect = {0, 0, side, side};
    return sprite;
}

// The marker asset: image, number and crown, as content makes it.
std::shared_ptr<engine::Prefab> MarkerPrefab(const std::shared_ptr<engine::Sprite>& big,
                                             const std::shared_ptr<engine::Sprite>& small) {
    // The tree is built detached and owned by unique_ptr, then moved into the prefab. The
    // references set on the marker stay valid because the moves pass on ownership without
    // relocating the objects.
    auto root = std::make_unique<engine::SceneObject>("Round");
    root->AddComponent<engine::RectTransform>();
    auto marker = root->AddComponent<ProgressBarRound>();
    marker->roundImage = root->AddComponent<engine::UiImage>();
    marker->bigRoundSprite = big;
    marker->smallRoundSprite = small;
    auto number = std::make_unique<engine::SceneObject>("Number");
    number->AddComponent<engine::RectTransform>();
    marker->levelNumber = number->AddComponent<engine::UiText>();
    // Number and crown start disabled, so a marker that shows either one must have switched it on
    // itself.
    marker->levelNumber->SetEnabled(false);
    auto crown = std::make_unique<engine::SceneObject>("Crown");
    crown->AddComponent<engine::RectTransform>();
    marker->crownImage = crown->AddComponent<engine::UiImage>();
    marker->crownImage->SetEnabled(false);
    root->AdoptDetachedChild(std::move(number));
    root->AdoptDetachedChild(std::move(crown));
    return std::make_shared<engine::Prefab>(std::move(root));
}

class ProgressBarTest : public HudTest {
  protected:
    // A bar 600 wide with the default margin of 50, made when the player has completed
    // `lastCompleted` levels.
    engine::Handle<ProgressBar> MakeBar(int lastCompleted) {
        // Stored before the bar wakes: tests read the markers straight after MakeBar, without
        // running a frame.
        ProgressManager::Instance().SetLastCompletedLevel(lastCompleted);
        auto object = Element("ProgressBar", {0.0f, 700.0f}, {640.0f, 120.0f});
        // Kept inactive until the fields are set, since a component added to an active object
        // could wake with its references still empty.
        object->SetActive(false);
        auto fill = Element("Fill", {0.0f, 0.0f}, {600.0f, 40.0f}, object);
        auto row = Element("Row", {0.0f, 0.0f}, {600.0f, 120.0f}, object);
        auto caption = Element("Bonus", {0.0f, 0.0f}, {600.0f, 120.0f}, object);
        caption->SetActive(false);
        auto bar = object->AddComponent<ProgressBar>();
        bar->frontProgressImage = fill->AddComponent<engine::UiImage>();
        bar->frontProgressImage->type = engine::UiImage::Type::Filled;
        bar->round = MarkerPrefab(big, small);
        bar->colorMaterial = done;
        bar->emptyMaterial = empty;
        bar->showAnimationInfo.duration = 0.3f;
        // Distance between the shown and hidden places: shown at y 700, the bar hides at 700 + 400
        // = 1100.
        bar->yOffset = 400.0f;
        bar->rectTransform = object->GetComponent<engine::RectTransform>();
        bar->barTransform = row;
        bar->bonusText = caption;
        object->SetActive(true);
        return bar;
    }

    // Kept in the fixture so that tests can compare a marker's sprite and material with the very
    // objects given to the bar.
    std::shared_ptr<engine::Sprite> big = Round(112.0f);
    std::shared_ptr<engine::Sprite> small = Round(64.0f);
    std::shared_ptr<engine::Material> done = Look({0.4f, 0.8f, 0.3f, 1.0f});
    std::shared_ptr<engine::Material> empty = Look({0.9f, 0.9f, 0.8f, 1.0f});
};

// The expected state of one marker. Current and Bonus use the big sprite, and Completed and Future
// the small one; those last two differ by material, which ExpectMarks does not check.
enum class Mark { Completed, Current, Future, Bonus };

// currentNumber is the overall level number, not the place within the run: after 7 completed
// levels the third marker reads 8.
void ExpectMarks(const ProgressBar& bar, const std::vector<Mark>& marks, int currentNumber,
                 const std::shared_ptr<engine::Sprite>& big,
                 const std::shared_ptr<engine::Sprite>& small) {
    // Stops here on a count mismatch, so the loop cannot index past the end of the markers.
    ASSERT_EQ(bar.Rounds().size(), marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE("marker " + std::to_string(i));
        const ProgressBarRound& round = *bar.Rounds()[i];
        const bool isBig = marks[i] == Mark::Current || marks[i] == Mark::Bonus;
        EXPECT_EQ(round.roundImage->sprite, isBig ? big : small);
        EXPECT_FLOAT_EQ(round.roundImage->GetRectTransform()->Size().x, isBig ? 112.0f : 64.0f);
        EXPECT_EQ(round.levelNumber->Enabled(), marks[i] == Mark::Current);
        EXPECT_EQ(round.crownImage->Enabled(), marks[i] == Mark::Bonus);
        if (marks[i] == Mark::Current) {
            EXPECT_EQ(round.levelNumber->text, std::to_string(currentNumber));
        }
    }
}

TEST_F(ProgressBarTest, MarkersStandEvenlyWithTheBonusMarkerAtTheRightEnd) {
    auto bar = MakeBar(0);
    EXPECT_EQ(bar->LevelsBetweenBonus(), 5);
    // The width of 600 less a margin of 50 at both ends leaves 500, and five levels share it at
    // 100 each. Six markers therefore run from -300 + 50 = -250 to 250.
    EXPECT_FLOAT_EQ(bar->Shag(), 100.0f);
    const std::vector<float> expected{-250, -150, -50, 50, 150, 250};
    ASSERT_EQ(bar->Rounds().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto rect = bar->Rounds()[i]->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, expected[i]) << "marker " << i;
        EXPECT_EQ(bar->Rounds()[i]->Owner().Parent(), bar->barTransform);
    }
    EXPECT_EQ(bar->Rounds().back()->roundImage->material, empty);
}

TEST_F(ProgressBarTest, MarkersAndFillFollowTheLastCompletedLevel) {
    using enum Mark;
    // With 7 completed, 7 % 5 = 2 levels of the run are done, so levelNumber is 3 and the fill
    // reaches the third marker at 50 + 2 * 100 = 250 of 600. With 5 completed the run starts over
    // at 1.
    struct Case {
        int lastCompleted;
        int levelNumber;
        std::vector<Mark> marks;
        float fill;
    };
    const std::vector<Case> cases{
        {0, 1, {Current, Future, Future, Future, Future, Bonus}, 50.0f / 600.0f},
        {7, 3, {Completed, Completed, Current, Future, Future, Bonus}, 250.0f / 600.0f},
        {4, 5, {Completed, Completed, Completed, Completed, Current, Bonus}, 450.0f / 600.0f},
        {5, 1, {Current, Future, Future, Future, Future, Bonus}, 50.0f / 600.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("last completed " + std::to_string(c.lastCompleted));
        auto bar = MakeBar(c.lastCompleted);
        EXPECT_EQ(bar->LevelNumber(), c.levelNumber);
        ExpectMarks(*bar, c.marks, c.lastCompleted + 1, big, small);
        EXPECT_FLOAT_EQ(bar->frontProgressImage->fillAmount, c.fill);
        // Done and current markers take the colour look, the others the empty one.
        EXPECT_EQ(bar->Rounds()[0]->roundImage->material, done);
        // Index 4 is the fifth marker, which is reached only when the fifth level of the run is
        // current.
        EXPECT_EQ(bar->Rounds()[4]->roundImage->material, c.levelNumber == 5 ? done : empty);
        // Removes the bar before the next pass creates another, so that two bars never listen to
        // the same events.
        engine::DestroyImmediate(bar->GameObject());
    }
}

TEST_F(ProgressBarTest, ABonusLevelShowsTheCaptionUntilItIsWon) {
    auto bar = MakeBar(4);
    LevelManager::OnLevelInitialized.Raise(ChunkType::Bonus);
    EXPECT_FALSE(bar->barTransform->ActiveSelf());
    EXPECT_TRUE(bar->bonusText->ActiveSelf());

    // A failed bonus level leaves the caption up.
    LevelManager::OnLevelEnded.Raise(false, ChunkType::Bonus, 0, false, 0.5f);
    // Longer than the 0.3 second slide, so a delayed change of the caption would have shown by
    // now.
    Run(1.0f);
    EXPECT_TRUE(bar->bonusText->ActiveSelf());

    ProgressManager::Instance().SetLastCompletedLevel(5);
    LevelManager::OnLevelEnded.Raise(true, ChunkType::Bonus, 0, false, 1.0f);
    EXPECT_TRUE(bar->barTransform->ActiveSelf());
    EXPECT_FALSE(bar->bonusText->ActiveSelf());
    // The markers change only after the slide's duration, while the bar is out of sight.
    EXPECT_EQ(bar->LevelNumber(), 5);
    // Just past the 0.3 second slide. Five completed levels wrap round to the first place of a new
    // run.
    Run(0.35f);
    EXPECT_EQ(bar->LevelNumber(), 1);
}

TEST_F(ProgressBarTest, AWonLevelUpdatesTheMarkersEvenWhenTheBarIsHiddenRightAfter) {
    auto bar = MakeBar(1);
    ProgressManager::Instance().SetLastCompletedLevel(2);
    // The game flow's handler of the same event slides the bar out after the bar's own.
    LevelManager::OnLevelEnded.Raise(true, ChunkType::Game, 0, false, 1.0f);
    // Starts a second slide while the refresh from the win is still pending; the refresh must
    // survive it.
    bar->Hide(false);
    Run(0.5f);
    EXPECT_EQ(bar->LevelNumber(), 3);
    EXPECT_FLOAT_EQ(bar->frontProgressImage->fillAmount, 250.0f / 600.0f);
}

TEST_F(ProgressBarTest, SlidesBetweenItsShownAndHiddenPlaces) {
    auto bar = MakeBar(0);
    const auto rect = bar->rectTransform;
    // Passing true moves the bar at once, so its place can be checked without running a frame.
    bar->Hide(true);
    EXPECT_TRUE(bar->IsHided());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 1100.0f);
    EXPECT_TRUE(bar->Owner().ActiveSelf());

    bar->Show();
    // The flag changes when the slide begins, not when it ends.
    EXPECT_FALSE(bar->IsHided());
    // Half of the 0.3 seconds, so the bar must be strictly between its two places. The next run
    // brings the total to 0.35 and completes the slide.
    Run(0.15f);
    EXPECT_GT(rect->AnchoredPosition().y, 700.0f);
    EXPECT_LT(rect->AnchoredPosition().y, 1100.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 700.0f);
}

TEST_F(ProgressBarTest, TheDebugWindowsLevelChangeRecomputesTheMarkersAtOnce) {
    auto bar = MakeBar(0);
    ProgressManager::Instance().SetLastCompletedLevel(2);
    BaseDebugWindow::OnSetLevel.Raise();
    EXPECT_EQ(bar->LevelNumber(), 3);

    // A destroyed bar no longer listens.
    engine::DestroyImmediate(bar->GameObject());
    // No expectation follows: the test passes if neither event, nor the frames after them, reaches
    // the destroyed bar.
    BaseDebugWindow::OnSetLevel.Raise();
    LevelManager::OnLevelEnded.Raise(true, ChunkType::Game, 0, false, 1.0f);
    Run(0.5f);
}

}  // namespace
}  // namespace game::test
